// gloamfell-cli make-mod, mod-info and apply on the demo game: from a game folder and from an
// unpacked one, two mods in conflict, bad packages, and what each prints.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoAudio.h"
#include "fixtures/TempDir.h"

namespace gf::test {
namespace {

// Runs the command line tool in-process against a generated demo game and checks exit codes,
// printed text and the files left on disk. Each test starts from its own demo folder, edits an
// unpacked copy or makes an edited game, and turns the difference into a mod with make-mod. That
// mod then goes to mod-info or apply, so the steps of a test depend on the files of earlier ones.
// Failed commands are also checked for leaving no output behind.
const char* const kGameFiles[] = {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "IMG.2", "IMG.3", "MAP.1", "MAP.2", "MAP.3"};

// GoogleTest builds a new fixture for each test, so every test has its own work folder and demo
// game, and no files carry over.
class CliModPackage : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without its demo game.
        ASSERT_EQ(runTool({"--symbols", work_.path(), "make-demo", work_.file("demo")}).code, cli::kExitOk);
    }
    TempDir work_;
};

TEST_F(CliModPackage, AModOfAnUnpackedFolderAppliedGivesWhatPackGives) {
    ASSERT_EQ(runTool({"--symbols", work_.path(), "unpack", work_.file("demo"), work_.file("unpacked")}).code, cli::kExitOk);
    // This replaced voice is the only edit, which is why make-mod must report 1 item and mod-info
    // must name sound entry 10.
    work_.write("unpacked/sounds/Sound 010.voc", demo::demoVoice(3));
    ASSERT_EQ(runTool({"pack", work_.file("unpacked"), work_.file("packed")}).code, cli::kExitOk);
    const CliResult made = runTool({"make-mod", work_.file("demo"), work_.file("unpacked"), "-o", work_.file("voice.gfmod"),
                                    "--title", "A new door", "--author", "Tess", "--description", "Line one\nline two"});
    ASSERT_EQ(made.code, cli::kExitOk) << made.err;
    // rfind from position 0 that returns 0 is a prefix test, so the text after the count is left
    // open.
    EXPECT_EQ(made.out.rfind(work_.file("voice.gfmod") + ": 1 item changed, ", 0), 0u) << made.out;
    const CliResult info = runTool({"mod-info", work_.file("voice.gfmod")});
    EXPECT_EQ(info.code, cli::kExitOk) << info.err;
    // Compares only the part before "made against". The newline in the description comes out as a
    // backslash and an n, which keeps each field on one line.
    EXPECT_EQ(info.out.substr(0, info.out.find("made against")),
              "title\tA new door\nauthor\tTess\ndescription\tLine one\\nline two\nprogram\t0.0.0\n");
    EXPECT_NE(info.out.find("changes\tsound entry 10 of SND.DAT\n"), std::string::npos) << info.out;
    const CliResult applied = runTool({"apply", work_.file("demo"), work_.file("voice.gfmod"), "-o", work_.file("modded")});
    ASSERT_EQ(applied.code, cli::kExitOk) << applied.err;
    EXPECT_EQ(applied.err, "");
    // The packed folder is the reference: the mod applied to the original must match packing the
    // edited folder, byte for byte, in the untouched files too.
    for (const char* name : kGameFiles)
        EXPECT_EQ(work_.read(std::string("modded/") + name), work_.read(std::string("packed/") + name)) << name;
    // Again onto the modded game: nothing to do, nothing written.
    const CliResult again = runTool({"apply", work_.file("modded"), work_.file("voice.gfmod"), "-o", work_.file("again")});
    EXPECT_EQ(again.code, cli::kExitOk);
    EXPECT_EQ(again.out, work_.file("modded") + " has every change of the mod already: nothing was written.\n");
    EXPECT_FALSE(std::filesystem::exists(work_.file("again")));
}

