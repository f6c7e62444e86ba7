// Tests of gloamfell-cli when its output cannot be written, and of what its writes ask of the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "cli/CliRun.h"
#include "fixtures/GameFixture.h"

namespace gf::test {
namespace {

// A stream whose every write and flush fails, as on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int sync() override { return -1; }
};

// Accepts writes but fails to flush them, as a buffered file that reaches the disk only at the end.
class FailingFlushBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int sync() override { return -1; }
};

TEST(CliOutputTest, OutputThatCannotBeWrittenOrFlushedFailsTheRun) {
    TempDir game;
    writeGameFolder(game);
    const std::vector<std::vector<std::string>> runs = {
        {"groups", game.path(), "1"}, {"episodes", game.path()}, {"sounds", game.path()}, {"--help"}};
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        for (const bool writesFail : {true, false}) {
            FailingBuffer failing;
            FailingFlushBuffer failingFlush;
            std::ostream out(writesFail ? static_cast<std::streambuf*>(&failing) : &failingFlush);
            std::ostringstream err;
            EXPECT_EQ(cli::runCli(AppInfo{}, args, out, err), cli::kExitError);
            EXPECT_EQ(err.str(), "gloamfell-cli: error 75: standard output cannot be written.\n");
        }
    }
}

TEST(CliOutputTest, TheExecutableWritingToAFullDiskSaysSoAndExits1) {
    if (!std::ifstream("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    TempDir game, io;
    writeGameFolder(game);
    const std::string command = quote(GLOAMFELL_CLI_PATH) + " groups " + quote(game.path()) + " 1 >/dev/full 2>" +
                                quote(io.file("err.txt"));
    EXPECT_EQ(exitCodeOf(command), 1);
    EXPECT_EQ(io.readText("err.txt"),
              "gloamfell-cli: error 75: standard output cannot be written (No space left on device).\n");
}

// The system calls of one run of the executable, as strace records them. The leak checker of a
// sanitizer build cannot run under a tracer, so it is turned off for the traced run.
std::string tracedCalls(const TempDir& io, const std::string& args) {
    const std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -e trace=fsync,fdatasync,syncfs,rename,renameat,renameat2,linkat -o " +
                                quote(io.file("trace.txt")) + " " + quote(GLOAMFELL_CLI_PATH) + " " + args +
                                " >/dev/null 2>" + quote(io.file("err.txt"));
    EXPECT_EQ(exitCodeOf(command), 0) << io.readText("err.txt");
    return io.readText("trace.txt");
}

// Every file reaches the disk before it takes its name, so that a power loss never leaves a torn
// file under it: a new one before it is linked in, a replacement before its rename, and a file
// already holding those bytes is left alone.
TEST(CliOutputTest, AFileReachesTheDiskBeforeItTakesItsNameNewOrReplacing) {
    TempDir game, io, out;
    if (exitCodeOf("strace -qq -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed or may not trace here";
    writeGameFolder(game);
    const auto exportImage = [&](const char* image) {
        return "export-image " + quote(game.path()) + " 1 7 " + image + " " + quote(out.file("seven.bmp"));
    };
    const auto flushBeforeName = [](const std::string& trace) {
        const size_t flush = trace.find("fsync(");
        const size_t name = std::min(trace.find("linkat"), trace.find("rename"));
        ASSERT_NE(flush, std::string::npos) << trace;
        ASSERT_NE(name, std::string::npos) << trace;
        EXPECT_LT(flush, name) << trace;
    };

    // A new file: flushed, then linked in complete (or renamed where the system has no unnamed files).
    flushBeforeName(tracedCalls(io, exportImage("0")));
    // Another image over it: flushed before the rename.
    const std::string second = tracedCalls(io, exportImage("1"));
    flushBeforeName(second);
    EXPECT_NE(second.find("rename"), std::string::npos) << second;
    // The same image again: the file is left as it is.
    const std::string third = tracedCalls(io, exportImage("1"));
    EXPECT_EQ(third.find("fsync("), std::string::npos) << third;
    EXPECT_EQ(third.find("linkat"), std::string::npos) << third;
    EXPECT_EQ(third.find("rename"), std::string::npos) << third;
}

}  // namespace
}  // namespace gf::test
