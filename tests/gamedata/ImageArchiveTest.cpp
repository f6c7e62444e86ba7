// Tests of the image archive reader: the group directory, duplicates and image decoding.
#include "gamedata/ImageArchive.h"

#include <gtest/gtest.h>

#include <limits>

#include "fixtures/GameFixture.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "fixtures/ListItemPrinter.h"
#include "fixtures/RaisedError.h"
#include "gamedata/PaletteFiles.h"
#include "picture/BitmapFile.h"

namespace gf {
namespace {

using demo::ByteWriter;
using demo::GroupSpec;
using demo::ImageSpec;
using test::fixtureFolder;
using test::raisedBy;
using test::TempDir;

// The directory is 512 offsets of 4 bytes, then 512 code blocks of 90 bytes: 2048 + 46080 = 48128.
// Hand-made archives put their first record here.
constexpr size_t kDirectoryEnd = 48128;  // end of the code table

// An image whose pixels count up from first, top row first: 2 x 2 gives 1 2 3 4. The values wrap
// after 255, so larger images repeat them.
ImageSpec image(uint8_t width, uint8_t height, uint8_t first = 1) {
    ImageSpec spec;
    spec.width = width;
    spec.height = height;
    for (size_t i = 0; i < size_t{width} * height; ++i) spec.pixels.push_back(static_cast<uint8_t>(first + i));
    return spec;
}

// A group with one 2 x 2 image or, when aliasOf is not 0, a group that takes the offset of the
// group named there. As 0 means no alias, group 0 cannot be named as the target.
GroupSpec group(int number, int aliasOf = 0) {
    GroupSpec g;
    g.number = number;
    g.aliasOf = aliasOf;
    if (aliasOf == 0) g.images = {image(2, 2)};
    else g.images.resize(1);  // the count of an alias; its records are the other group's
    return g;
}

// Writes a hand-made archive: group offsets and image counts, records placed by the caller.
struct RawArchive {
    ByteWriter w;
    // Starts as a directory of zeros, so groups that are not placed have offset 0 and count as
    // absent.
    RawArchive() { w.resize(kDirectoryEnd); }
    // Fills in the two values the reader needs from a group's entry. For group 3 the offset goes
    // to byte 12 and the image count to byte 2048 + 270 + 2 = 2320, the third byte of its code
    // block. No record is written: the offset may deliberately point at nothing.
    RawArchive& groupAt(int group, int32_t offset, uint8_t count) {
        w.i32(4 * static_cast<size_t>(group), offset).u8(2048 + 90 * static_cast<size_t>(group) + 2, count);
        return *this;
    }
    // Writes a 10-byte header and the pixels behind it, in file order, which is column by column.
    // It does not touch the directory, so the position has to match an offset given to groupAt or
    // follow on from the record before it. Passing fewer pixels than width x height makes a cut
    // image.
    RawArchive& record(size_t at, uint8_t width, uint8_t height, const Bytes& pixels = {}) {
        w.u8(at, width).u8(at + 1, height).i32(at + 2, 0).i32(at + 6, 0).put(at + 10, pixels);
        return *this;
    }
};

// The group numbers of a list, in order.
std::vector<int32_t> groupNumbers(const ListItems& groups) {
    std::vector<int32_t> numbers;
    for (const ListItem& item : groups) numbers.push_back(item.data);
    return numbers;
}

// Whether an image holds exactly these pixels, top row first.
void expectImage(const IndexedImage& image, int width, int height, const Bytes& pixels) {
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels, pixels);
}

// Keeps one archive, IMG.1 in a folder of its own, and the directory last read from it. Call
// writeArchive, or writeGameFolder, before load, and load before read, because read looks images
// up in the stored directory. A second load replaces that directory.
class ImageArchiveTest : public ::testing::Test {
protected:
    void writeArchive(const Bytes& bytes) { dir.write("IMG.1", bytes); }
    // Reads the directory of IMG.1 into groups; the groups to list.
    ListItems load() {
        // If loadImageDirectory raises an error, the assignment does not happen and groups keeps
        // its earlier content.
        groups = loadImageDirectory(fixtureFolder(dir), 1);
        return groupItems(groups);
    }
    // Wraps a copy of the stored directory in an episode and reads through the public call, which
    // finds IMG.1 again by episode number.
    IndexedImage read(int32_t group, int32_t image) const {
        Episode episode;
        episode.number = 1;
        episode.groups = groups;
        return readEpisodeImage(fixtureFolder(dir), episode, group, image);
    }

