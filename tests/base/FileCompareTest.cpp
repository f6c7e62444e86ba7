// Tests of writing over an earlier file: the bytes compared as they come, an unchanged file left
// alone, a changed one replaced whole wherever the difference lies, and a failure leaving the old.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixtures/FolderListing.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "base/ByteSink.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf::test {
namespace {

Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + i / 251);
    return bytes;
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A time in the past for the old file, so that a rewrite would show in its time whatever the
// clock's resolution.
void ageFile(const std::string& path) {
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes data through writeFileAtomic in pieces of at most piece bytes.
void writeInPieces(const std::string& path, const Bytes& data, size_t piece) {
    writeFileAtomic(path, [&](ByteSink& sink) {
        for (size_t at = 0; at < data.size(); at += piece) sink.write(data.data() + at, std::min(piece, data.size() - at));
        return true;
    });
}

// Bytes equal to the old file's: nothing is written, and the file keeps its inode and times.
TEST(FileCompare, AnUnchangedFileIsLeftAlone) {
    struct Case {
        const char* what;
        size_t size;
        size_t piece;
    };
    const Case cases[] = {
        {"empty", 0, 1},
        {"small, at once", 5174, 1 << 20},
        {"small, a byte at a time", 300, 1},
        {"longer than one stretch of comparing, in uneven pieces", 700000, 99991},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Bytes data = pattern(c.size, 7);
        dir.write("Picture 1-001-01.bmp", data);
        const std::string path = dir.file("Picture 1-001-01.bmp");
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        ageFile(path);
        const struct stat before = statOf(path);

        writeInPieces(path, data, c.piece);
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.read("Picture 1-001-01.bmp"), data);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Picture 1-001-01.bmp"});
    }
}

// Wherever the new bytes first differ, the file is replaced whole: a new file, exactly the new
// bytes, the old file's bits, no temporary file left.
TEST(FileCompare, AChangedFileIsReplacedWholeWhereverTheDifferenceLies) {
    const Bytes old = pattern(5000, 3);
    const auto changedAt = [&](size_t at) {
        Bytes bytes = old;
        bytes[at] = static_cast<uint8_t>(bytes[at] ^ 0xFF);
        return bytes;
    };
    const Bytes big = pattern(700000, 9);
    Bytes bigChangedLate = big;
    bigChangedLate[600001] ^= 0x01;  // past the first stretch the old file is compared in
    struct Case {
        const char* what;
        Bytes oldBytes;
        Bytes newBytes;
    };
    const Case cases[] = {
        {"first byte", old, changedAt(0)},
        {"a byte in the middle", old, changedAt(2500)},
        {"only the last byte", old, changedAt(4999)},
        {"longer: the old bytes and one more", old, [&] { Bytes b = old; b.push_back(0); return b; }()},
        {"shorter: all but the last byte", old, Bytes(old.begin(), old.end() - 1)},
        {"shorter: nothing at all", old, {}},
        {"longer: over an empty file", {}, old},
        {"wholly other bytes", old, pattern(4000, 200)},
        {"a big file changed late", big, bigChangedLate},
        {"a big file cut short late", big, Bytes(big.begin(), big.begin() + 650000)},
    };
    for (const size_t piece : {size_t{1} << 20, size_t{4096}, size_t{777}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            TempDir dir;
            dir.write("Song 003.wav", c.oldBytes);
            const std::string path = dir.file("Song 003.wav");
            ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
            const struct stat before = statOf(path);

            writeInPieces(path, c.newBytes, piece);
            EXPECT_EQ(dir.read("Song 003.wav"), c.newBytes);
            const struct stat after = statOf(path);
            EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole, not rewritten in place
            EXPECT_EQ(after.st_mode & 07777, 0604u);
            EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Song 003.wav"});
        }
    }
}

// A failure before the bytes differ, at the first difference or after it leaves the old file as
// it was and nothing else.
TEST(FileCompare, AFailureMidWayLeavesTheOldFile) {
    const Bytes old = pattern(3000, 5);
    struct Case {
        const char* what;
        size_t agreeing;  // bytes equal to the old file's written before the failure
        size_t other;     // bytes that differ written after them
    };
    const Case cases[] = {
        {"while the bytes still agree", 1500, 0},
        {"after all the old bytes, before the end", 3000, 0},
        {"just after the first difference", 1500, 1},
        {"well after the first difference", 10, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("gloamfell.ini", old);
        const std::string path = dir.file("gloamfell.ini");
        ageFile(path);
        const struct stat before = statOf(path);
        const std::string error = errorOf([&] {
            writeFileAtomic(path, [&](ByteSink& sink) -> bool {
                sink.write(old.data(), c.agreeing);
                const Bytes other(c.other, static_cast<uint8_t>(old[c.agreeing % old.size()] ^ 0x55));
                sink.write(other);
                throw RuntimeError(ErrorKind::BadValue, "MIDI 3: a bad event.");
            });
        });
        EXPECT_EQ(error, "error 9: MIDI 3: a bad event.");
        EXPECT_EQ(dir.read("gloamfell.ini"), old);
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"gloamfell.ini"});
    }
}

// Through a FolderWriter as an export writes: unchanged files need no name, changed and new ones
// are named by commitEach, and every file holds its bytes.
TEST(FileCompare, AFolderWriterLeavesUnchangedFilesAndNamesTheOthers) {
    TempDir dir;
    dir.write("same.bmp", pattern(900, 1));
    dir.write("changed.bmp", pattern(900, 2));
    ageFile(dir.file("same.bmp"));
    const struct stat same = statOf(dir.file("same.bmp"));
    const FolderWriter writer(dir.path());
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"same.bmp", pattern(900, 1)}, {"changed.bmp", pattern(900, 3)}, {"new.bmp", pattern(50, 4)}};
    std::vector<std::unique_ptr<FolderWriter::File>> begun;
    std::vector<bool> unchanged;
    for (const auto& [name, data] : files) {
        begun.push_back(writer.begin(name));
        begun.back()->write(data);
        begun.back()->finish();
        unchanged.push_back(begun.back()->unchanged());
    }
    EXPECT_EQ(unchanged, (std::vector<bool>{true, false, false}));
    const std::vector<std::exception_ptr> errors = writer.commitEach(begun);
    writer.flushNames();
    EXPECT_TRUE(begun.empty());
    ASSERT_EQ(errors.size(), 3u);
    for (const std::exception_ptr& error : errors) EXPECT_FALSE(error);
    for (const auto& [name, data] : files) EXPECT_EQ(dir.read(name), data) << name;
    EXPECT_EQ(statOf(dir.file("same.bmp")).st_ino, same.st_ino);
    EXPECT_EQ(statOf(dir.file("same.bmp")).st_mtim.tv_sec, same.st_mtim.tv_sec);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"same.bmp", "changed.bmp", "new.bmp"}));
}

}  // namespace
}  // namespace gf::test
