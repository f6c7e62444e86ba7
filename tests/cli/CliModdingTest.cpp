// gloamfell-cli unpack and pack: the walk-through of the README on the demo game, warnings on
// standard error, --exact, and the errors with their exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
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
