// Tests of the image archive reader: the group directory, duplicates and image decoding.
#include "gamedata/ImageArchive.h"

#include <gtest/gtest.h>

#include <limits>

#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "picture/modAddBMPHeader.h"

namespace gf {
namespace {

using demo::ByteWriter;
using demo::GroupSpec;
using demo::ImageSpec;
using test::FixtureState;
using test::RaisedBy;
using test::TempDir;

constexpr size_t kDirectoryEnd = 48128;  // end of the code table

ImageSpec Image(uint8_t width, uint8_t height, uint8_t first = 1) {
    ImageSpec spec;
    spec.width = width;
    spec.height = height;
    for (size_t i = 0; i < size_t{width} * height; ++i) spec.pixels.push_back(static_cast<uint8_t>(first + i));
    return spec;
}

GroupSpec Group(int number, int aliasOf = 0) {
    GroupSpec g;
    g.number = number;
    g.aliasOf = aliasOf;
    if (aliasOf == 0) g.images = {Image(2, 2)};
    else g.images.resize(1);  // the count of an alias; its records are the other group's
    return g;
}

// Writes a hand-made archive: group offsets and image counts, records placed by the caller.
struct RawArchive {
    ByteWriter w;
    RawArchive() { w.Resize(kDirectoryEnd); }
    RawArchive& GroupAt(int group, int32_t offset, uint8_t count) {
        w.I32(4 * static_cast<size_t>(group), offset).U8(2048 + 90 * static_cast<size_t>(group) + 2, count);
        return *this;
    }
    RawArchive& Record(size_t at, uint8_t width, uint8_t height, const Bytes& pixels = {}) {
        w.U8(at, width).U8(at + 1, height).I32(at + 2, 0).I32(at + 6, 0).Put(at + 10, pixels);
        return *this;
    }
};

class ImageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { Palette = {}; }
    void TearDown() override { Palette = {}; }

    void WriteArchive(const Bytes& bytes) { dir.Write("IMG.1", bytes); }
    std::vector<int32_t> ListedGroups() const { return ItemDataValues(list); }

    TempDir dir;
    GameState state = FixtureState(dir, 1);
    MemoryListBox list;
};

TEST_F(ImageArchiveTest, ListsTheFixtureGroupsAndSelectsTheFirstOnce) {
    test::WriteGameFolder(dir);
    int clicks = 0;
    list.OnClick = [&] {
        ++clicks;
        EXPECT_EQ(list.ListIndex(), 0);
        EXPECT_EQ(state.Groups[7].Images.size(), 3u);  // the directory is complete before the handler runs
    };
    EXPECT_TRUE(LoadImageGroups(state, list));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"Group 1", "Group 5", "Group 7"}));
    EXPECT_EQ(ListedGroups(), (std::vector<int32_t>{1, 5, 7}));
    EXPECT_TRUE(state.Groups[2].Duplicate);
    EXPECT_EQ(state.Groups[2].Offset, state.Groups[1].Offset);
    EXPECT_EQ(state.Groups[2].Images.size(), 2u);  // read all the same, from the shared offset
    EXPECT_EQ(state.Groups[0].Offset, 0);
    EXPECT_TRUE(state.Groups[0].Images.empty());

    const GroupSpec spec7 = test::FixtureGroups(1)[3];
    ASSERT_EQ(spec7.number, 7);
    const ImageGroup& g7 = state.Groups[7];
    EXPECT_EQ(g7.Codes[0], 7);
    EXPECT_EQ(g7.Codes[2], 3);
    EXPECT_EQ(g7.Codes[89], 7 + 89);
    // Records follow each other: header 10 bytes, then Width x Height pixels.
    EXPECT_EQ(g7.Images[0].DataOffset, g7.Offset + 10);
    EXPECT_EQ(g7.Images[1].DataOffset, g7.Offset + 10 + 1 * 1 + 10);
    EXPECT_EQ(g7.Images[2].DataOffset, g7.Offset + 10 + 1 + 10 + 8 * 2 + 10);
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(g7.Images[j].Width, spec7.images[j].width);
        EXPECT_EQ(g7.Images[j].Height, spec7.images[j].height);
        EXPECT_EQ(g7.Images[j].Extra1, spec7.images[j].extra1);
        EXPECT_EQ(g7.Images[j].Extra2, spec7.images[j].extra2);
    }
}

