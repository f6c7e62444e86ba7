// The edits laid over a fixture game: read through the session, saved into a new game folder,
// and undone and redone by the history.
#include <gtest/gtest.h>

#include <random>

#include "edit/ArchiveEdits.h"
#include "edit/EditHistory.h"
#include "export/Export.h"
#include "export/ExportAll.h"
#include "picture/BitmapDecoder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/SaveGame.h"
#include "session/Session.h"

namespace gf {
namespace {

using test::TempDir;

// Cells lie row by row, so cell (x, y) has the index y * kMapSide + x; with a side of 64 this is
// 259.
constexpr int kCell = 4 * kMapSide + 3;  // (3, 4)

// One index in every pixel lets a test compare what a reader returns with a plain vector: 2 x 2 of
// 77 must read as four 77s.
IndexedImage solidImage(int width, int height, uint8_t index) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width * height), index);
    return image;
}

class EditedGameTest : public ::testing::Test {
protected:
    // Runs before each test, so every test has a folder and a session of its own. session_ is
    // opened without edits and stays the unedited game to compare with.
    void SetUp() override {
        test::writeGameFolder(game_);
        session_ = Session::open(test::fixtureFolder(game_), {});
    }
    // withEdits hands back another session and leaves session_ as it is, so a test can read both
    // side by side.
    Session edited(const GameEdits& edits) const { return session_.withEdits(edits); }
    // One edit of each kind: a changed map, a raised map count, a changed group, a group in an
    // empty slot and a replaced sound. Maps and groups are keyed by episode first, then by their
    // own number.
    GameEdits sampleEdits() const {
        GameEdits edits;
        // Starting from the cells of map 1 keeps kCell the only difference from the game.
        MapCellTable cells = test::fixtureMaps(1)[1];
        cells[kCell] = 0x2A05;
        edits.maps[{1, 1}] = std::make_shared<const MapCellTable>(cells);
        // The fixture has two maps, so a count of 3 adds map 2. It gets no cell table here, and
        // readers must then give an empty map.
        edits.mapCounts[1] = 3;
        // Taken from the archive first, so that the code bytes and whatever else the group holds
        // stay and only image 0 differs.
        auto group5 = std::make_shared<GroupContent>(groupContentOf(game_.read("IMG.1"), 5, "IMG.1"));
        group5->images[0].image = solidImage(2, 2, 77);
        edits.groups[{1, 5}] = group5;
        // Built from nothing, since the fixture has no group 9. The image count byte is left
        // unset; the readers are expected to derive it from the list of images.
        auto group9 = std::make_shared<GroupContent>();
        group9->images.push_back({solidImage(1, 3, 9), 0, 0});
        group9->codes[0] = 0xAB;
        edits.groups[{1, 9}] = group9;
        edits.sounds[test::kFixtureSoundVoc2] = std::make_shared<const Bytes>(test::fixtureSoundEntry(test::kFixtureSoundVoc));
        return edits;
    }

    // Declared before session_ and so destroyed after it: the folder outlives the session that
    // reads from it.
    TempDir game_;
    Session session_;
};

