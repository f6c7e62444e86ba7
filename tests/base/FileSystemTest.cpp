// Tests of the file-system helpers: existence, case-insensitive lookup and atomic writes.
#include "base/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fixtures/FolderListing.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::raisedBy;
using test::TempDir;

// Sorted, and limited to the folder itself: a subfolder appears by its own name without its
// content.
std::vector<std::string> names(const TempDir& dir) {
    const std::set<std::string> names = test::namesIn(dir.path());
    return {names.begin(), names.end()};
}

TEST(FileExistsTest, OnlyVisibleOrdinaryFilesCount) {
    TempDir dir;
    dir.write("GAME.PAL", {1});
    dir.write(".hidden", {1});
    dir.write("sub/inner.bin", {1});
    // A hidden name, a folder, a missing file and an empty path all give false without an error.
    // Only the last part of the path decides here, so a file in a subfolder counts.
    EXPECT_TRUE(fileExists(dir.file("GAME.PAL")));
    EXPECT_FALSE(fileExists(dir.file("game.pal.missing")));
    EXPECT_FALSE(fileExists(dir.file(".hidden")));
    EXPECT_FALSE(fileExists(dir.file("sub")));  // a folder
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(""));
    EXPECT_TRUE(fileExists(dir.file("sub/inner.bin")));
}

TEST(JoinPathTest, AddsTheSeparatorOnlyWhereMissing) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(joinPath("a", "b"), "a" + sep + "b");
    EXPECT_EQ(joinPath("a" + sep, "b"), "a" + sep + "b");
    // An empty folder name still gets the separator, so the result is an absolute path and not the
    // bare name.
    EXPECT_EQ(joinPath("", "b"), sep + "b");
}

TEST(ResolveInFolderTest, FallsBackToANameDifferingInCaseOnly) {
    TempDir dir;
    dir.write("snd.dat", {1});
    dir.write(".img.1", {1});  // hidden: never taken
    dir.write("map.1x", {1});
    // The result carries the name as it is spelled on disk, which a case-sensitive file system
    // needs for opening it.
    EXPECT_EQ(resolveInFolder(dir.path(), "SND.DAT"), dir.file("snd.dat"));
    // When nothing matches, the name comes back joined as it was asked for, and the failure is
    // left to whoever opens it. The match covers the whole name, so map.1x does not serve for
    // MAP.1, and a missing folder is no error either.
    EXPECT_EQ(resolveInFolder(dir.path(), ".IMG.1"), dir.file(".IMG.1"));
    EXPECT_EQ(resolveInFolder(dir.path(), "MAP.1"), dir.file("MAP.1"));
    EXPECT_EQ(resolveInFolder(dir.file("no-such-folder"), "SND.DAT"), dir.file("no-such-folder") + kPathSeparator + "SND.DAT");
}

TEST(WriteFileAtomicTest, WritesAndReplacesLeavingNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("out.bin");
    writeFileAtomic(path, Bytes{1, 2, 3});
    EXPECT_EQ(dir.read("out.bin"), (Bytes{1, 2, 3}));
    writeFileAtomic(path, Bytes{9});
    EXPECT_EQ(dir.read("out.bin"), Bytes{9});
    // Empty content leaves a file of no bytes; it does not remove the old one.
    writeFileAtomic(path, Bytes{});
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(dir.read("out.bin"), Bytes{});
    EXPECT_EQ(names(dir), std::vector<std::string>{"out.bin"});
}

TEST(WriteFileAtomicTest, FailuresRaiseNamingThePathAndLeaveNothingBehind) {
    TempDir dir;
    dir.write("sub/keep.bin", {4});
    struct Case {
        std::string path;
        int number;
    };
    // The number tells the two failures apart: 76 when the folder of the target is missing, 75
    // when the target itself cannot be replaced.
    const Case cases[] = {
        {dir.file("missing-folder/out.bin"), 76},
        {dir.file("sub"), 75},  // a folder stands where the file would go
    };
    for (const Case& c : cases) {
        const auto error = raisedBy([&] { writeFileAtomic(c.path, Bytes{1, 2}); });
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_EQ(errorNumber(*error), c.number) << c.path;
        EXPECT_NE(error->description().find(c.path), std::string::npos) << error->description();
    }
    // A temporary file left by the refused write over sub would be listed beside it.
    EXPECT_EQ(names(dir), std::vector<std::string>{"sub"});
    EXPECT_EQ(dir.read("sub/keep.bin"), Bytes{4});
}

TEST(ReadWholeFileTest, ReadsEveryByteOrRaises53) {
    TempDir dir;
    // More than 64 KiB, so a read that stops after one buffer of that size would come back short.
    // The values i * 7 mod 256 change from byte to byte, which shows bytes that are shifted or out
    // of place.
    Bytes data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    dir.write("big.bin", data);
    EXPECT_EQ(readWholeFile(dir.file("big.bin")), data);
    const auto error = raisedBy([&] { readWholeFile(dir.file("none.bin")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 53);
    EXPECT_EQ(error->description(), dir.file("none.bin") + " not found.");
}

}  // namespace
}  // namespace gf