TEST_F(ImageArchiveTest, OnlyAGroupRepeatingTheOffsetDirectlyBeforeItIsADuplicate) {
    struct Case {
        const char* name;
        std::vector<GroupSpec> groups;
        std::vector<int32_t> listed;
        std::vector<int> duplicates;
    };
    const Case cases[] = {
        {"4 and 5 share", {Group(4), Group(5, 4)}, {4}, {5}},
        {"4 and 6 share, 5 apart", {Group(4), Group(5), Group(6, 4)}, {4, 5, 6}, {}},
        {"a run of three", {Group(3), Group(4, 3), Group(5, 3)}, {3}, {4, 5}},
        {"group 1 alone", {Group(1)}, {1}, {}},
        {"group 511", {Group(510), Group(511)}, {510, 511}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteArchive(demo::BuildImageArchive(c.groups));
        GameState fresh = FixtureState(dir, 1);
        EXPECT_TRUE(LoadImageGroups(fresh, list));
        EXPECT_EQ(ListedGroups(), c.listed);
        for (int g = 1; g < kGroupCount; ++g) {
            const bool duplicate = std::find(c.duplicates.begin(), c.duplicates.end(), g) != c.duplicates.end();
            ASSERT_EQ(fresh.Groups[static_cast<size_t>(g)].Duplicate, duplicate) << "group " << g;
        }
    }
}

TEST_F(ImageArchiveTest, ItemTextIsGroupAndTheNumber) {
    WriteArchive(demo::BuildImageArchive({Group(10), Group(123)}));
    LoadImageGroups(state, list);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"Group 10", "Group 123"}));
    EXPECT_EQ(ListedGroups(), (std::vector<int32_t>{10, 123}));
}

TEST_F(ImageArchiveTest, EmptyDirectoryListsNothing) {
    const Bytes files[] = {Bytes(kDirectoryEnd, 0), Bytes(10, 0), Bytes{}};
    for (const Bytes& file : files) {
        WriteArchive(file);
        list.AddItem("left over");
        int clicks = 0;
        list.OnClick = [&] { ++clicks; };
        EXPECT_FALSE(LoadImageGroups(state, list)) << file.size() << " bytes";
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ImageArchiveTest, NonPositiveOffsetsAreAbsentButTheirOffsetAndCodesAreRewritten) {
    // First load: group 3 with two images, group 9 a duplicate of 8.
    WriteArchive(demo::BuildImageArchive({Group(3), Group(8), Group(9, 8)}));
    LoadImageGroups(state, list);
    ASSERT_TRUE(state.Groups[9].Duplicate);
    const int32_t oldOffset8 = state.Groups[8].Offset;

    // Second load: group 3 at offset -1 (count 4), group 8 absent, group 9 with an offset of its own.
    RawArchive raw;
    raw.GroupAt(3, -1, 4).GroupAt(9, static_cast<int32_t>(kDirectoryEnd), 1).Record(kDirectoryEnd, 1, 1, {5});
    raw.w.U8(2048 + 90 * 8 + 10, 0x42);
    WriteArchive(raw.w.Data());
    EXPECT_TRUE(LoadImageGroups(state, list));
    EXPECT_EQ(ListedGroups(), (std::vector<int32_t>{9}));

    EXPECT_EQ(state.Groups[3].Offset, -1);
    EXPECT_EQ(state.Groups[3].Codes[2], 4);
    EXPECT_EQ(state.Groups[3].Images.size(), 1u);  // kept from the first load, not read
    EXPECT_EQ(state.Groups[8].Offset, 0);
    EXPECT_NE(oldOffset8, 0);
    EXPECT_EQ(state.Groups[8].Codes[10], 0x42);
    EXPECT_FALSE(state.Groups[9].Duplicate);
    EXPECT_EQ(state.Groups[9].Images.size(), 1u);
}

TEST_F(ImageArchiveTest, DecodesColumnsIntoRowsTopRowFirst) {
    // A 3 x 2 image whose pixel bytes in the file are 1 2 3 4 5 6: top row 1 3 5, bottom row 2 4 6.
    RawArchive raw;
    raw.GroupAt(1, static_cast<int32_t>(kDirectoryEnd), 1).Record(kDirectoryEnd, 3, 2, {1, 2, 3, 4, 5, 6});
    WriteArchive(raw.w.Data());
    LoadImageGroups(state, list);
    const Bytes bmp = LoadImage(state, 1, 0);
    ASSERT_EQ(bmp.size(), 1078u + 2 * 4);
    // Bitmap rows are stored bottom-up, padded to 4 bytes.
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.end()), (Bytes{2, 4, 6, 0, 1, 3, 5, 0}));
}