TEST_F(CliModPackage, ConflictingModsAreRefusedWithBothNamesAndNothingIsWritten) {
    // --symbols has to stand before the command name; after it, the same option is a usage error.
    ASSERT_EQ(runTool({"make-demo", work_.file("edited"), "--edited", "--symbols", work_.path()}).code, cli::kExitUsage);
    ASSERT_EQ(runTool({"--symbols", work_.path(), "make-demo", work_.file("edited"), "--edited"}).code, cli::kExitOk);
    ASSERT_EQ(runTool({"make-mod", work_.file("demo"), work_.file("edited"), "-o", work_.file("a.gfmod")}).code, cli::kExitOk);
    ASSERT_EQ(runTool({"--symbols", work_.path(), "unpack", work_.file("demo"), work_.file("unpacked")}).code, cli::kExitOk);
    work_.write("unpacked/sounds/Sound 010.voc", demo::demoVoice(5));
    ASSERT_EQ(runTool({"make-mod", work_.file("demo"), work_.file("unpacked"), "-o", work_.file("b.gfmod")}).code, cli::kExitOk);
    const CliResult refused =
        runTool({"apply", work_.file("demo"), work_.file("a.gfmod"), work_.file("b.gfmod"), "-o", work_.file("out")});
    EXPECT_EQ(refused.code, cli::kExitError);
    // Both mods change the same entry: the edited demo alters sound 10, and the other mod replaces
    // that voice.
    EXPECT_NE(refused.err.find(work_.file("a.gfmod") + " and " + work_.file("b.gfmod") + " both change sound entry 10 of SND.DAT"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(work_.file("out")));
    // The same mods in the same order now pass, since --prefer settles the conflict. Only the exit
    // code is checked, not which voice won.
    const CliResult preferred = runTool({"apply", work_.file("demo"), work_.file("a.gfmod"), work_.file("b.gfmod"), "-o",
                                         work_.file("out"), "--prefer", "later"});
    EXPECT_EQ(preferred.code, cli::kExitOk) << preferred.err;
    // One mod cannot conflict with itself, yet a bad --prefer value is still reported.
    EXPECT_EQ(runTool({"apply", work_.file("demo"), work_.file("a.gfmod"), "-o", work_.file("x"), "--prefer", "newest"}).err,
              "gloamfell-cli: error 9: --prefer newest: the choice must be later or earlier.\n");
}

TEST_F(CliModPackage, UsageMistakesAndBadPackages) {
    EXPECT_EQ(runTool({"make-mod", work_.file("demo"), work_.file("demo")}).code, cli::kExitUsage);  // no -o
    EXPECT_EQ(runTool({"apply", work_.file("demo"), "-o", work_.file("out")}).code, cli::kExitUsage);  // no mod
    EXPECT_EQ(runTool({"mod-info"}).code, cli::kExitUsage);
    const CliResult same = runTool({"make-mod", work_.file("demo"), work_.file("demo"), "-o", work_.file("none.gfmod")});
    // The command is well formed but has nothing to do, so it gives the error status, not the
    // usage status.
    EXPECT_EQ(same.code, cli::kExitError);
    EXPECT_EQ(same.err, "gloamfell-cli: error 9: the edits change no item of " + work_.file("demo") + ": there is no mod to make.\n");
    EXPECT_FALSE(std::filesystem::exists(work_.file("none.gfmod")));
    // Starts with the four signature bytes of a zip entry, so the refusal has to come from more
    // than a look at those bytes.
    work_.writeText("bad.gfmod", "PK\3\4 not really");
    const CliResult bad = runTool({"apply", work_.file("demo"), work_.file("bad.gfmod"), "-o", work_.file("out")});
    EXPECT_EQ(bad.code, cli::kExitError);
    EXPECT_EQ(bad.err.rfind("gloamfell-cli: error 13: " + work_.file("bad.gfmod") + ": this is no zip archive", 0), 0u) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(work_.file("out")));
    // The package is never written over a file of the game.
    ASSERT_EQ(runTool({"--symbols", work_.path(), "make-demo", work_.file("edited"), "--edited"}).code, cli::kExitOk);
    const Bytes map = work_.read("demo/MAP.1");
    // The edited game does differ from the demo, so the failure cannot come from an empty mod.
    EXPECT_EQ(runTool({"make-mod", work_.file("demo"), work_.file("edited"), "-o", work_.file("demo/MAP.1")}).code, cli::kExitError);
    EXPECT_EQ(work_.read("demo/MAP.1"), map);
}

}  // namespace
}  // namespace gf::test
