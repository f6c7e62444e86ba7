// The group edits on the fixture game's IMG.1: groups 1 (2 images), 2 (an alias of 1), 5 (one
// image of 5 x 3) and 7 (3 images); code byte k of group g is g + k but byte 2, the count.
#include <gtest/gtest.h>

#include "edit/ArchiveEdits.h"
#include "edit/ImageEditing.h"
#include "export/Export.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "modding/SaveGame.h"
#include "session/Session.h"

namespace gf {
namespace {

using test::TempDir;

IndexedImage solid(int width, int height, uint8_t index) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), index)};
}

class ImageEditingTest : public ::testing::Test {
protected:
    // Only the folder is set; the edits start empty, so each test begins with the fixture game as
    // written.
    void SetUp() override {
        test::writeGameFolder(dir_);
        game_.folder = test::fixtureFolder(dir_);
    }
    // An outcome carries the complete edits, the earlier ones included, so it replaces them
    // instead of being merged. Until it is taken, game_ does not change.
    void take(const EditOutcome& outcome) { game_.edits = outcome.edits; }
    // The game saved into a new folder and opened again.
    Session saved() {
        // The name is fixed and saving refuses a folder that holds files, so call this once in a
        // test.
        const std::string target = out_.file("saved");
        saveGameFolder(game_.folder.withContents(editedContents(game_.folder, game_.edits)), target);
        return Session::open(GameFolder(target), {});
    }

    TempDir dir_, out_;
    EditedGame game_;
};

// Four edits in a row, each made on the result of the one before; the save at the end must hold
// them all.
TEST_F(ImageEditingTest, ReplaceAddAndRemoveImagesComeBackFromTheSavedGame) {
    take(replaceImage(game_, 1, 5, 0, solid(2, 2, 77)));
    take(addImage(game_, 1, 1, solid(3, 1, 9)));
    take(addGroup(game_, 1, 9, solid(1, 4, 33)));
    take(removeLastImage(game_, 1, 7));
    const Session s = saved();
    const auto image = [&](int g, int k) { return readEpisodeImage(s.game().folder, s.episode(), g, k); };
    EXPECT_EQ(image(5, 0).pixels, std::vector<uint8_t>(4, 77));
    ASSERT_EQ(s.episode().groups[1].images.size(), 3u);
    // The count byte follows the images: group 1 had 2 and got one more, at index 2.
    EXPECT_EQ(s.episode().groups[1].codes[kImageCountCode], 3);
    EXPECT_EQ(image(1, 2).pixels, std::vector<uint8_t>(3, 9));
    EXPECT_EQ(image(1, 0).pixels, image(1, 0).pixels);
    const demo::ImageSpec first = test::fixtureImage(1, 1, 0);
    // Adding an image at the end must leave the group's first image as the fixture wrote it.
    EXPECT_EQ(image(1, 0).pixels, first.pixels);
    ASSERT_EQ(s.episode().groups[9].images.size(), 1u);
    EXPECT_EQ(image(9, 0).height, 4);
    EXPECT_EQ(s.episode().groups[7].images.size(), 2u);
    EXPECT_EQ(s.episode().groups[7].codes[0], 7);  // the other code bytes stay
}

TEST_F(ImageEditingTest, RemovingTheOnlyImageRemovesTheGroup) {
    // Group 5 has a single image, so taking it away leaves nothing to keep, and the outcome's text
    // names the group instead of an image.
    const EditOutcome removed = removeLastImage(game_, 1, 5);
    EXPECT_EQ(removed.text, "Remove Group 5");
    take(removed);
    // An empty slot is reported as a null pointer, so callers must check before they use the
    // group.
    EXPECT_EQ(editedGroup(game_, 1, 5), nullptr);
    const Session s = saved();
    std::vector<int32_t> listed;
    for (const ListItem& item : groupItems(s.episode().groups)) listed.push_back(item.data);
    // Group 5 is gone; group 2 is not listed either, as it only shares the images of group 1.
    EXPECT_EQ(listed, (std::vector<int32_t>{1, 7}));
    // The slot is empty again: a group can be added there.
    take(addGroup(game_, 1, 5, solid(1, 1, 1)));
    EXPECT_EQ(editedGroup(game_, 1, 5)->images.size(), 1u);
}