TEST_F(ImageArchiveTest, EveryFixtureImageIsItsPixelsWithABitmapHeader) {
    test::WriteGameFolder(dir, test::GameFolderOptions::AllEpisodes());
    for (int episode = 1; episode <= 3; ++episode) {
        GameState s = FixtureState(dir, episode);
        ASSERT_TRUE(LoadImageGroups(s, list));
        for (int group : {1, 2, 5, 7}) {
            for (size_t j = 0; j < s.Groups[static_cast<size_t>(group)].Images.size(); ++j) {
                const ImageSpec spec = test::FixtureImage(episode, group, static_cast<int>(j));
                Bytes expected = spec.pixels;
                AddBMPHeader(spec.width, spec.height, expected);
                ASSERT_EQ(LoadImage(s, group, static_cast<int32_t>(j)), expected)
                    << "episode " << episode << " group " << group << " image " << j;
            }
        }
    }
}

TEST_F(ImageArchiveTest, DecodesTheLargestImage) {
    ImageSpec big;
    big.width = 255;
    big.height = 255;
    for (size_t y = 0; y < 255; ++y)
        for (size_t x = 0; x < 255; ++x) big.pixels.push_back(static_cast<uint8_t>(x * 7 + y * 13));
    GroupSpec g;
    g.number = 1;
    g.images = {Image(1, 1), big};
    WriteArchive(demo::BuildImageArchive({g}));
    LoadImageGroups(state, list);
    const Bytes bmp = LoadImage(state, 1, 1);
    ASSERT_EQ(bmp.size(), 66358u);
    for (size_t y = 0; y < 255; y += 50)
        for (size_t x = 0; x < 255; x += 17)
            ASSERT_EQ(bmp[1078 + (254 - y) * 256 + x], big.pixels[255 * y + x]) << x << "," << y;
}

