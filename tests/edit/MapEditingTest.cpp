// The map tools on the fixture game's MAP.1, whose cell (x, y) of map m holds (x + 2y + m + 1)
// mod 8 on plane 0 and m + 1 on plane 1 on the diagonal x == y, 0 elsewhere.
#include <gtest/gtest.h>

#include "edit/EditHistory.h"
#include "edit/MapEditing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::TempDir;

constexpr int at(int x, int y) { return y * kMapSide + x; }

class MapEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeGameFolder(dir_);
        game_.folder = test::fixtureFolder(dir_);
    }
    MapCellTable cells(int map) const { return editedMap(game_, 1, map); }
    // The game after an outcome.
    void take(const EditOutcome& outcome) { game_.edits = outcome.edits; }

    TempDir dir_;
    EditedGame game_;
};

TEST_F(MapEditingTest, SetCellsPaintsOnePlaneAndLeavesTheOther) {
    // (3, 4) of map 0: plane 0 (3 + 8 + 1) mod 8 = 4, plane 1 0.
    EXPECT_EQ(cells(0)[at(3, 4)], 0x0004);
    EditOutcome painted = setCells(game_, {1, 0}, EditPlanes::One, {at(3, 4), at(5, 5)}, 0x2A);
    EXPECT_EQ(painted.count, 2);
    EXPECT_EQ(painted.text, "Paint 2 cells");
    take(painted);
    EXPECT_EQ(cells(0)[at(3, 4)], 0x2A04);
    EXPECT_EQ(cells(0)[at(5, 5)], 0x2A00);  // plane 0 (5 + 10 + 1) mod 8 = 0
    // Painting what is there changes nothing and adds no edit of another map.
    const EditOutcome same = setCells(game_, {1, 1}, EditPlanes::Zero, {at(0, 0)}, 2);  // (0 + 0 + 2) mod 8
    EXPECT_EQ(same.count, 0);
    EXPECT_EQ(same.edits.maps.count({1, 1}), 0u);
    // Both planes: the whole cell.
    take(setCells(game_, {1, 1}, EditPlanes::Both, {at(63, 63)}, 0x1234));
    EXPECT_EQ(cells(1)[at(63, 63)], 0x1234);
}

TEST_F(MapEditingTest, FillRectangleTakesCornersInEitherOrderAndCountsTheCellsChanged) {
    // x 0..2, y 3..5 on plane 0 hold 7 0 1 / 1 2 3 / 3 4 5: only (0, 3) holds 7 already.
    const EditOutcome filled = fillRectangle(game_, {1, 0}, EditPlanes::Zero, 2, 5, 0, 3, 7);
    EXPECT_EQ(filled.count, 8);
    EXPECT_EQ(filled.text, "Fill 8 cells");
    take(filled);
    for (int y = 3; y <= 5; ++y)
        for (int x = 0; x <= 2; ++x) EXPECT_EQ(cells(0)[at(x, y)], 0x0007) << x << "," << y;
    EXPECT_EQ(cells(0)[at(3, 3)], 0x0102);  // outside: as before, on the diagonal, (3 + 6 + 1) mod 8
    EXPECT_EQ(cells(0)[at(0, 6)], 0x0005);
}

TEST_F(MapEditingTest, FloodFillFollowsTheFourNeighboursOfTheSameCode) {
    // Plane 1 is 0 off the diagonal; the diagonal cuts the map in two, as no step of four
    // neighbours crosses it: the cells below it, x < y, are (4096 - 64) / 2.
    const EditOutcome below = floodFill(game_, {1, 0}, EditPlanes::One, 0, 1, 5);
    EXPECT_EQ(below.count, 2016);
    EXPECT_EQ(below.text, "Flood fill 2016 cells");
    const MapCellTable after = *below.edits.maps.at({1, 0});
    EXPECT_EQ(after[at(0, 63)] >> 8, 5);
    EXPECT_EQ(after[at(63, 0)] >> 8, 0);
    EXPECT_EQ(after[at(7, 7)] >> 8, 1);
    EXPECT_EQ(after[at(0, 1)] & 0xFF, 3);  // plane 0 untouched
    // Plane 0 at (0, 0) holds 1; its neighbours (1, 0) and (0, 1) hold 2 and 3: one cell.
    EXPECT_EQ(floodFill(game_, {1, 0}, EditPlanes::Zero, 0, 0, 6).count, 1);
    // Both planes compare the whole cell: (5, 5) is 0x0100, its neighbours differ.
    EXPECT_EQ(floodFill(game_, {1, 0}, EditPlanes::Both, 5, 5, 0x0909).count, 1);
}