    TempDir dir;
    ImageDirectory groups{};
    Palette palette{};  // all black: no palette is read
};

TEST_F(ImageArchiveTest, ListsTheFixtureGroupsInOrderWithTheirNumbers) {
    test::writeGameFolder(dir);
    EXPECT_EQ(load(), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
    // Group 2 repeats the offset of group 1. It is therefore left out of the list but keeps its
    // place in the table, with its images.
    EXPECT_TRUE(groups[2].duplicate);
    EXPECT_EQ(groups[2].offset, groups[1].offset);
    EXPECT_EQ(groups[2].images.size(), 2u);  // read all the same, from the shared offset
    EXPECT_EQ(groups[0].offset, 0);
    EXPECT_TRUE(groups[0].images.empty());

    const GroupSpec spec7 = test::fixtureGroups(1)[3];
    ASSERT_EQ(spec7.number, 7);
    const ImageGroup& g7 = groups[7];
    // The first and last bytes show that the whole 90-byte block came from the right place. Byte 2
    // is the image count, 3 for this group, and not part of the counting pattern.
    EXPECT_EQ(g7.codes[0], 7);
    EXPECT_EQ(g7.codes[2], 3);
    EXPECT_EQ(g7.codes[89], 7 + 89);
    // Records follow each other: header 10 bytes, then width x height pixels.
    EXPECT_EQ(g7.images[0].dataOffset, g7.offset + 10);
    // With images of 1 x 1 and 8 x 2 before it, each start moves on by the pixels and one more
    // header: image 1 begins at offset + 21 and image 2 at offset + 47.
    EXPECT_EQ(g7.images[1].dataOffset, g7.offset + 10 + 1 * 1 + 10);
    EXPECT_EQ(g7.images[2].dataOffset, g7.offset + 10 + 1 + 10 + 8 * 2 + 10);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(g7.images[j].width, spec7.images[j].width);
        EXPECT_EQ(g7.images[j].height, spec7.images[j].height);
        EXPECT_EQ(g7.images[j].extra1, spec7.images[j].extra1);
        EXPECT_EQ(g7.images[j].extra2, spec7.images[j].extra2);
    }
}

TEST_F(ImageArchiveTest, OnlyAGroupRepeatingTheOffsetDirectlyBeforeItIsADuplicate) {
    struct Case {
        const char* name;
        std::vector<GroupSpec> groups;
        std::vector<int32_t> listed;
        std::vector<int> duplicates;
    };
    // An offset is compared with the entry directly before it. Group 6 repeating group 4 is thus
    // listed when group 5 lies between with another offset, while in a run of three, group 5
    // matches group 4, itself a duplicate. Groups 1 and 511 are the two ends of the table.
    const Case cases[] = {
        {"4 and 5 share", {group(4), group(5, 4)}, {4}, {5}},
        {"4 and 6 share, 5 apart", {group(4), group(5), group(6, 4)}, {4, 5, 6}, {}},
        {"a run of three", {group(3), group(4, 3), group(5, 3)}, {3}, {4, 5}},
        {"group 1 alone", {group(1)}, {1}, {}},
        {"group 511", {group(510), group(511)}, {510, 511}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeArchive(demo::buildImageArchive(c.groups));
        EXPECT_EQ(groupNumbers(load()), c.listed);
        // Goes through the whole table, not just the groups of the case: neighbouring absent
        // groups repeat the offset 0 and must not be marked as duplicates for it.
        for (int g = 1; g < kGroupCount; ++g) {
            const bool duplicate = std::find(c.duplicates.begin(), c.duplicates.end(), g) != c.duplicates.end();
            ASSERT_EQ(groups[static_cast<size_t>(g)].duplicate, duplicate) << "group " << g;
        }
    }
}

TEST_F(ImageArchiveTest, ItemTextIsGroupAndTheNumber) {
    writeArchive(demo::buildImageArchive({group(10), group(123)}));
    EXPECT_EQ(load(), (ListItems{{"Group 10", 10}, {"Group 123", 123}}));
}

TEST_F(ImageArchiveTest, EmptyDirectoryListsNothing) {
    // A full directory of zeros, a file cut inside the offset table and an empty file. Offsets
    // past the end count as 0, so a short file gives absent groups and no error.
    const Bytes files[] = {Bytes(kDirectoryEnd, 0), Bytes(10, 0), Bytes{}};
    for (const Bytes& file : files) {
        writeArchive(file);
        EXPECT_TRUE(load().empty()) << file.size() << " bytes";
    }
}

TEST_F(ImageArchiveTest, NonPositiveOffsetsAreAbsentWithTheirOffsetAndCodes) {
    // First load: group 3 with two images, group 9 a duplicate of 8.
    writeArchive(demo::buildImageArchive({group(3), group(8), group(9, 8)}));
    // Fills the stored directory first, so that anything carried over into the second load would
    // show in the checks below.
    load();
    ASSERT_TRUE(groups[9].duplicate);
    const int32_t oldOffset8 = groups[8].offset;

    // Second load: group 3 at offset -1 (count 4), group 8 absent, group 9 with an offset of its own.
    RawArchive raw;
    // Group 3 states four images at a negative offset, which must not be followed. Group 9 gets a
    // 1 x 1 record directly behind the directory.
    raw.groupAt(3, -1, 4).groupAt(9, static_cast<int32_t>(kDirectoryEnd), 1).record(kDirectoryEnd, 1, 1, {5});
    // Code byte 10 of group 8, whose offset stays 0: an absent group still has its codes read.
    raw.w.u8(2048 + 90 * 8 + 10, 0x42);
    writeArchive(raw.w.data());
    EXPECT_EQ(groupNumbers(load()), (std::vector<int32_t>{9}));

    EXPECT_EQ(groups[3].offset, -1);
    EXPECT_EQ(groups[3].codes[2], 4);
    EXPECT_TRUE(groups[3].images.empty());  // an absent group's records are not read
    EXPECT_EQ(groups[8].offset, 0);
    // Shows that group 8 really had an offset in the first archive, so the 0 above comes from the
    // second load.
    EXPECT_NE(oldOffset8, 0);
    EXPECT_EQ(groups[8].codes[10], 0x42);
    // The entry before group 9 now holds 0, so its offset repeats nothing and the mark from the
    // first load has to be gone.
    EXPECT_FALSE(groups[9].duplicate);
    EXPECT_EQ(groups[9].images.size(), 1u);
}

TEST_F(ImageArchiveTest, DecodesColumnsIntoRowsTopRowFirst) {
    // A 3 x 2 image whose pixel bytes in the file are 1 2 3 4 5 6: top row 1 3 5, bottom row 2 4 6.
    RawArchive raw;
    raw.groupAt(1, static_cast<int32_t>(kDirectoryEnd), 1).record(kDirectoryEnd, 3, 2, {1, 2, 3, 4, 5, 6});
    writeArchive(raw.w.data());
    load();
    const IndexedImage image = read(1, 0);
    // The pixel at column x and row y is byte x * height + y of the file's pixels. Column 1 of the
    // top row is byte 1 * 2 + 0 = 2, which holds 3.
    expectImage(image, 3, 2, {1, 3, 5, 2, 4, 6});
    const Bytes bmp = bitmapFile(image, palette);
    // 1078 bytes come before the pixels: 54 of headers and 256 colours of 4 bytes. Each row of 3
    // pixels takes 4 bytes.
    ASSERT_EQ(bmp.size(), 1078u + 2 * 4);
    // Bitmap rows are stored bottom-up, padded to 4 bytes.
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.end()), (Bytes{2, 4, 6, 0, 1, 3, 5, 0}));
}