TEST_F(ImageArchiveTest, ImageCountZeroAtAPositiveOffsetFailsAfterTheGroupsBeforeIt) {
    RawArchive raw;
    raw.GroupAt(2, static_cast<int32_t>(kDirectoryEnd), 1).Record(kDirectoryEnd, 1, 1, {9});
    raw.GroupAt(6, static_cast<int32_t>(kDirectoryEnd), 0);
    WriteArchive(raw.w.Data());
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    const auto error = RaisedBy([&] { LoadImageGroups(state, list); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), ErrSubscriptOutOfRange);
    EXPECT_NE(error->Description().find(dir.File("IMG.1")), std::string::npos) << error->Description();
    EXPECT_NE(error->Description().find("group 6"), std::string::npos) << error->Description();
    EXPECT_NE(error->Description().find("count of 0"), std::string::npos) << error->Description();
    EXPECT_EQ(ListedGroups(), (std::vector<int32_t>{2}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ImageArchiveTest, PixelsPastTheEndRaise62AndAreNeverInvented) {
    RawArchive raw;
    // Group 4: a whole 2 x 2 image, then a 3 x 3 image cut short after 5 of its 9 pixels.
    const size_t at = kDirectoryEnd;
    raw.GroupAt(4, static_cast<int32_t>(at), 2).Record(at, 2, 2, {1, 2, 3, 4}).Record(at + 14, 3, 3, {1, 2, 3, 4, 5});
    WriteArchive(raw.w.Data());
    ASSERT_TRUE(LoadImageGroups(state, list));  // the directory is still listed
    EXPECT_EQ(LoadImage(state, 4, 0).size(), 1078u + 2 * 4);
    const auto error = RaisedBy([&] { LoadImage(state, 4, 1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), ErrInputPastEndOfFile);
    for (const std::string& part : {dir.File("IMG.1"), std::string("group 4"), std::string("image 1")})
        EXPECT_NE(error->Description().find(part), std::string::npos) << error->Description();
}

TEST_F(ImageArchiveTest, RecordsPastTheEndReadAsEmptyImagesThatCannotBeShown) {
    // Group 1 holds 255 images from an offset far behind the end of the file: every header
    // reads as zeros, the directory is listed, and each image is refused with its size.
    RawArchive raw;
    raw.GroupAt(1, 1000000, 255);
    WriteArchive(raw.w.Data());
    ASSERT_TRUE(LoadImageGroups(state, list));
    ASSERT_EQ(state.Groups[1].Images.size(), 255u);
    EXPECT_EQ(state.Groups[1].Images[254].DataOffset, 1000000 + 255 * 10);
    const auto error = RaisedBy([&] { LoadImage(state, 1, 254); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), ErrSubscriptOutOfRange);
    EXPECT_NE(error->Description().find("image 254 is 0 x 0"), std::string::npos) << error->Description();
}

TEST_F(ImageArchiveTest, ZeroWidthOrHeightIsASubscriptError) {
    RawArchive raw;
    const size_t at = kDirectoryEnd;
    raw.GroupAt(1, static_cast<int32_t>(at), 2).Record(at, 0, 5).Record(at + 10, 5, 0);
    WriteArchive(raw.w.Data());
    LoadImageGroups(state, list);
    for (int32_t image : {0, 1}) {
        const auto error = RaisedBy([&] { LoadImage(state, 1, image); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number(), ErrSubscriptOutOfRange);
        EXPECT_NE(error->Description().find("image " + std::to_string(image)), std::string::npos);
    }
}

TEST_F(ImageArchiveTest, RecordOffsetsBeyondWhatAnOffsetHoldsAreRefused) {
    RawArchive raw;
    raw.GroupAt(1, std::numeric_limits<int32_t>::max() - 5, 1);
    WriteArchive(raw.w.Data());
    const auto error = RaisedBy([&] { LoadImageGroups(state, list); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), ErrSubscriptOutOfRange);
    EXPECT_NE(error->Description().find("group 1, image 0"), std::string::npos) << error->Description();
}

TEST_F(ImageArchiveTest, BadGroupOrImageNumbersAreSubscriptErrors) {
    test::WriteGameFolder(dir);
    LoadImageGroups(state, list);
    const std::pair<int32_t, int32_t> cases[] = {
        {-1, 0}, {512, 0}, {std::numeric_limits<int32_t>::min(), 0}, {0, 0}, {3, 0},  // 0 and 3 never loaded
        {1, -1}, {1, 2}, {7, 3}, {7, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& [group, image] : cases) {
        const auto error = RaisedBy([&, group = group, image = image] { LoadImage(state, group, image); });
        ASSERT_TRUE(error.has_value()) << group << "/" << image;
        EXPECT_EQ(error->Number(), ErrSubscriptOutOfRange) << group << "/" << image;
    }
}

}  // namespace
}  // namespace gf
