// The built gloamfell-cli unpacking and packing where runs are killed, targets are given as "."
// and files cannot be written whole: what the next run finds and what the errors name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "cli/CliRun.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> stagingIn(const std::string& folder) {
    std::set<std::string> found;
    for (const std::string& name : namesIn(folder))
        if (name.rfind(".gfstage-", 0) == 0) found.insert(name);
    return found;
}

// A game whose unpack takes a while: 300 groups of 8 images of 64 x 64.
void writeBigGame(const TempDir& game) {
    writeGameFolder(game);
    std::vector<demo::GroupSpec> groups;
    for (int g = 1; g <= 300; ++g) {
        demo::GroupSpec group;
        group.number = g;
        for (int k = 0; k < 8; ++k) {
            demo::ImageSpec image;
            image.width = 64;
            image.height = 64;
            for (int p = 0; p < 64 * 64; ++p) image.pixels.push_back(static_cast<uint8_t>(p * 7 + g * 13 + k));
            group.images.push_back(std::move(image));
        }
        groups.push_back(std::move(group));
    }
    game.write("IMG.1", demo::buildImageArchive(groups));
}

// Starts `gloamfell-cli unpack game target` and kills it (SIGKILL) once its hidden folder is in
// home. False when the run ended before that could be seen.
bool killUnpackMidRun(const std::string& game, const std::string& target, const std::string& home) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl(GLOAMFELL_CLI_PATH, GLOAMFELL_CLI_PATH, "unpack", game.c_str(), target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool seen = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (fs::is_directory(home) && !stagingIn(home).empty()) {
            // Some files are in it by now.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            seen = ::kill(child, SIGKILL) == 0;
            break;
        }
        if (::waitpid(child, &status, WNOHANG) == child) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::waitpid(child, &status, 0);
    return seen && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CliStaging, AKilledUnpackLeavesAHiddenFolderThatTheNextRunRemoves) {
    TempDir game, work;
    writeBigGame(game);
    const std::string cli = quote(GLOAMFELL_CLI_PATH);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "into an empty folder" : "into a new folder");
        const std::string target = work.file(existing ? "empty" : "new");
        if (existing) fs::create_directory(target);
        const std::string home = existing ? target : work.path();
        ASSERT_TRUE(killUnpackMidRun(game.path(), target, home)) << "the run ended before it could be killed";
        ASSERT_EQ(stagingIn(home).size(), 1u);
        EXPECT_EQ(fs::exists(target), existing);
        // The next run into the same parent, or into the same folder, takes it away.
        EXPECT_EQ(exitCodeOf(cli + " unpack " + quote(game.path()) + " " + quote(target) + " 2>/dev/null"), 0);
        EXPECT_EQ(stagingIn(work.path()), std::set<std::string>{});
        EXPECT_EQ(stagingIn(target), std::set<std::string>{});
        EXPECT_EQ(namesIn(target), (std::set<std::string>{"gloamfell-mod.txt", "images", "maps", "original", "sounds"}));
    }
}

TEST(CliStaging, DotNamesTheEmptyFolderWeAreIn) {
    TempDir game, work;
    writeGameFolder(game);
    fs::create_directory(work.file("mod"));
    fs::create_directory(work.file("game"));
    const std::string cli = quote(GLOAMFELL_CLI_PATH);
    EXPECT_EQ(exitCodeOf("cd " + quote(work.file("mod")) + " && " + cli + " unpack " + quote(game.path()) + " . 2>" +
                         quote(work.file("err.txt"))),
              0)
        << work.readText("err.txt");
    EXPECT_EQ(work.read("mod/original/IMG.1"), game.read("IMG.1"));
    EXPECT_EQ(exitCodeOf("cd " + quote(work.file("game")) + " && " + cli + " pack ../mod . 2>" + quote(work.file("err.txt"))), 0)
        << work.readText("err.txt");
    EXPECT_EQ(work.read("game/IMG.1"), game.read("IMG.1"));
    EXPECT_EQ(stagingIn(work.file("mod")), std::set<std::string>{});
    EXPECT_EQ(stagingIn(work.file("game")), std::set<std::string>{});
}

// A file that cannot be written whole (here a limit on a file's size, as a full disk does): the
// error names the folder the user chose, and nothing is left.
TEST(CliStaging, AFileThatCannotBeWrittenIsNamedUnderTheTarget) {
    TempDir game, work;
    writeGameFolder(game);
    const std::string cli = quote(GLOAMFELL_CLI_PATH);
    ASSERT_EQ(exitCodeOf(cli + " unpack " + quote(game.path()) + " " + quote(work.file("mod"))), 0);
    const std::string limited = "trap '' XFSZ; ulimit -f 1; exec " + cli;
    struct Case {
        const char* what;
        std::string command;
        std::string target;
    };
    const Case cases[] = {
        {"unpack", "unpack " + quote(game.path()) + " " + quote(work.file("unpacked")), work.file("unpacked")},
        {"pack", "pack " + quote(work.file("mod")) + " " + quote(work.file("packed")), work.file("packed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exitCodeOf("(" + limited + " " + c.command + ") 2>" + quote(work.file("err.txt"))), 1);
        const std::string err = work.readText("err.txt");
        EXPECT_EQ(err.rfind("gloamfell-cli: error 75: " + c.target + "/", 0), 0u) << err;
        EXPECT_NE(err.find(": cannot be written (File too large).\n"), std::string::npos) << err;
        EXPECT_EQ(err.find(".gfstage"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(c.target));
        EXPECT_EQ(stagingIn(work.path()), std::set<std::string>{});
    }
}

}  // namespace
}  // namespace gf::test