TEST_F(ImageArchiveTest, EveryFixtureImageIsItsPixelsAndItsBitmapFileTheirsWithAHeader) {
    // Episodes 2 and 3 are loaded as well, so their archives have to be in the folder.
    test::writeGameFolder(dir, test::GameFolderOptions::allEpisodes());
    for (int episode = 1; episode <= 3; ++episode) {
        const GameFolder folder = fixtureFolder(dir);
        const Palette colours = loadPalette(folder);
        const Episode s = loadEpisode(folder, episode);
        ASSERT_FALSE(groupItems(s.groups).empty());
        // Includes group 2, which is not listed: a duplicate's images can still be read by number.
        for (int group : {1, 2, 5, 7}) {
            for (size_t j = 0; j < s.groups[static_cast<size_t>(group)].images.size(); ++j) {
                SCOPED_TRACE("episode " + std::to_string(episode) + " group " + std::to_string(group) +
                             " image " + std::to_string(j));
                const ImageSpec spec = test::fixtureImage(episode, group, static_cast<int>(j));
                const IndexedImage image = readEpisodeImage(folder, s, group, static_cast<int32_t>(j));
                expectImage(image, spec.width, spec.height, spec.pixels);
                Bytes expected = spec.pixels;
                // Works in place: expected goes in as bare pixels, top row first, and comes out as
                // the complete bitmap file that bitmapFile has to match.
                wrapInBitmapFile(spec.width, spec.height, expected, colours);
                ASSERT_EQ(bitmapFile(image, colours), expected);
            }
        }
    }
}

