// Tests of GroupPixels: a group's images read with one read of an open archive, as readImage gives them.
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "base/FileSource.h"
#include "gamedata/Episode.h"
#include "gamedata/ImageArchive.h"

namespace gf::test {
namespace {

// A fixture folder together with the directory of its first image archive. The directory is a copy
// in memory, so a test can spoil an entry while the bytes in the file stay good. Declare it before
// the FileSource that reads the archive: locals are destroyed in reverse order, so the folder then
// outlives the open file.
struct LoadedArchive {
    TempDir dir;
    ImageDirectory groups;
    LoadedArchive() {
        writeGameFolder(dir);
        groups = loadImageDirectory(fixtureFolder(dir), 1);
    }
    std::string archive() const { return dir.file("IMG.1"); }
};

// Pixel rows as the fixture wrote them, top row first (group 2 holds group 1's).
Bytes fixtureRows(int group, int image) { return fixtureImage(1, group, image).pixels; }

TEST(GroupPixels, EveryImageAsTheFixtureDrewIt) {
    LoadedArchive game;
    const FileSource file(game.archive());
    // Pairs of a group and its number of images. Group 2 shares the offset of group 1, so it has
    // to give the same two images although it is a duplicate.
    for (const auto& [group, count] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {5, 1}, {7, 3}}) {
        const GroupPixels pixels(file, game.groups, group);
        ASSERT_EQ(pixels.imageCount(), count) << group;
        for (int k = 0; k < count; ++k) {
            const IndexedImage image = pixels.image(k);
            const demo::ImageSpec spec = fixtureImage(1, group, k);
            EXPECT_EQ(image.width, spec.width) << group << "/" << k;
            EXPECT_EQ(image.height, spec.height) << group << "/" << k;
            EXPECT_EQ(image.pixels, fixtureRows(group, k)) << group << "/" << k;
        }
    }
}

TEST(GroupPixels, ImagesMayBeTakenFromSeveralThreadsAtOnce) {
    LoadedArchive game;
    const FileSource file(game.archive());
    const GroupPixels pixels(file, game.groups, 7);
    std::vector<std::thread> threads;
    // Sized before the first thread starts, so each thread writes a slot of its own and the vector
    // is not moved under them. The 24 threads divide over the three images by t % 3, so eight of
    // them take each image from the one shared object.
    std::vector<Bytes> seen(24);
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = pixels.image(static_cast<int32_t>(t % 3)).pixels; });
    // The slots are compared after every thread has been joined; reading them earlier would race
    // with the writes.
    for (std::thread& t : threads) t.join();
    for (size_t t = 0; t < seen.size(); ++t) EXPECT_EQ(seen[t], fixtureRows(7, static_cast<int>(t % 3))) << t;
}

// A bad image fails when it is asked for, with readImage's error, and the others still read.
TEST(GroupPixels, BadImagesFailAloneWithTheErrorsOfReadImage) {
    struct Case {
        const char* what;
        int image;           // of group 7
        int32_t dataOffset;  // 0: unchanged
        uint8_t width;       // 0 with dataOffset 0: unchanged
        int number;
    };
    const Case cases[] = {
        {"pixels far past the end", 1, 0x7FFFFF00, 0, 62},
        {"pixels one byte past the end", 2, -1, 0, 62},
        {"no columns", 1, 0, 0, 9},
        {"a negative offset", 0, -20, 0, 62},
    };
    for (const Case& c : cases) {
        LoadedArchive game;
        const FileSource file(game.archive());
        ImageEntry& entry = game.groups[7].images[static_cast<size_t>(c.image)];
        // The value -1 is a marker, not an offset: the real one depends on the file's size. Image
        // 2 is 2 x 8, so its 16 pixels are made to start at size - 15 and the last of them falls
        // one byte past the end.
        if (c.dataOffset == -1)
            entry.dataOffset = static_cast<int32_t>(file.size()) - entry.width * entry.height + 1;
        else if (c.dataOffset != 0)
            entry.dataOffset = c.dataOffset;
        else
            entry.width = 0;
        // readImage runs on the same spoiled directory through a source of its own, and its error
        // becomes the standard for GroupPixels. Number and text are thus compared without being
        // written out here.
        const std::optional<RuntimeError> expected = raisedBy([&] { readImage(game.groups, FileSource(game.archive()), 7, c.image); });
        ASSERT_TRUE(expected.has_value()) << c.what;
        // Makes sure the entry was spoiled in the way the case means; otherwise the two readers
        // could agree on some other error.
        ASSERT_EQ(errorNumber(*expected), c.number) << c.what;

        // Built outside raisedBy on purpose: the constructor has to accept a group with a bad
        // entry, and an exception here would fail the test.
        const GroupPixels pixels(file, game.groups, 7);
        const std::optional<RuntimeError> raised = raisedBy([&] { pixels.image(c.image); });
        ASSERT_TRUE(raised.has_value()) << c.what;
        EXPECT_EQ(errorNumber(*raised), errorNumber(*expected)) << c.what;
        EXPECT_EQ(raised->description(), expected->description()) << c.what;
        // The group's pixels come from one read, so a bad offset must neither shift nor cut off
        // the bytes that belong to the other two images.
        for (int k = 0; k < 3; ++k)
            if (k != c.image) {
                EXPECT_EQ(pixels.image(k).pixels, fixtureRows(7, k)) << c.what << " image " << k;
            }
    }
}

TEST(GroupPixels, NumbersOutsideTheTablesAreSubscriptErrors) {
    LoadedArchive game;
    const FileSource file(game.archive());
    // The numbers directly outside the table on either side. The error comes from the constructor,
    // before an image is asked for.
    for (int32_t group : {-1, kGroupCount}) {
        const std::optional<RuntimeError> e = raisedBy([&] { GroupPixels(file, game.groups, group); });
        ASSERT_TRUE(e.has_value()) << group;
        EXPECT_EQ(errorNumber(*e), 9) << group;
    }
    // Group 5 has a single image, so 1 is the first number past its end.
    const GroupPixels pixels(file, game.groups, 5);
    for (int32_t image : {-1, 1}) {
        const std::optional<RuntimeError> e = raisedBy([&] { pixels.image(image); });
        ASSERT_TRUE(e.has_value()) << image;
        EXPECT_EQ(errorNumber(*e), 9) << image;
    }
    // A group of no images (absent) holds nothing and reads nothing.
    const GroupPixels empty(file, game.groups, 3);
    EXPECT_EQ(empty.imageCount(), 0);
    EXPECT_EQ(empty.byteCount(), 0u);
}

TEST(GroupPixels, ReadsOnlyTheGroupsBytesThatLieInTheFile) {
    LoadedArchive game;
    const FileSource file(game.archive());
    // Group 7: 1 x 1, 8 x 2 and 2 x 8 pixels after a 10-byte header each.
    EXPECT_EQ(GroupPixels(file, game.groups, 7).byteCount(), 1u + 10 + 16 + 10 + 16);
    // Taken literally, the span from the first pixel to this image would be about 2 GB. The read
    // has to be limited to what the file holds, so byteCount cannot exceed the file's size.
    game.groups[7].images[2].dataOffset = 0x7FFFFF00;
    const GroupPixels clipped(file, game.groups, 7);
    EXPECT_LE(clipped.byteCount(), file.size());
}

}  // namespace
}  // namespace gf::test
