// A smoke test of the built gloamfell-cli executable: exit codes and the two output streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/GameFixture.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace gf::test {
namespace {

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the executable with args through the shell; stdout and stderr land in dir.
int RunBinary(const TempDir& dir, const std::string& args) {
    const std::string command = Quote(GLOAMFELL_CLI_PATH) + " " + args + " >" + Quote(dir.File("out.txt")) +
                                " 2>" + Quote(dir.File("err.txt"));
    const int status = std::system(command.c_str());
#ifdef _WIN32
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(CliBinary, ExitCodesAndStreams) {
    TempDir game, io;
    WriteGameFolder(game);

    EXPECT_EQ(RunBinary(io, "--help"), 0);
    EXPECT_NE(io.ReadText("out.txt").find("usage: gloamfell-cli"), std::string::npos);

    EXPECT_EQ(RunBinary(io, "groups " + Quote(game.Path()) + " 1"), 0);
    EXPECT_EQ(io.ReadText("out.txt"), "Group 1\nGroup 5\nGroup 7\n");
    EXPECT_EQ(io.ReadText("err.txt"), "");

    EXPECT_EQ(RunBinary(io, "maps " + Quote(game.File("nothing here")) + " 1"), 1);
    EXPECT_EQ(io.ReadText("err.txt").rfind("gloamfell-cli: error 76: ", 0), 0u) << io.ReadText("err.txt");
    EXPECT_EQ(io.ReadText("out.txt"), "");

    EXPECT_EQ(RunBinary(io, "groups"), 2);
    EXPECT_NE(io.ReadText("err.txt").find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace gf::test
