// Tests of the file-system helpers: existence, case-insensitive lookup and atomic writes.
#include "gamedata/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using test::RaisedBy;
using test::TempDir;

// Sorted because a directory iterator gives no fixed order. Folders are included, which the test
// of failed writes relies on.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ToFsPath(dir.Path()))) names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileExistsTest, OnlyVisibleOrdinaryFilesCount) {
    TempDir dir;
    dir.Write("GAME.PAL", {1});
    dir.Write(".hidden", {1});
    dir.Write("sub/inner.bin", {1});
    EXPECT_TRUE(FileExists(dir.File("GAME.PAL")));
    EXPECT_FALSE(FileExists(dir.File("game.pal.missing")));
    EXPECT_FALSE(FileExists(dir.File(".hidden")));
    EXPECT_FALSE(FileExists(dir.File("sub")));  // a folder
    EXPECT_FALSE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(""));
    // What decides is the last part of the path: an ordinary file inside a subfolder counts, while
    // the subfolder itself does not.
    EXPECT_TRUE(FileExists(dir.File("sub/inner.bin")));
}

TEST(JoinPathTest, AddsTheSeparatorOnlyWhereMissing) {
    const std::string sep(1, kPathSeparator);
    EXPECT_EQ(JoinPath("a", "b"), "a" + sep + "b");
    EXPECT_EQ(JoinPath("a" + sep, "b"), "a" + sep + "b");
    // An empty folder still gets a separator, so the result starts at the root and is not a
    // relative name.
    EXPECT_EQ(JoinPath("", "b"), sep + "b");
}

TEST(ResolveInFolderTest, FallsBackToANameDifferingInCaseOnly) {
    TempDir dir;
    dir.Write("snd.dat", {1});
    dir.Write(".img.1", {1});  // hidden: never taken
    dir.Write("map.1x", {1});
    // With no exact match, the result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(ResolveInFolder(dir.Path(), "SND.DAT"), dir.File("snd.dat"));
    // When nothing fits, the name comes back as it was asked for and no error is raised; reporting
    // the missing file is left to whoever opens it.
    EXPECT_EQ(ResolveInFolder(dir.Path(), ".IMG.1"), dir.File(".IMG.1"));
    // The whole name has to match: "map.1x" only begins like "MAP.1" and is not taken.
    EXPECT_EQ(ResolveInFolder(dir.Path(), "MAP.1"), dir.File("MAP.1"));
    EXPECT_EQ(ResolveInFolder(dir.File("no-such-folder"), "SND.DAT"), dir.File("no-such-folder") + kPathSeparator + "SND.DAT");
}

TEST(WriteFileAtomicTest, WritesAndReplacesLeavingNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("out.bin");
    WriteFileAtomic(path, Bytes{1, 2, 3});
    EXPECT_EQ(dir.Read("out.bin"), (Bytes{1, 2, 3}));
    WriteFileAtomic(path, Bytes{9});
    EXPECT_EQ(dir.Read("out.bin"), Bytes{9});
    // Replacing with empty data must leave an empty file, not remove it.
    WriteFileAtomic(path, Bytes{});
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(dir.Read("out.bin"), Bytes{});
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.bin"});
}

TEST(WriteFileAtomicTest, FailuresRaiseNamingThePathAndLeaveNothingBehind) {
    TempDir dir;
    dir.Write("sub/keep.bin", {4});
    struct Case {
        std::string path;
        int number;
    };
    // One path lacks its parent folder, the other is itself a folder; each has its own error
    // number.
    const Case cases[] = {
        {dir.File("missing-folder/out.bin"), ErrPathNotFound},
        {dir.File("sub"), ErrPathFileAccess},  // a folder stands where the file would go
    };
    for (const Case& c : cases) {
        const auto error = RaisedBy([&] { WriteFileAtomic(c.path, Bytes{1, 2}); });
        ASSERT_TRUE(error.has_value()) << c.path;
        EXPECT_EQ(error->Number(), c.number) << c.path;
        EXPECT_NE(error->Description().find(c.path), std::string::npos) << error->Description();
    }
    // Neither a temporary file nor the missing folder was created by the failed writes.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"sub"});
    EXPECT_EQ(dir.Read("sub/keep.bin"), Bytes{4});
}

TEST(ReadWholeFileTest, ReadsEveryByteOrRaises53) {
    TempDir dir;
    // 70000 bytes is more than a 16-bit length can hold. The values wrap at 256, so byte 37 is 259
    // - 256 = 3, and neighbouring bytes differ, which makes lost or shifted data visible.
    Bytes data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    dir.Write("big.bin", data);
    EXPECT_EQ(ReadWholeFile(dir.File("big.bin")), data);
    const auto error = RaisedBy([&] { ReadWholeFile(dir.File("none.bin")); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), ErrFileNotFound);
    EXPECT_EQ(error->Description(), dir.File("none.bin") + " not found.");
}

}  // namespace
}  // namespace gf