TEST_F(ImageEditingTest, AnImageAddedWhereTheArchiveHoldsOneKeepsItsValuesAndANewPlaceHasNone) {
    // Image k of group g keeps 100g + k and -(100g + k) beside its pixels.
    take(removeLastImage(game_, 1, 7));
    take(addImage(game_, 1, 7, solid(1, 1, 1)));
    // The first added image fills place 2 again, where the archive has an image; this one goes to
    // place 3, which the archive never had.
    take(addImage(game_, 1, 7, solid(1, 1, 2)));
    const auto group = editedGroup(game_, 1, 7);
    ASSERT_EQ(group->images.size(), 4u);
    EXPECT_EQ(group->images[2].extra1, 702);
    EXPECT_EQ(group->images[2].extra2, -702);
    EXPECT_EQ(group->images[3].extra1, 0);
    EXPECT_EQ(group->images[3].extra2, 0);
    take(addGroup(game_, 1, 9, solid(1, 1, 3)));
    // Slot 9 is empty in the archive, so there are no values to take over.
    EXPECT_EQ(editedGroup(game_, 1, 9)->images[0].extra1, 0);
}

TEST_F(ImageEditingTest, CodeBytesAreSetWholeWithTheImageCountKept) {
    std::array<uint8_t, kCodeBytes> codes = editedGroup(game_, 1, 7)->codes;
    codes[0] = 0xAB;
    // The last of the 90 code bytes, so the text must carry the whole range there and back.
    codes[89] = 0x01;
    const std::array<uint8_t, kCodeBytes> parsed = parseCodeBytes(codesText(codes));
    EXPECT_EQ(parsed, codes);
    // Accepted because byte 2 still holds 3, the number of images in group 7.
    take(setGroupCodes(game_, 1, 7, parsed));
    const Session s = saved();
    EXPECT_EQ(s.episode().groups[7].codes[0], 0xAB);
    EXPECT_EQ(s.episode().groups[7].codes[89], 0x01);
    // A byte that was not changed keeps its fixture value, 7 + 1.
    EXPECT_EQ(s.episode().groups[7].codes[1], 8);
    // The same bytes with a count that differs from the 3 images: the call must refuse them, not
    // correct the byte silently.
    codes[kImageCountCode] = 4;
    EXPECT_EQ(test::errorOf([&] { setGroupCodes(game_, 1, 7, codes); }),
              "error 9: group 7 of IMG.1: code byte 2 is the image count, 3, not 4.");
}

TEST_F(ImageEditingTest, CodeBytesParseAsPrintedOrAsDigits) {
    std::string digits;
    // Ninety pairs without prefix or spaces, 180 digits, with upper and lower case mixed.
    for (int k = 0; k < kCodeBytes; ++k) digits += k % 2 ? "ff" : "0A";
    const std::array<uint8_t, kCodeBytes> codes = parseCodeBytes(digits);
    EXPECT_EQ(codes[0], 0x0A);
    EXPECT_EQ(codes[1], 0xFF);
    // The 0x prefixes and the space do not count as digits, which leaves 4.
    EXPECT_EQ(test::errorOf([] { parseCodeBytes("0x01 0x02"); }),
              "error 9: code bytes: 4 hexadecimal digits, where the 90 code bytes take 180.");
    // The text is also far too short, but the wrong digit is the error reported.
    EXPECT_EQ(test::errorOf([] { parseCodeBytes("0x0G"); }), "error 9: code bytes: \"G\" is no hexadecimal digit.");
}

TEST_F(ImageEditingTest, BadGroupsImagesAndSizesAreRefusedByName) {
    // Each call works on the unedited fixture game, as no outcome is taken. The sizes and numbers
    // lie just past the limits: image 3 of 3, group 512 after 511, a side of 256 after 255.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { replaceImage(game_, 1, 7, 3, solid(1, 1, 0)); },
         "error 9: image 3 of group 7 of IMG.1 is not there (the group holds 3 images, 0 to 2)."},
        {[&] { replaceImage(game_, 1, 9, 0, solid(1, 1, 0)); }, "error 9: group 9 of IMG.1 is an empty slot, it holds no images."},
        {[&] { replaceImage(game_, 1, 2, 0, solid(1, 1, 0)); },
         "error 9: group 2 of IMG.1 shares the images of the group before it; edit that group."},
        {[&] { replaceImage(game_, 1, 512, 0, solid(1, 1, 0)); }, "error 9: group 512 of IMG.1: groups are numbered 1 to 511."},
        {[&] { replaceImage(game_, 1, 5, 0, solid(256, 1, 0)); },
         "error 9: image 0 of group 5 of IMG.1: an image of 256 x 1 pixels; each side of an image of the game is 1 to 255."},
        {[&] { addGroup(game_, 1, 7, solid(1, 1, 0)); }, "error 9: group 7 of IMG.1 is not an empty slot; it holds a group."},
        {[&] { removeLastImage(game_, 1, 9); }, "error 9: group 9 of IMG.1 is an empty slot, it holds no images."},
    };
    // The whole message is compared, so the archive, group and image it names are part of what is
    // checked.
    for (const auto& [call, error] : cases) EXPECT_EQ(test::errorOf(call), error);
}

}  // namespace
}  // namespace gf
