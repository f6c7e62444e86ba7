// Tests of FolderWriter: whole files into one folder, new names linked in complete, old ones replaced.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/FolderListing.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "base/FileSystem.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31);
    return bytes;
}

TEST(FolderWriter, NewAndExistingNamesHoldExactlyTheData) {
    TempDir out;
    out.write("old.bin", pattern(9000, 1));  // longer than what replaces it
    const FolderWriter writer(out.path());
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"new.bin", pattern(5174, 2)}, {"empty.bin", {}}, {"old.bin", pattern(100, 3)},
        {"Picture 1-007-01.bmp", pattern(1 << 20, 4)}};
    for (const auto& [name, data] : files) writer.write(name, data);
    for (const auto& [name, data] : files) EXPECT_EQ(out.read(name), data) << name;
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"new.bin", "empty.bin", "old.bin", "Picture 1-007-01.bmp"}));
}

TEST(FolderWriter, ManyThreadsAtOnceLeaveEveryFileWholeAndNoOtherName) {
    TempDir out;
    out.write("file 3", pattern(10, 9));
    const FolderWriter writer(out.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < 200; i += 8) writer.write("file " + std::to_string(i), pattern(3000 + i, static_cast<uint8_t>(i)));
        });
    for (std::thread& t : threads) t.join();
    const std::set<std::string> names = namesIn(out.path());
    EXPECT_EQ(names.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(out.read("file " + std::to_string(i)), pattern(3000 + i, static_cast<uint8_t>(i))) << i;
}

// A file made and waiting for its name is no leftover: a clean-up that another run starts in the
// folder meanwhile (as every export does first) leaves it alone, and it then takes its name.
TEST(FolderWriter, AFileWaitingForItsNameIsNoLeftoverForAnotherRun) {
    TempDir out;
    out.write("Picture 1-333-01.bmp", pattern(10, 1));  // replaced: a named temporary file
    const FolderWriter writer(out.path());
    std::vector<std::unique_ptr<FolderWriter::File>> files;
    files.push_back(writer.begin("Picture 1-333-01.bmp"));
    files.push_back(writer.begin("Picture 1-333-02.bmp"));
    for (auto& file : files) file->write(pattern(700, 5));
    // Files waiting have no name where the system can write a file without one; else one
    // temporary name each.
    const std::set<std::string> waiting = namesIn(out.path());
    ASSERT_EQ(waiting.count("Picture 1-333-01.bmp"), 1u);
    ASSERT_LE(waiting.size(), 3u);

    EXPECT_EQ(removeLeftoverTemporaryFiles(out.path()), 0);
    writer.commit(files);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(out.read("Picture 1-333-01.bmp"), pattern(700, 5));
    EXPECT_EQ(out.read("Picture 1-333-02.bmp"), pattern(700, 5));
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"Picture 1-333-01.bmp", "Picture 1-333-02.bmp"}));
}

// Two runs in one folder: one replacing files over and over, the other clearing leftovers over
// and over, as a second export starting there does. No write of the first may fail.
TEST(FolderWriter, ReplacingWhileAnotherRunClearsLeftoversNeverFails) {
    TempDir out;
    for (int i = 0; i < 8; ++i) out.write("file " + std::to_string(i), pattern(10, 1));
    std::atomic<bool> done{false};
    std::thread cleaner([&] {
        while (!done) removeLeftoverTemporaryFiles(out.path());
    });
    std::optional<RuntimeError> error;
    for (int round = 0; round < 300 && !error; ++round)
        error = raisedBy([&] { writeFileAtomic(out.file("file " + std::to_string(round % 8)), pattern(200, static_cast<uint8_t>(round))); });
    done = true;
    cleaner.join();
    EXPECT_FALSE(error.has_value()) << error->description();
    EXPECT_EQ(namesIn(out.path()).size(), 8u);
}

// A file dropped before its name leaves nothing behind, new or replacing.
TEST(FolderWriter, AFileDroppedBeforeItsNameLeavesNothing) {
    TempDir out;
    out.write("old.bin", pattern(10, 1));
    const FolderWriter writer(out.path());
    {
        auto replacing = writer.begin("old.bin");
        auto fresh = writer.begin("new.bin");
        replacing->write(pattern(50, 2));
        fresh->write(pattern(50, 3));
    }
    EXPECT_EQ(namesIn(out.path()), std::set<std::string>{"old.bin"});
    EXPECT_EQ(out.read("old.bin"), pattern(10, 1));
}

// The same errors as writeFileAtomic for the same path, and nothing left behind.
TEST(FolderWriter, FailuresAreThoseOfWriteFileAtomic) {
    struct Case {
        const char* what;
        std::string folder;  // relative to the temporary folder
        std::string name;
        int number;
    };
    TempDir out;
    fs::create_directories(toFsPath(out.file("a folder")));
    const Case cases[] = {
        {"missing folder", "gone", "x.bmp", 76},
        {"name of a folder", "", "a folder", 75},
    };
    for (const Case& c : cases) {
        const std::string folder = c.folder.empty() ? out.path() : out.file(c.folder);
        const std::optional<RuntimeError> expected =
            raisedBy([&] { writeFileAtomic(joinPath(folder, c.name), pattern(10, 1)); });
        ASSERT_TRUE(expected.has_value()) << c.what;
        const FolderWriter writer(folder);
        const std::optional<RuntimeError> raised = raisedBy([&] { writer.write(c.name, pattern(10, 1)); });
        ASSERT_TRUE(raised.has_value()) << c.what;
        EXPECT_EQ(errorNumber(*raised), c.number) << c.what;
        EXPECT_EQ(raised->description(), expected->description()) << c.what;
    }
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"a folder"}));
    EXPECT_TRUE(namesIn(out.file("a folder")).empty());
}

}  // namespace
}  // namespace gf::test
