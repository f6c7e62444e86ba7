// Writing the image archive: records as the archive stores them, groups put back in place or
// behind everything, and the directory pointed at them.
#include <gtest/gtest.h>

#include "fixtures/GameFixture.h"
#include "gamedata/ImageArchive.h"

namespace gf {
namespace {

const GroupLayout& groupOf(const std::vector<GroupLayout>& groups, int32_t number) {
    for (const GroupLayout& g : groups)
        if (g.number == number) return g;
    static const GroupLayout none;
    ADD_FAILURE() << "group " << number << " is not listed";
    return none;
}

IndexedImage solid(int width, int height, uint8_t index) {
    return {width, height, Bytes(static_cast<size_t>(width) * static_cast<size_t>(height), index)};
}

TEST(ImageArchiveWrite, ARecordIsStoredColumnByColumnBehindItsHeader) {
    Bytes records;
    appendImageRecord(records, {{3, 2, {1, 3, 5, 2, 4, 6}}, 0x01020304, -1});
    EXPECT_EQ(records, (Bytes{3, 2, 4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6}));
}

TEST(ImageArchiveWrite, UneditedGroupsGoBackInTheirPlaceByteForByte) {
    const Bytes archive = demo::buildImageArchive(test::fixtureGroups(1));
    const std::vector<GroupLayout> groups = readGroupLayout(archive, "IMG.1");
    for (const GroupLayout& g : groups) {
        std::vector<ImageRecordContent> records;
        for (const ImageEntry& e : g.images) records.push_back({imageOfRecord(archive, e, "IMG.1"), e.extra1, e.extra2});
        Bytes written = archive;
        int64_t freeAt = imageArchiveFreeSpace(archive);
        placeGroup(written, g, groups, buildImageRecords(records, "IMG.1"), freeAt, "IMG.1");
        EXPECT_EQ(written, archive) << g.number;
    }
}

TEST(ImageArchiveWrite, AGrownGroupMovesBehindEverythingWithItsAliases) {
    const Bytes archive = demo::buildImageArchive(test::fixtureGroups(1));  // ends at 48258
    const std::vector<GroupLayout> groups = readGroupLayout(archive, "IMG.1");
    Bytes written = archive;
    int64_t freeAt = imageArchiveFreeSpace(archive);
    EXPECT_EQ(freeAt, 48258);
    // Group 1 holds two images; the first grows to 6 x 6.
    placeGroup(written, groupOf(groups, 1), groups,
               buildImageRecords({{solid(6, 6, 9), 1, 2}, {solid(4, 4, 8), 3, 4}}, "IMG.1"), freeAt, "IMG.1");
    EXPECT_EQ(freeAt, 48258 + 10 + 36 + 10 + 16);
    const std::vector<GroupLayout> after = readGroupLayout(written, "IMG.1");
    EXPECT_EQ(groupOf(after, 1).offset, 48258);
    EXPECT_EQ(groupOf(after, 1).aliases, std::vector<int32_t>{2});
    ASSERT_TRUE(groupOf(after, 1).readable) << verdictText(groupOf(after, 1).verdict);
    EXPECT_EQ(imageOfRecord(written, groupOf(after, 1).images[0], "IMG.1").pixels, Bytes(36, 9));
    EXPECT_EQ(groupOf(after, 1).images[1].extra2, 4);
    // The bytes before are as they were but for the two offsets.
    EXPECT_TRUE(std::equal(archive.begin() + 12, archive.end(), written.begin() + 12));
}

TEST(ImageArchiveWrite, AMovedGroupNeverLandsOnTheOffsetOfAnEmptyGroupBeforeIt) {
    // Group 4, of no images, points at the very end of the file: a group moved there would become
    // its alias and drop out of the list.
    Bytes archive = demo::buildImageArchive(test::fixtureGroups(1));
    const int32_t end = static_cast<int32_t>(archive.size());
    writeGroupOffset(archive, 4, end);
    const std::vector<GroupLayout> groups = readGroupLayout(archive, "IMG.1");
    int64_t freeAt = imageArchiveFreeSpace(archive);
    EXPECT_GT(freeAt, end);
    placeGroup(archive, groupOf(groups, 5), groups, buildImageRecords({{solid(7, 7, 3), 0, 0}}, "IMG.1"), freeAt, "IMG.1");
    const std::vector<GroupLayout> after = readGroupLayout(archive, "IMG.1");
    ASSERT_TRUE(groupOf(after, 5).readable);
    EXPECT_EQ(imageOfRecord(archive, groupOf(after, 5).images[0], "IMG.1").pixels, Bytes(49, 3));
}

TEST(ImageArchiveWrite, ASideOutsideOneTo255IsError9NamingTheFile) {
    for (const IndexedImage& image : {solid(0, 3, 1), solid(256, 1, 1), solid(4, 0, 1)}) {
        try {
            buildImageRecords({{image, 0, 0}}, "edit.png");
            ADD_FAILURE() << image.width << " x " << image.height;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(errorNumber(e), 9);
            EXPECT_EQ(e.description().rfind("edit.png: ", 0), 0u) << e.description();
        }
    }
}

}  // namespace
}  // namespace gf