TEST_F(MapEditingTest, ReplaceCodesCountsFirstAndChangesOneMapOrAll) {
    // Plane 1 code 1 is map 0's diagonal, code 2 map 1's.
    const CodeReplacement diagonal{1, std::nullopt, EditPlanes::One, 1, 9};
    EXPECT_EQ(countReplacement(game_, diagonal), 64);
    EXPECT_TRUE(game_.edits.empty());
    const EditOutcome replaced = replaceCodes(game_, diagonal);
    EXPECT_EQ(replaced.count, 64);
    EXPECT_EQ(replaced.text, "Replace 0x01 by 0x09 in 64 cells");
    EXPECT_EQ(replaced.edits.maps.count({1, 1}), 0u);  // map 1 holds no 1 on plane 1
    EXPECT_EQ((*replaced.edits.maps.at({1, 0}))[at(4, 4)], 0x0905);  // plane 0 (4 + 8 + 1) mod 8
    // Plane 0 code 0: 8 cells a row in each map.
    EXPECT_EQ(countReplacement(game_, {1, std::nullopt, EditPlanes::Zero, 0, 3}), 1024);
    EXPECT_EQ(countReplacement(game_, {1, 1, EditPlanes::Zero, 0, 3}), 512);
    EXPECT_EQ(countReplacement(game_, {1, 1, EditPlanes::Zero, 0, 0}), 0);
    EXPECT_EQ(test::errorOf([&] { countReplacement(game_, {1, 2, EditPlanes::Zero, 0, 3}); }),
              "error 9: map 2 is not a map of MAP.1 (it holds 2).");
}

TEST_F(MapEditingTest, CopyAndPasteABlockCutAtTheEdge) {
    const CellBlock block = copyBlock(game_, {1, 0}, 1, 1, 0, 0);
    EXPECT_EQ(block.cells, (std::vector<uint16_t>{0x0101, 0x0002, 0x0003, 0x0104}));
    // Map 1 at (62, 62) holds 0x0204 0x0005 / 0x0006 0x0207: all four change.
    const EditOutcome pasted = pasteBlock(game_, {1, 1}, EditPlanes::Both, 62, 62, block);
    EXPECT_EQ(pasted.count, 4);
    EXPECT_EQ((*pasted.edits.maps.at({1, 1}))[at(63, 63)], 0x0104);
    // One cell of the block falls on the map; on plane 0 alone plane 1 stays.
    const EditOutcome corner = pasteBlock(game_, {1, 1}, EditPlanes::Zero, 63, 63, block);
    EXPECT_EQ(corner.count, 1);
    EXPECT_EQ((*corner.edits.maps.at({1, 1}))[at(63, 63)], 0x0201);
    EXPECT_EQ(pasteBlock(game_, {1, 1}, EditPlanes::Both, 64, 0, block).count, 0);
}