TEST_F(EditedGameTest, EveryReaderSeesTheEditsAndTheFolderStaysAsItWas) {
    // Read before any edit is laid over the game, to prove at the end that the file on disk did
    // not change.
    const Bytes mapsOnDisk = game_.read("MAP.1");
    const Session now = edited(sampleEdits());
    const GameFolder& folder = now.game().folder;
    EXPECT_EQ(readEpisodeMap(folder, now.episode(), 1)[kCell], 0x2A05);
    EXPECT_EQ(readEpisodeMap(folder, now.episode(), 0), test::fixtureMaps(1)[0]);
    ASSERT_EQ(now.episode().maps.size(), 3u);
    EXPECT_EQ(readEpisodeMap(folder, now.episode(), 2), MapCellTable{});
    const IndexedImage image = readEpisodeImage(folder, now.episode(), 5, 0);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(4, 77));
    ASSERT_EQ(now.episode().groups[9].images.size(), 1u);
    EXPECT_EQ(now.episode().groups[9].codes[0], 0xAB);
    // Nobody set this byte in sampleEdits: the 1 comes from the single image in the group.
    EXPECT_EQ(now.episode().groups[9].codes[kImageCountCode], 1);
    EXPECT_EQ(readEpisodeImage(folder, now.episode(), 9, 0).pixels, std::vector<uint8_t>(3, 9));
    EXPECT_EQ(readSoundEntry(now.game(), test::kFixtureSoundVoc2), test::fixtureSoundEntry(test::kFixtureSoundVoc));
    // The groups nobody edited read as before; the game's own files are untouched.
    EXPECT_EQ(readEpisodeImage(folder, now.episode(), 7, 2).pixels,
              readEpisodeImage(session_.game().folder, session_.episode(), 7, 2).pixels);
    EXPECT_EQ(game_.read("MAP.1"), mapsOnDisk);
    // originalMap looks past the edits: map 1 is edited in this session, yet its cells come back
    // as the archive holds them.
    EXPECT_EQ(now.originalMap(1, 1), test::fixtureMaps(1)[1]);
}

TEST_F(EditedGameTest, ExportAllWritesTheGameAsEdited) {
    const Session now = edited(sampleEdits());
    TempDir images;
    exportAllImages(now.game(), now.episode(), images.path(), {});
    // Group 9 exists only as an edit; group 5's first image is the edited 2 x 2 of index 77.
    const RgbImage added = decodeBitmapFile(images.read(pictureFileName(1, 9, 0)), now.game().palette);
    EXPECT_EQ(added.width(), 1);
    EXPECT_EQ(added.height(), 3);
    const RgbImage replaced = decodeBitmapFile(images.read(pictureFileName(1, 5, 0)), now.game().palette);
    EXPECT_EQ(replaced.width(), 2);
    // Worked out for 77: red 77, green 255 - 77 = 178, blue 539 mod 256 = 27.
    EXPECT_EQ(replaced.pixel(1, 1), rgb(77, 255 - 77, (7 * 77) % 256));  // the fixture palette's colour 77
    TempDir sounds;
    exportAllSounds(now.game(), sounds.path(), {});
    // The file is named after the second voice's slot, but its bytes are those of the first voice,
    // as the edit put them there.
    EXPECT_EQ(sounds.read(soundFileName(test::kFixtureSoundVoc2, SoundKind::Voice)),
              test::fixtureSoundEntry(test::kFixtureSoundVoc));
}

TEST_F(EditedGameTest, SavedFolderReadsAsEditedAndUneditedFilesAreCopiedByteForByte) {
    TempDir out;
    const std::string target = out.file("saved");
    saveGameFolder(edited(sampleEdits()).game().folder, target);
    // Opened from the written files with no edits passed in, so whatever reads as edited below
    // must have been saved.
    const Session saved = Session::open(GameFolder(target), {});
    EXPECT_EQ(readEpisodeMap(saved.game().folder, saved.episode(), 1)[kCell], 0x2A05);
    EXPECT_EQ(saved.episode().maps.size(), 3u);
    EXPECT_EQ(readEpisodeImage(saved.game().folder, saved.episode(), 9, 0).pixels, std::vector<uint8_t>(3, 9));
    // sampleEdits touches neither the palette nor UIF.DAT, so both must match the source exactly.
    for (const char* name : {"GAME.PAL", "UIF.DAT"}) EXPECT_EQ(out.read(std::string("saved/") + name), game_.read(name)) << name;
}

TEST_F(EditedGameTest, SavingRefusesTheOpenFolderAndAFullFolder) {
    // The target here is the very folder the game is read from.
    EXPECT_THROW(saveGameFolder(edited(sampleEdits()).game().folder, game_.path()), RuntimeError);
    TempDir full;
    // A single foreign file is enough for the folder to be refused, and it must survive the
    // refusal.
    full.writeText("keep.txt", "mine");
    EXPECT_THROW(saveGameFolder(edited(sampleEdits()).game().folder, full.path()), RuntimeError);
    EXPECT_EQ(full.readText("keep.txt"), "mine");
}