TEST_F(ImageArchiveTest, DecodesTheLargestImage) {
    ImageSpec big;
    big.width = 255;
    big.height = 255;
    // Steps of 7 along a row and 13 down a column make the two directions differ, so swapped axes
    // show: the pixel right of the corner is 7, the one below it 13.
    for (size_t y = 0; y < 255; ++y)
        for (size_t x = 0; x < 255; ++x) big.pixels.push_back(static_cast<uint8_t>(x * 7 + y * 13));
    GroupSpec g;
    g.number = 1;
    // The 1 x 1 image in front makes the large one start inside the group, its pixels at offset +
    // 10 + 1 + 10 = offset + 21.
    g.images = {image(1, 1), big};
    writeArchive(demo::buildImageArchive({g}));
    load();
    const IndexedImage image = read(1, 1);
    expectImage(image, 255, 255, big.pixels);
    const Bytes bmp = bitmapFile(image, palette);
    // 1078 bytes, then 255 rows of 255 pixels, each padded to 256: 1078 + 65280 = 66358.
    ASSERT_EQ(bmp.size(), 66358u);
    // Samples of the pixels against the bottom-up file: row y lies at row 254 - y, so the top row
    // is the last one stored.
    for (size_t y = 0; y < 255; y += 50)
        for (size_t x = 0; x < 255; x += 17)
            ASSERT_EQ(bmp[1078 + (254 - y) * 256 + x], big.pixels[255 * y + x]) << x << "," << y;
}