TEST_F(MapEditingTest, DeleteAndMoveEmptyTheCellsTheyTake) {
    // Map 0 at (0..1, 0..1): 0x0101 0x0002 / 0x0003 0x0104.
    const EditOutcome deleted = clearRectangle(game_, {1, 0}, EditPlanes::One, 0, 0, 1, 1);
    EXPECT_EQ(deleted.count, 2);  // the two diagonal cells hold something on plane 1
    EXPECT_EQ(deleted.text, "Delete 2 cells");
    // Moved one cell right on both planes: (0, 0) is emptied, (1..2, 0..1) take the block.
    const EditOutcome moved = moveBlock(game_, {1, 0}, EditPlanes::Both, 1, 1, 0, 0, 1, 0);
    EXPECT_EQ(moved.text, "Move 4 cells");
    take(moved);
    const MapCellTable after = cells(0);
    EXPECT_EQ(after[at(0, 0)], 0x0000);
    EXPECT_EQ(after[at(0, 1)], 0x0000);
    EXPECT_EQ(after[at(1, 0)], 0x0101);
    EXPECT_EQ(after[at(2, 0)], 0x0002);
    EXPECT_EQ(after[at(1, 1)], 0x0003);
    EXPECT_EQ(after[at(2, 1)], 0x0104);
    // (0, 0), (0, 1), (1, 0), (1, 1), (2, 0) and (2, 1) all changed: (2, 0) held 3, (2, 1) 5.
    EXPECT_EQ(moved.count, 6);
}

TEST_F(MapEditingTest, AddAndRemoveMapsAsTheArchiveCan) {
    take(addMap(game_, 1));
    EXPECT_EQ(editedMapCount(game_, 1), 3);
    EXPECT_EQ(cells(2), MapCellTable{});
    const EditOutcome copy = addMap(game_, 1, 0);
    EXPECT_EQ(copy.text, "Add Map 3 (a copy of Map 0)");
    take(copy);
    EXPECT_EQ(cells(3), test::fixtureMaps(1)[0]);
    for (int n = 0; n < 3; ++n) take(removeLastMap(game_, 1));
    EXPECT_EQ(editedMapCount(game_, 1), 1);
    EXPECT_EQ(test::errorOf([&] { removeLastMap(game_, 1); }),
              "error 9: MAP.1 holds 1 map; an archive keeps at least one.");
    // A map added where the archive had one before starts empty, not as the archive had it.
    take(addMap(game_, 1));
    EXPECT_EQ(cells(1), MapCellTable{});
    EditHistory history([&](int32_t e, int32_t m) { return mapOnDisk(game_.folder, e, m); });
    EXPECT_TRUE(history.record("all", game_.edits));
    EXPECT_EQ(editedMap({game_.folder, history.edits()}, 1, 1), MapCellTable{});
}

TEST_F(MapEditingTest, BadCellsCodesAndMapsAreRefusedByName) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { setCells(game_, {1, 9}, EditPlanes::Zero, {0}, 1); }, "error 9: map 9 is not a map of MAP.1 (it holds 2)."},
        {[&] { setCells(game_, {1, 0}, EditPlanes::Zero, {0}, 256); }, "error 9: code 256: a code of one plane is 0 to 255."},
        {[&] { setCells(game_, {1, 0}, EditPlanes::Both, {0}, 65536); },
         "error 9: code 65536: a code of both planes is 0 to 65535."},
        {[&] { setCells(game_, {1, 0}, EditPlanes::Zero, {4096}, 1); },
         "error 9: cell (0, 64) is not on the map (x and y are 0 to 63)."},
        {[&] { fillRectangle(game_, {1, 0}, EditPlanes::Zero, 0, 0, 64, 3, 1); },
         "error 9: cell (64, 3) is not on the map (x and y are 0 to 63)."},
        {[&] { floodFill(game_, {1, -1}, EditPlanes::Zero, 0, 0, 1); }, "error 9: map -1 is not a map of MAP.1 (it holds 2)."},
        {[&] { addMap(game_, 1, 5); }, "error 9: map 5 is not a map of MAP.1 (it holds 2)."},
    };
    for (const auto& [call, error] : cases) EXPECT_EQ(test::errorOf(call), error);
    EXPECT_TRUE(game_.edits.empty());
}

}  // namespace
}  // namespace gf
