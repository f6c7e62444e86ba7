// A smoke test of the built gloamfell-cli executable: exit codes and the two output streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/CliRun.h"
#include "fixtures/GameFixture.h"

namespace gf::test {
namespace {

// Runs the executable with args through the shell; stdout and stderr land in dir.
int runBinary(const TempDir& dir, const std::string& args) {
    const std::string command = quote(GLOAMFELL_CLI_PATH) + " " + args + " >" + quote(dir.file("out.txt")) +
                                " 2>" + quote(dir.file("err.txt"));
    return exitCodeOf(command);
}

TEST(CliBinary, ExitCodesAndStreams) {
    TempDir game, io;
    writeGameFolder(game);

    EXPECT_EQ(runBinary(io, "--help"), 0);
    EXPECT_NE(io.readText("out.txt").find("usage: gloamfell-cli"), std::string::npos);

    EXPECT_EQ(runBinary(io, "groups " + quote(game.path()) + " 1"), 0);
    EXPECT_EQ(io.readText("out.txt"), "Group 1\nGroup 5\nGroup 7\n");
    EXPECT_EQ(io.readText("err.txt"), "");

    EXPECT_EQ(runBinary(io, "maps " + quote(game.file("nothing here")) + " 1"), 1);
    EXPECT_EQ(io.readText("err.txt").rfind("gloamfell-cli: error 76: ", 0), 0u) << io.readText("err.txt");
    EXPECT_EQ(io.readText("out.txt"), "");

    EXPECT_EQ(runBinary(io, "groups"), 2);
    EXPECT_NE(io.readText("err.txt").find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace gf::test