TEST_F(EditedGameTest, EditsEqualToTheGameLeaveEveryFileByteForByte) {
    // Each entry repeats what the game already holds. The edits are therefore not empty, but the
    // saved archives must still equal the originals down to the last byte, layout included.
    GameEdits same;
    same.maps[{1, 0}] = std::make_shared<const MapCellTable>(test::fixtureMaps(1)[0]);
    same.groups[{1, 7}] = std::make_shared<GroupContent>(groupContentOf(game_.read("IMG.1"), 7, "IMG.1"));
    same.sounds[test::kFixtureSoundMidi] = std::make_shared<const Bytes>(test::fixtureSoundEntry(test::kFixtureSoundMidi));
    same.mapCounts[1] = test::fixtureMapCount(1);
    TempDir out;
    saveGameFolder(edited(same).game().folder, out.file("same"));
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "MAP.1"})
        EXPECT_EQ(out.read(std::string("same/") + name), game_.read(name)) << name;
}

TEST_F(EditedGameTest, HistoryUndoesAndRedoesStepsAndANewStepDropsTheUndone) {
    // The callback gives the history a map's cells without edits, whatever steps have been
    // recorded.
    EditHistory history([&](int32_t e, int32_t m) { return session_.originalMap(e, m); });
    // Records one painted cell as a step and returns whether the history took it. A step is handed
    // over as the complete edits after it, not as the difference.
    auto paint = [&](int cell, uint16_t value) {
        GameEdits next = history.edits();
        // Goes on from the map as last edited, or from the game's cells if it has no edit. Always
        // starting from the game would lose the cells painted by earlier steps.
        const auto now = next.maps.count({1, 0}) ? *next.maps.at({1, 0}) : test::fixtureMaps(1)[0];
        MapCellTable cells = now;
        cells[static_cast<size_t>(cell)] = value;
        next.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        return history.record("Paint " + std::to_string(cell), next);
    };
    const uint16_t was = test::fixtureMaps(1)[0][10];
    EXPECT_TRUE(paint(10, 0x0101));
    EXPECT_TRUE(paint(11, 0x0202));
    EXPECT_FALSE(paint(11, 0x0202));  // nothing changes: no step
    EXPECT_EQ(history.stepCount(), 2u);
    EXPECT_TRUE(history.modified());
    EXPECT_EQ(history.undoText(), "Paint 11");
    history.undo();
    EXPECT_EQ(history.redoText(), "Paint 11");
    EXPECT_EQ((*history.edits().maps.at({1, 0}))[11], test::fixtureMaps(1)[0][11]);
    history.undo();
    EXPECT_TRUE(history.edits().empty());  // back to the game as read
    EXPECT_FALSE(history.modified());
    history.redo();
    EXPECT_EQ((*history.edits().maps.at({1, 0}))[10], 0x0101);
    EXPECT_TRUE(paint(12, 0x0303));  // drops "Paint 11"
    EXPECT_FALSE(history.canRedo());
    // Undoing both steps and redoing one left "Paint 10"; "Paint 12" makes two again.
    EXPECT_EQ(history.stepCount(), 2u);
    // Painting the cell back to the game's value makes the map no edit at all.
    EXPECT_TRUE(paint(10, was));
    EXPECT_TRUE(paint(12, test::fixtureMaps(1)[0][12]));
    EXPECT_TRUE(history.edits().maps.empty());
    history.markSaved();
    EXPECT_FALSE(history.modified());
    history.undo();
    // Modified is measured from the saved step, not from the game as read: the undo brings 0x0303
    // back to cell 12, which differs from what was saved.
    EXPECT_TRUE(history.modified());
}

