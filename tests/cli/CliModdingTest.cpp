// gloamfell-cli unpack and pack: the walk-through of the README on the demo game, warnings on
// standard error, --exact, and the errors with their exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "audio/WavFile.h"
#include "demo/ArchiveBuilder.h"
#include "fixtures/TempDir.h"
#include "picture/PngFile.h"

namespace gf::test {
namespace {

TEST(CliModding, DemoGameUnpacksAndPacksBackByteForByte) {
    TempDir work;
    // make-demo puts the symbol files in the folder --symbols names, and unpack is given the same
    // folder below; the name Brick wall in the tile set at the end depends on that.
    ASSERT_EQ(runTool({"--symbols", work.path(), "make-demo", work.file("demo")}).code, cli::kExitOk);
    const CliResult unpacked = runTool({"--symbols", work.path(), "unpack", work.file("demo"), work.file("my-mod")});
    EXPECT_EQ(unpacked.code, cli::kExitOk) << unpacked.err;
    EXPECT_EQ(unpacked.err, "");
    EXPECT_TRUE(fileExists(work.file("my-mod/maps/Map 3-04.tmx")));
    const CliResult packed = runTool({"pack", work.file("my-mod"), work.file("my-game")});
    EXPECT_EQ(packed.code, cli::kExitOk) << packed.err;
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "IMG.2", "IMG.3", "MAP.1", "MAP.2", "MAP.3"})
        EXPECT_EQ(work.read(std::string("my-game/") + name), work.read(std::string("demo/") + name)) << name;
    // The symbol files drew the tiles: the demo names its codes.
    EXPECT_NE(work.readText("my-mod/maps/Episode 1 plane 0.tsx").find("value=\"Brick wall\""), std::string::npos);
}

TEST(CliModding, ColoursThePaletteLacksWarnOrWithExactFail) {
    TempDir work;
    runTool({"--symbols", work.path(), "make-demo", work.file("demo")});
    runTool({"--symbols", work.path(), "unpack", work.file("demo"), work.file("mod")});
    const uint32_t odd[1] = {0x123457};
    // Written over an unpacked picture. It holds a single pixel, which is why both messages count
    // exactly 1.
    work.write("mod/images/Picture 1-001-01.png", encodeRgbPng(1, 1, odd));
    // --exact is tried first, while out does not exist yet, so the check below shows that the
    // failed run did not even create the folder; the plain run then packs the same mod.
    const CliResult exact = runTool({"pack", work.file("mod"), work.file("out"), "--exact"});
    EXPECT_EQ(exact.code, cli::kExitError);
    EXPECT_EQ(exact.err, "gloamfell-cli: error 9: " + work.file("mod/images/Picture 1-001-01.png") +
                             ": 1 pixels have colours the game's palette lacks (--exact allows none).\n");
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
    const CliResult warned = runTool({"pack", work.file("mod"), work.file("out")});
    // Without --exact the same picture gives a warning on standard error and the run still counts
    // as a success.
    EXPECT_EQ(warned.code, cli::kExitOk);
    EXPECT_EQ(warned.err, "gloamfell-cli: warning: " + work.file("mod/images/Picture 1-001-01.png") +
                              ": 1 pixels have colours the game's palette lacks; they were given the nearest.\n");
}