TEST_F(ImageArchiveTest, ImageCountZeroAtAPositiveOffsetFailsAfterTheGroupsBeforeIt) {
    RawArchive raw;
    // Group 2 is whole and comes before the fault, so the reader has dealt with it by the time it
    // fails at group 6.
    raw.groupAt(2, static_cast<int32_t>(kDirectoryEnd), 1).record(kDirectoryEnd, 1, 1, {9});
    // A positive offset says that the group is present, and a present group must have an image. It
    // repeats the offset of group 2, but as group 5 between them holds 0, it is not a duplicate.
    raw.groupAt(6, static_cast<int32_t>(kDirectoryEnd), 0);
    raw.groupAt(8, static_cast<int32_t>(kDirectoryEnd), 1);
    writeArchive(raw.w.data());
    const auto error = raisedBy([&] { load(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    EXPECT_NE(error->description().find(dir.file("IMG.1")), std::string::npos) << error->description();
    EXPECT_NE(error->description().find("group 6"), std::string::npos) << error->description();
    EXPECT_NE(error->description().find("count of 0"), std::string::npos) << error->description();
    // A directory that fails gives nothing: what was read before stays as it was.
    EXPECT_EQ(groups[2].offset, 0);
}

TEST_F(ImageArchiveTest, PixelsPastTheEndRaise62AndAreNeverInvented) {
    RawArchive raw;
    // Group 4: a whole 2 x 2 image, then a 3 x 3 image cut short after 5 of its 9 pixels.
    const size_t at = kDirectoryEnd;
    // The first record takes 10 + 4 bytes, so the second begins at + 14. Its header is complete
    // and the file ends after its fifth pixel.
    raw.groupAt(4, static_cast<int32_t>(at), 2).record(at, 2, 2, {1, 2, 3, 4}).record(at + 14, 3, 3, {1, 2, 3, 4, 5});
    writeArchive(raw.w.data());
    EXPECT_EQ(load(), (ListItems{{"Group 4", 4}}));  // the directory is still listed
    expectImage(read(4, 0), 2, 2, {1, 3, 2, 4});
    const auto error = raisedBy([&] { read(4, 1); });
    ASSERT_TRUE(error.has_value());
    // The number 62 is for pixels that run past the end; a header that lies past the end gives 9,
    // as the next test shows.
    EXPECT_EQ(errorNumber(*error), 62);
    for (const std::string& part : {dir.file("IMG.1"), std::string("group 4"), std::string("image 1")})
        EXPECT_NE(error->description().find(part), std::string::npos) << error->description();
}

TEST_F(ImageArchiveTest, RecordsPastTheEndReadAsEmptyImagesThatCannotBeShown) {
    // Group 1 holds 255 images from an offset far behind the end of the file: every header
    // reads as zeros, the directory is listed, and each image is refused as lying past the end.
    RawArchive raw;
    // No record is written, so the file ends with its directory at byte 48128, well before this
    // offset.
    raw.groupAt(1, 1000000, 255);
    writeArchive(raw.w.data());
    EXPECT_EQ(load(), (ListItems{{"Group 1", 1}}));
    ASSERT_EQ(groups[1].images.size(), 255u);
    // A header read as zeros has no pixels, so each record moves on by 10 bytes. The header of
    // image 254 would be at 1002540 and its pixels at 1002550.
    EXPECT_EQ(groups[1].images[254].dataOffset, 1000000 + 255 * 10);
    const auto error = raisedBy([&] { read(1, 254); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    EXPECT_EQ(error->description(), dir.file("IMG.1") + " ends at byte 48128, before the header of group 1, image 254 (at byte " +
                                        std::to_string(1000000 + 254 * 10) + ").");
}

TEST_F(ImageArchiveTest, ZeroWidthOrHeightIsASubscriptError) {
    RawArchive raw;
    const size_t at = kDirectoryEnd;
    // An image of no pixels is a header alone, so the second record follows after 10 bytes. Both
    // headers lie inside the file, so the refusal comes from the size itself.
    raw.groupAt(1, static_cast<int32_t>(at), 2).record(at, 0, 5).record(at + 10, 5, 0);
    writeArchive(raw.w.data());
    load();
    for (int32_t image : {0, 1}) {
        const auto error = raisedBy([&] { read(1, image); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(errorNumber(*error), 9);
        EXPECT_NE(error->description().find("image " + std::to_string(image)), std::string::npos);
    }
}

TEST_F(ImageArchiveTest, RecordOffsetsBeyondWhatAnOffsetHoldsAreRefused) {
    RawArchive raw;
    // The pixels would begin 10 bytes further on, 5 more than an int32_t can hold. Unlike an
    // offset merely past the end of the file, this already fails in load.
    raw.groupAt(1, std::numeric_limits<int32_t>::max() - 5, 1);
    writeArchive(raw.w.data());
    const auto error = raisedBy([&] { load(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 9);
    EXPECT_NE(error->description().find("group 1, image 0"), std::string::npos) << error->description();
}

TEST_F(ImageArchiveTest, BadGroupOrImageNumbersAreSubscriptErrors) {
    test::writeGameFolder(dir);
    load();
    // Groups outside the table, groups inside it that have no images, and image numbers on both
    // sides of a group's range: group 1 has two images and group 7 three, so 2 and 3 are the first
    // numbers too high.
    const std::pair<int32_t, int32_t> cases[] = {
        {-1, 0}, {512, 0}, {std::numeric_limits<int32_t>::min(), 0}, {0, 0}, {3, 0},  // 0 and 3 never loaded
        {1, -1}, {1, 2}, {7, 3}, {7, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& [group, image] : cases) {
        // The bindings are copied into captures of their own because C++17 does not let a lambda
        // capture a structured binding directly.
        const auto error = raisedBy([&, group = group, image = image] { read(group, image); });
        ASSERT_TRUE(error.has_value()) << group << "/" << image;
        EXPECT_EQ(errorNumber(*error), 9) << group << "/" << image;
    }
}

}  // namespace
}  // namespace gf