TEST_F(EditedGameTest, RandomStepsUndoneAllGiveTheGameAndRedoneAllGiveTheEdits) {
    EditHistory history([&](int32_t e, int32_t m) { return session_.originalMap(e, m); });
    // A fixed seed gives the same steps on every run, so a failure can be repeated.
    std::mt19937 random(2027);
    const std::vector<MapCellTable> original = test::fixtureMaps(1);
    // A model kept beside the history: each stroke changes it first, and the redone edits are
    // compared with it at the end.
    std::vector<MapCellTable> expected = original;
    const Bytes image = game_.read("IMG.1");
    GroupContent group7 = groupContentOf(image, 7, "IMG.1");
    for (int step = 0; step < 300; ++step) {
        GameEdits next = history.edits();
        const int kind = static_cast<int>(random() % 4);
        if (kind < 3) {  // a stroke over a few cells of one map
            const int map = static_cast<int>(random() % 2);
            // The limit is drawn again on each pass, so a stroke has 1 to 8 cells, with short ones
            // more likely than long ones.
            for (int n = 0; n < 1 + static_cast<int>(random() % 8); ++n)
                expected[static_cast<size_t>(map)][random() % kMapCellCount] = static_cast<uint16_t>(random() % 4);
            next.maps[{1, map}] = std::make_shared<const MapCellTable>(expected[static_cast<size_t>(map)]);
        } else {
            group7.images[random() % 3].image.pixels[0] = static_cast<uint8_t>(random());
            // make_shared copies group7, so later changes to it cannot reach a step already
            // recorded.
            next.groups[{1, 7}] = std::make_shared<const GroupContent>(group7);
        }
        // The result is ignored on purpose: a stroke may write the values already there, and then
        // no step is made.
        history.record("step", next);
    }
    // A copy taken before the undoing, as the history's own edits change with every step back.
    const GameEdits done = history.edits();
    while (history.canUndo()) history.undo();
    EXPECT_TRUE(history.edits().empty());
    while (history.canRedo()) history.redo();
    for (int map = 0; map < 2; ++map) {
        // A map whose cells equal the game's has no entry in the edits, so a missing entry stands
        // for the original cells.
        const auto it = history.edits().maps.find({1, map});
        const MapCellTable cells = it == history.edits().maps.end() ? original[static_cast<size_t>(map)] : *it->second;
        EXPECT_EQ(cells, expected[static_cast<size_t>(map)]) << map;
    }
    if (done.groups.count({1, 7})) EXPECT_EQ(*history.edits().groups.at({1, 7}), *done.groups.at({1, 7}));
    // Undone to the start and saved, the game comes back byte for byte.
    while (history.canUndo()) history.undo();
    TempDir out;
    saveGameFolder(edited(history.edits()).game().folder, out.file("undone"));
    for (const char* name : {"SND.DAT", "IMG.1", "MAP.1"}) EXPECT_EQ(out.read(std::string("undone/") + name), game_.read(name));
}

TEST_F(EditedGameTest, TenThousandPaintStepsKeepTheirDifferencesSmall) {
    EditHistory history([&](int32_t e, int32_t m) { return session_.originalMap(e, m); });
    MapCellTable cells = test::fixtureMaps(1)[0];
    for (int step = 0; step < 10000; ++step) {
        // Flips one bit of plane 1 in 20 neighbouring cells, starting 37 cells further each step:
        // step 1 takes cells 37 to 56. A flip always changes the cell, so all 10000 steps count.
        for (int n = 0; n < 20; ++n) cells[static_cast<size_t>((step * 37 + n) % kMapCellCount)] ^= 0x0100;
        GameEdits next = history.edits();
        next.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        history.record("Pencil", next);
    }
    EXPECT_EQ(history.stepCount(), 10000u);
    // A whole map is 4096 cells of 2 bytes, 8192 bytes; 10000 of them would take 81,920,000 bytes,
    // above this limit of 67,108,864. Keeping a full table for each step would fail here.
    EXPECT_LT(history.byteCount(), 64u << 20);
}

}  // namespace
}  // namespace gf
