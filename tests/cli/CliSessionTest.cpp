// Tests that gloamfell-cli opens a game as the window opens it: the folder's own files first, and
// an episode the window would show empty refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "cli/CliRun.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"

namespace gf::test {
namespace {

TEST(CliSession, AnEpisodeCommandNeedsTheFilesTheWindowOpensFirst) {
    TempDir out;
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT"}) {
        TempDir game;
        writeGameFolder(game, GameFolderOptions::allEpisodes());
        std::filesystem::remove(toFsPath(game.file(name)));
        const CliResult r = runTool({"render-map", game.path(), "2", "0", out.file("map.png")});
        EXPECT_EQ(r.code, cli::kExitError) << name;
        EXPECT_EQ(r.err, "gloamfell-cli: error 53: " + game.file(name) + " not found.\n") << name;
    }
    EXPECT_TRUE(namesIn(out.path()).empty());
}

TEST(CliSession, AnEpisodeWithoutImageGroupsIsRefusedWithTheReason) {
    TempDir game, out;
    writeGameFolder(game, GameFolderOptions::allEpisodes());
    game.write("IMG.2", Bytes(10, 0));  // a directory of no group
    const std::vector<std::vector<std::string>> commands = {
        {"render-map", game.path(), "2", "0", out.file("map.png")},
        {"export-all-images", game.path(), "2", out.path()},
        {"legend", game.path(), "2", "0"},
    };
    for (const auto& args : commands) {
        const CliResult r = runTool(args);
        EXPECT_EQ(r.code, cli::kExitError) << args[0];
        EXPECT_EQ(r.err, "gloamfell-cli: error 9: IMG.2 lists no image group.\n") << args[0];
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(namesIn(out.path()).empty());
    // The other episodes are as they were.
    EXPECT_EQ(runTool({"render-map", game.path(), "3", "0", out.file("map.png")}).code, cli::kExitOk);
}

}  // namespace
}  // namespace gf::test