// status lists what pack would do, line by line, and writes nothing; pack then does it.
TEST(CliModding, StatusTellsWhatPackWouldDo) {
    TempDir work;
    runTool({"--symbols", work.path(), "make-demo", work.file("demo")});
    runTool({"--symbols", work.path(), "unpack", work.file("demo"), work.file("mod")});
    const uint32_t odd[1] = {0x123457};
    work.write("mod/images/Picture 1-001-01.png", encodeRgbPng(1, 1, odd));
    // The demo's episode 1 has the maps 0 to 2: a copy of map 0 as map 3 adds a map.
    work.writeText("mod/maps/Map 1-03.tmx", work.readText("mod/maps/Map 1-00.tmx"));
    work.writeText("mod/notes.txt", "mine");
    const CliResult status = runTool({"status", work.file("mod")});
    EXPECT_EQ(status.code, cli::kExitOk) << status.err;
    EXPECT_EQ(status.err, "");
    std::string expected = "edited\timages/Picture 1-001-01.png\timage 0 of group 1 of IMG.1\n"
                           "added\tmaps/Map 1-03.tmx\tmap 3 of MAP.1, new\n"
                           "warning\t" + work.file("mod/images/Picture 1-001-01.png") +
                           ": 1 pixels have colours the game's palette lacks; they were given the nearest.\n";
    for (int e = 1; e <= 3; ++e)
        for (const char* file : {" plane 0.tsx", " plane 0.png", " plane 1.tsx", " plane 1.png"})
            expected += "ignored\tmaps/Episode " + std::to_string(e) + file +
                        "\ta tileset shows the symbols in Tiled; pack takes nothing from it.\n";
    expected += "ignored\tnotes.txt\tnot part of an unpacked game.\n";
    // IMG.1 and MAP.1 change; the other game files and the demo's symbol files are carried over.
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.2", "IMG.3", "MAP.2", "MAP.3", "Episode1.gfm",
                             "Episode2.gfm", "Episode3.gfm"})
        expected += std::string("unchanged\t") + name + "\n";
    EXPECT_EQ(status.out, expected);
    EXPECT_EQ(runTool({"status", work.file("mod"), "--exact"}).code, cli::kExitError);

    ASSERT_EQ(runTool({"pack", work.file("mod"), work.file("out")}).code, cli::kExitOk);
    EXPECT_EQ(runTool({"maps", work.file("out"), "1"}).out, "Map 0\nMap 1\nMap 2\nMap 3\n");
    EXPECT_EQ(work.read("out/MAP.2"), work.read("demo/MAP.2"));
}

// A wave file at 22050 Hz for the demo's voice 10: resampled to 22222 Hz by default, kept as it
// is with --keep-rate; --exact refuses both, since each says so in a warning.
TEST(CliModding, AWaveFileIsResampledUnlessKeepRateIsGiven) {
    TempDir work;
    runTool({"--symbols", work.path(), "make-demo", work.file("demo")});
    runTool({"--symbols", work.path(), "unpack", work.file("demo"), work.file("mod")});
    Bytes wav = wavHeader(22050, 1, 8, 441);
    wav.resize(wav.size() + 441, 128);
    work.write("mod/sounds/Sound 010.wav", wav);
    const std::string path = work.file("mod/sounds/Sound 010.wav");
    const CliResult resampled = runTool({"pack", work.file("mod"), work.file("a")});
    EXPECT_EQ(resampled.err, "gloamfell-cli: warning: " + path + ": 22050 Hz is resampled to 22222 Hz, the nearest rate a voice holds.\n");
    const CliResult kept = runTool({"pack", work.file("mod"), work.file("b"), "--keep-rate"});
    EXPECT_EQ(kept.err, "gloamfell-cli: warning: " + path + ": 22050 Hz is stored as 22222 Hz, the nearest rate a voice holds.\n");
    const Bytes a = work.read("a/SND.DAT"), b = work.read("b/SND.DAT");
    EXPECT_NE(a, b);
    EXPECT_EQ(runTool({"pack", work.file("mod"), work.file("c"), "--keep-rate", "--exact"}).code, cli::kExitError);
    EXPECT_EQ(runTool({"status", work.file("mod"), "--keep-rate"}).code, cli::kExitUsage);
}

TEST(CliModding, UsageAndErrors) {
    TempDir work;
    EXPECT_EQ(runTool({"unpack", work.path()}).code, cli::kExitUsage);
    // --exact is not an option of unpack, so it is refused as a usage mistake, the same as a
    // missing target folder.
    EXPECT_EQ(runTool({"unpack", work.path(), work.file("a"), "--exact"}).code, cli::kExitUsage);
    // The folder exists but holds no gloamfell-mod.txt, and the message names that file, not the
    // folder.
    const CliResult missing = runTool({"pack", work.path(), work.file("out")});
    EXPECT_EQ(missing.code, cli::kExitError);
    EXPECT_EQ(missing.err, "gloamfell-cli: error 53: " + work.file("gloamfell-mod.txt") + " not found.\n");
}

}  // namespace
}  // namespace gf::test
