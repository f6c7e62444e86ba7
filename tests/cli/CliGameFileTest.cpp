// Tests that the export commands of gloamfell-cli never write over a file of the game folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRun.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFileTargets.h"
#include "fixtures/GameFixture.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// Points the export commands at the game folder's own files and checks that they refuse and leave
// the folder as it was. The first test crosses each command that writes one file with each
// prepared target, and the second exports whole sets into the game folder. Both compare a listing
// of names and bytes taken before and after the run. The last test repeats a few refusals through
// a shell with the built program.
const char* const kSymbols = "[Plane 0]\r\n1=W,FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF,Stone wall\r\n";

// The commands that write one file, without the file: it comes last.
std::vector<std::vector<std::string>> oneFileCommands(const std::string& game, const std::string& symbols) {
    return {
        {"export-sound", game, "5"},
        {"export-image", game, "1", "1", "0"},
        {"--symbols", symbols, "render-map", game, "1", "0"},
        {"--symbols", symbols, "render-view", game, "1", "0", "3", "4", "90"},
    };
}

TEST(CliGameFiles, NoExportCommandWritesOverAFileOfTheGameFolder) {
    const GameFileTargets setup;
    TempDir symbols;
    symbols.writeText("Episode1.gfm", kSymbols);
    const WorkingFolder here(setup.base());
    const std::string game = toFsPath(setup.gameFolder()).filename().u8string();  // relative, as typed
    for (std::vector<std::string> command : oneFileCommands(game, symbols.path())) {
        for (const GameFileTarget& target : setup.targets()) {
            // With --symbols in front, the command's name is the third word instead of the first.
            SCOPED_TRACE(command[0] + " " + command[command[0] == "--symbols" ? 2 : 0] + ": " + target.what);
            const auto before = setup.gameFiles();
            std::vector<std::string> args = command;
            args.push_back(target.path);
            const CliResult r = runTool(args);
            // A target that names no game file must be accepted. What it left in the game folder
            // is removed, so that the next target meets the same folder.
            if (target.gameFile.empty()) {
                EXPECT_EQ(r.code, 0) << r.err;
                if (fs::equivalent(toFsPath(target.path).parent_path(), toFsPath(setup.gameFolder())))
                    fs::remove(toFsPath(target.path));
                continue;
            }
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "gloamfell-cli: error 75: " + GameFileTargets::refusal(target) + "\n");
            EXPECT_EQ(setup.gameFiles(), before) << "the game folder changed";
        }
    }
}

TEST(CliGameFiles, ExportAllIntoTheGameFolderStopsAtAFileOfItsOwnAndWritesNothing) {
    const GameFileTargets setup;
    setup.game().writeText("Sound 005.voc", "the user's own");
    const auto before = setup.gameFiles();
    for (const bool wav : {false, true}) {
        std::vector<std::string> args = {"export-all-sounds", setup.gameFolder(), setup.gameFolder()};
        if (wav) {
            // Planted after the listing was taken, unlike the .voc file, so it is erased from the
            // second listing before the two are compared.
            setup.game().writeText("Sound 005.wav", "the user's own");
            args.push_back("--wav");
        }
        const CliResult r = runTool(args);
        EXPECT_EQ(r.code, 1);
        const std::string name = wav ? "Sound 005.wav" : "Sound 005.voc";
        EXPECT_EQ(r.err, "gloamfell-cli: error 75: " + setup.game().file(name) + ": this is " + name +
                             " of the game folder, which an export never writes over; choose another name or folder.\n");
    }
    auto after = setup.gameFiles();
    after.erase("Sound 005.wav");
    // Equality also shows that no other sound was written before the clash was found.
    EXPECT_EQ(after, before);
    // Images have names of their own: they go in beside the game's files.
    EXPECT_EQ(runTool({"export-all-images", setup.gameFolder(), "1", setup.gameFolder()}).code, 0);
    after = setup.gameFiles();
    // Just the earlier names are compared, since the images are new ones. A game file that had
    // vanished would come back from the map as empty bytes and fail here.
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
}

// The commands as a user types them, run by the built tool from the game folder's parent.
TEST(CliGameFiles, TheBuiltToolRefusesTheGamesOwnFiles) {
    const GameFileTargets setup;
    const std::string g = toFsPath(setup.gameFolder()).filename().u8string();
    const auto before = setup.gameFiles();
    const std::string cd = "cd " + quote(setup.base()) + " && " + quote(GLOAMFELL_CLI_PATH) + " ";
    EXPECT_EQ(exitCodeOf(cd + "export-sound " + g + " 5 " + g + "/SND.DAT 2>/dev/null"), 1);
    EXPECT_EQ(exitCodeOf(cd + "export-image " + g + " 1 1 0 " + g + "/IMG.1 2>/dev/null"), 1);
    // The name in another case is refused too, even where the file system tells the two apart.
    EXPECT_EQ(exitCodeOf(cd + "export-sound " + g + " 3 " + g + "/snd.dat 2>/dev/null"), 1);
    EXPECT_EQ(setup.gameFiles(), before);
}

}  // namespace
}  // namespace gf::test
