// Tests of the image archive's directory: entry 0 is never read, and values whose bytes lie past
// the end of a cut archive are reported as such.
#include <gtest/gtest.h>

#include <string>

#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "gamedata/Episode.h"
#include "gamedata/ImageArchive.h"

namespace gf {
namespace {

using test::fixtureFolder;
using test::raisedBy;
using test::TempDir;

// Group g's offset, read straight from the bytes of its directory entry.
int32_t tableOffset(const Bytes& archive, int group) {
    const size_t at = 4 * static_cast<size_t>(group);
    return static_cast<int32_t>(archive[at] | archive[at + 1] << 8 | archive[at + 2] << 16 |
                                static_cast<uint32_t>(archive[at + 3]) << 24);
}

TEST(ImageDirectoryTest, EntryZeroIsNeverReadEvenWhenItRepeatsGroupOnesOffset) {
    TempDir dir;
    test::writeGameFolder(dir);
    Bytes archive = dir.read("IMG.1");
    const int32_t first = tableOffset(archive, 1);
    ASSERT_GT(first, 0);
    // Entry 0 now names group 1's offset and carries codes of its own.
    for (size_t i = 0; i < 4; ++i) archive[i] = archive[4 + i];
    for (size_t k = 0; k < 90; ++k) archive[2048 + k] = static_cast<uint8_t>(200 + k % 50);
    dir.write("IMG.1", archive);

    Episode episode;
    episode.number = 1;
    episode.groups = loadImageDirectory(fixtureFolder(dir), 1);
    EXPECT_EQ(groupItems(episode.groups), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
    EXPECT_FALSE(episode.groups[1].duplicate);
    EXPECT_EQ(episode.groups[1].offset, first);
    EXPECT_EQ(episode.groups[0].offset, 0);
    EXPECT_EQ(episode.groups[0].codes, (std::array<uint8_t, kCodeBytes>{}));
    EXPECT_TRUE(episode.groups[0].images.empty());
}

TEST(ImageDirectoryTest, ACutArchiveIsReportedAsEndingBeforeWhatItLacks) {
    TempDir dir;
    test::writeGameFolder(dir);
    const Bytes whole = dir.read("IMG.1");
    const std::string path = dir.file("IMG.1");

    // Cut inside the code table: group 1's image count (byte 2140) is there, group 5's
    // (2048 + 5 * 90 + 2 = 2500) is not.
    dir.write("IMG.1", Bytes(whole.begin(), whole.begin() + 2400));
    Episode cut;
    cut.number = 1;
    const auto directoryError = raisedBy([&] { cut.groups = loadImageDirectory(fixtureFolder(dir), 1); });
    ASSERT_TRUE(directoryError.has_value());
    EXPECT_EQ(errorNumber(*directoryError), 9);
    EXPECT_EQ(directoryError->description(),
              path + " ends at byte 2400, before the directory entry of group 5 (its image count at byte 2500).");

    // Cut where group 1's first record begins: the directory is whole, the record's header is not.
    const int32_t first = tableOffset(whole, 1);
    dir.write("IMG.1", Bytes(whole.begin(), whole.begin() + first));
    Episode headless;
    headless.number = 1;
    headless.groups = loadImageDirectory(fixtureFolder(dir), 1);
    const auto imageError = raisedBy([&] { readEpisodeImage(fixtureFolder(dir), headless, 1, 0); });
    ASSERT_TRUE(imageError.has_value());
    EXPECT_EQ(errorNumber(*imageError), 9);
    EXPECT_EQ(imageError->description(), path + " ends at byte " + std::to_string(first) +
                                             ", before the header of group 1, image 0 (at byte " +
                                             std::to_string(first) + ").");

    // Cut inside the first image's pixels: its header is there, the pixels run past the end (62).
    dir.write("IMG.1", Bytes(whole.begin(), whole.begin() + first + 12));
    Episode pixelless;
    pixelless.number = 1;
    pixelless.groups = loadImageDirectory(fixtureFolder(dir), 1);
    const auto pixelError = raisedBy([&] { readEpisodeImage(fixtureFolder(dir), pixelless, 1, 0); });
    ASSERT_TRUE(pixelError.has_value());
    EXPECT_EQ(errorNumber(*pixelError), 62);
    EXPECT_NE(pixelError->description().find("runs past the end of " + path), std::string::npos)
        << pixelError->description();
}

TEST(ImageDirectoryTest, ACountOfZeroInsideTheFileIsStillReportedAsACountOfZero) {
    TempDir dir;
    test::writeGameFolder(dir);
    Bytes archive = dir.read("IMG.1");
    archive[2048 + 5 * 90 + 2] = 0;
    dir.write("IMG.1", archive);
    Episode episode;
    episode.number = 1;
    const auto error = raisedBy([&] { episode.groups = loadImageDirectory(fixtureFolder(dir), 1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    EXPECT_EQ(error->description(), dir.file("IMG.1") + ": group 5 at offset " +
                                        std::to_string(tableOffset(archive, 5)) + " has an image count of 0.");
}

}  // namespace
}  // namespace gf
