// A folder, a device or a named pipe where unpack or pack reads a file: a clear error at once,
// never a wait for a writer, and nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "fixtures/Watchdog.h"
#include "base/FileBytes.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;

// What is put where a file of the unpacked folder was.
enum class Stand { Pipe, Folder, Device };

struct Misplaced {
    const char* file;  // in the unpacked folder
    Stand stand;
    const char* says;  // after "<path>: "
};

// Puts the thing asked for at path, which held a file; false when this system cannot make it.
bool putInPlace(const std::string& path, Stand stand) {
    fs::remove(toFsPath(path));
    if (stand == Stand::Pipe) return test::makeFifo(path);
    if (stand == Stand::Folder) return fs::create_directory(toFsPath(path));
    std::error_code ec;
    fs::create_symlink("/dev/zero", toFsPath(path), ec);
    return !ec;
}

TEST(NotAFile, PackRefusesAtOnceWhatIsNoFileAndWritesNothing) {
    TempDir game;
    test::writeGameFolder(game);
    const Misplaced cases[] = {
        {"images/Picture 1-005-01.png", Stand::Pipe, "this is a pipe, not a file."},
        {"images/Picture 1-005-01.png", Stand::Folder, "this is a folder, not a file."},
        {"images/Picture 1-005-01.png", Stand::Device, "this is a device, not a file."},
        {"maps/Map 1-00.tmx", Stand::Pipe, "this is a pipe, not a file."},
        {"sounds/Sound 005.voc", Stand::Pipe, "this is a pipe, not a file."},
        {"original/UIF.DAT", Stand::Pipe, "this is a pipe, not a file."},
        {"gloamfell-mod.txt", Stand::Pipe, "this is a pipe, not a file."},
        {"gloamfell-mod.txt", Stand::Folder, "this is a folder, not a file."},
    };
    for (const Misplaced& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.says);
        TempDir work;
        unpackGame(game.path(), work.file("mod"), {});
        const std::string path = work.file("mod/" + std::string(c.file));
        if (!putInPlace(path, c.stand)) GTEST_SKIP() << "this system cannot make it";
        const test::WatchedRun run = test::runWatched(
            10s, [&] { packGame(work.file("mod"), work.file("out"), {}); }, [&] { test::releaseFifoReaders(path); });
        EXPECT_FALSE(run.stuck) << "pack waited on the pipe";
        ASSERT_TRUE(run.error);
        EXPECT_EQ(errorNumber(*run.error), 75);
        EXPECT_EQ(run.error->description(), path + ": " + c.says);
        EXPECT_FALSE(fs::exists(work.file("out")));
        EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), {}), 1) << "a staging folder is left";
    }
}

TEST(NotAFile, UnpackRefusesAGameFileThatIsAPipeOrAFolder) {
    for (const Stand stand : {Stand::Pipe, Stand::Folder}) {
        TempDir game, work;
        test::writeGameFolder(game);
        if (!putInPlace(game.file("SND.DAT"), stand)) GTEST_SKIP() << "this system cannot make it";
        const test::WatchedRun run = test::runWatched(
            10s, [&] { unpackGame(game.path(), work.file("mod"), {}); },
            [&] { test::releaseFifoReaders(game.file("SND.DAT")); });
        EXPECT_FALSE(run.stuck) << "unpack waited on the pipe";
        ASSERT_TRUE(run.error);
        EXPECT_EQ(test::errorOf([&] { throw *run.error; }),
                  "error 75: " + game.file("SND.DAT") +
                      (stand == Stand::Pipe ? ": this is a pipe, not a file." : ": this is a folder, not a file."));
        EXPECT_FALSE(fs::exists(work.file("mod")));
    }
}

// What is missing stays "not found", the error every reader gives for a file that is not there.
TEST(NotAFile, AMissingFileIsStillNotFound) {
    TempDir dir;
    EXPECT_EQ(test::errorOf([&] { readFileBytes(dir.file("gone.png")); }), "error 53: " + dir.file("gone.png") + " not found.");
    dir.write("kept.bin", {7, 8});
    EXPECT_EQ(readFileBytes(dir.file("kept.bin")), (Bytes{7, 8}));
}

}  // namespace
}  // namespace gf
