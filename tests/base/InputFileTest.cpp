// Tests of opening outside input: ordinary files only, and a pipe never waited on.
#include "base/InputFile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "base/FileSource.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "fixtures/Watchdog.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A listening socket bound at path, closed when the test ends; false when the system refuses.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path.size() >= sizeof(address.sun_path)) return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

TEST(OpenInputFileTest, OpensAnOrdinaryFileAlsoThroughALinkWithItsSize) {
    test::TempDir dir;
    dir.write("SND.DAT", {1, 2, 3, 4, 5});
    fs::create_symlink(toFsPath(dir.file("SND.DAT")), toFsPath(dir.file("link")));
    for (const char* name : {"SND.DAT", "link"}) {
        const InputFile file = openInputFile(dir.file(name));
        EXPECT_GE(file.fd, 0) << name;
        EXPECT_EQ(file.size, 5u) << name;
        uint8_t bytes[8] = {};
        EXPECT_EQ(::read(file.fd, bytes, sizeof bytes), 5) << name;  // a wait-for-data read, as before
        EXPECT_EQ(bytes[4], 5) << name;
        ::close(file.fd);
    }
}

// Everything that is no ordinary file is named for what it is; only nothing at all is "not found".
TEST(OpenInputFileTest, SaysWhatStandsWhereAFileBelongs) {
    test::TempDir dir;
    fs::create_directory(toFsPath(dir.file("IMG.1")));
    fs::create_symlink(toFsPath(dir.file("IMG.1")), toFsPath(dir.file("to-folder")));
    fs::create_symlink(toFsPath(dir.file("gone")), toFsPath(dir.file("dangling")));
    dir.write("file", {1});
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {dir.file("missing.png"), "error 53: " + dir.file("missing.png") + " not found."},
        {dir.file("dangling"), "error 53: " + dir.file("dangling") + " not found."},
        {dir.file("file/inner.png"), "error 53: " + dir.file("file/inner.png") + " not found."},
        {dir.file("IMG.1"), "error 75: " + dir.file("IMG.1") + ": this is a folder, not a file."},
        {dir.file("to-folder"), "error 75: " + dir.file("to-folder") + ": this is a folder, not a file."},
        {"/dev/zero", "error 75: /dev/zero: this is a device, not a file."},
        {"/dev/null", "error 75: /dev/null: this is a device, not a file."},
    };
    for (const Case& c : cases) EXPECT_EQ(test::errorOf([&] { openInputFile(c.path); }), c.error) << c.path;
}

TEST(OpenInputFileTest, RefusesASocket) {
    test::TempDir dir;
    const BoundSocket socket(dir.file("sock"));
    if (!socket.bound()) GTEST_SKIP() << "no socket can be bound here";
    EXPECT_EQ(test::errorOf([&] { openInputFile(dir.file("sock")); }),
              "error 75: " + dir.file("sock") + ": this is a socket, not a file.");
}

// A pipe without a writer would hold a plain open for ever: it is refused at once, and the
// readers built on the open (the game files' byte source) do not wait either.
TEST(OpenInputFileTest, RefusesAPipeWithoutWaitingForAWriter) {
    test::TempDir dir;
    const std::string fifo = dir.file("MAP.1");
    if (!test::makeFifo(fifo)) GTEST_SKIP() << "no named pipe can be made here";
    const test::WatchedRun open = test::runWatched(
        5s, [&] { ::close(openInputFile(fifo).fd); }, [&] { test::releaseFifoReaders(fifo); });
    EXPECT_FALSE(open.stuck);
    ASSERT_TRUE(open.error);
    EXPECT_EQ(errorNumber(*open.error), 75);
    EXPECT_EQ(open.error->description(), fifo + ": this is a pipe, not a file.");

    // The game files' readers keep their own answer for what is no visible ordinary file.
    const test::WatchedRun source = test::runWatched(
        5s, [&] { FileSource{fifo}; }, [&] { test::releaseFifoReaders(fifo); });
    EXPECT_FALSE(source.stuck);
    ASSERT_TRUE(source.error);
    EXPECT_EQ(errorNumber(*source.error), 53);
}

}  // namespace
}  // namespace gf
