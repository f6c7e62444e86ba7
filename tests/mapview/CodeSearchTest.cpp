// Tests of finding a code across maps: codes and names, the order of the cells, the errors.
#include "mapview/CodeSearch.h"

#include <gtest/gtest.h>

#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/LegendMap.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

int at(int x, int y) { return kMapSide * y + x; }

class CodeSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.writeText("Episode1.gfm", test::kLegendMapSymbols);
        symbols_.load(dir_.file("Episode1.gfm"));
        // Map 0 and map 2 are the legend map; map 1 is all floor with one key at (63, 0) and one
        // door at (0, 5).
        MapCellTable floor;
        floor.fill(demo::cell(1));
        floor[static_cast<size_t>(at(63, 0))] = demo::cell(1, 5);
        floor[static_cast<size_t>(at(0, 5))] = demo::cell(1, 9);
        maps_ = {test::legendMapCells(), floor, test::legendMapCells()};
    }
    std::vector<MapCodeMatches> find(int plane, const std::string& text) const {
        return findCodes(maps_, codeQuery(symbols_, plane, text));
    }

    test::TempDir dir_;
    SymbolSet symbols_;
    std::vector<MapCellTable> maps_;
};

TEST_F(CodeSearchTest, EveryMapHoldingTheCodeInMapOrderWithItsCellsRowByRow) {
    // The keys of the legend map, (1, 1), (2, 2), (40, 7), and the one of map 1.
    const std::vector<MapCodeMatches> found = find(1, "5");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].map, 0);
    EXPECT_EQ(found[0].cells, (std::vector<int>{at(1, 1), at(2, 2), at(40, 7)}));
    EXPECT_EQ(found[1].map, 1);
    EXPECT_EQ(found[1].cells, (std::vector<int>{at(63, 0)}));
    EXPECT_EQ(found[2].map, 2);
    EXPECT_EQ(found[2].cells, found[0].cells);
}

TEST_F(CodeSearchTest, OnlyTheMapsHoldingTheCodeHaveAnEntry) {
    const std::vector<MapCodeMatches> found = find(0, "200");  // (63, 63) of the legend map
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].map, 0);
    EXPECT_EQ(found[1].map, 2);
    EXPECT_EQ(found[0].cells, (std::vector<int>{at(63, 63)}));
}

TEST_F(CodeSearchTest, TheWallColumnIsListedTopToBottom) {
    const std::vector<MapCodeMatches> found = find(0, "Wall");
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found[0].cells.size(), 64u);
    for (int y = 0; y < kMapSide; ++y) EXPECT_EQ(found[0].cells[static_cast<size_t>(y)], at(3, y));
}

TEST_F(CodeSearchTest, RowByRowMeansAnEarlierRowComesFirstWhateverItsColumn) {
    // (63, 0) before (0, 5): rows first, then columns.
    MapCellTable cells;
    cells.fill(demo::cell(1));
    cells[static_cast<size_t>(at(0, 5))] = demo::cell(1, 5);
    cells[static_cast<size_t>(at(63, 0))] = demo::cell(1, 5);
    cells[static_cast<size_t>(at(10, 5))] = demo::cell(1, 5);
    const CodeQuery key = codeQuery(symbols_, 1, "Key");
    EXPECT_EQ(cellsHoldingAny(cells, key), (std::vector<int>{at(63, 0), at(0, 5), at(10, 5)}));
}

TEST_F(CodeSearchTest, CodesAndNamesThatStandForTheSameCodes) {
    const struct {
        int plane;
        const char* text;
        std::vector<int> codes;
    } cases[] = {
        {1, "5", {5}},
        {1, "005", {5}},               // leading zeros say nothing
        {1, "0x05", {5}},              // the cell inspector's form
        {0, "0XC8", {200}},
        {0, "0xff", {255}},
        {1, "Key", {5}},
        {1, "  kEy\t", {5}},           // without regard to case or surrounding blanks
        {1, "door, LOCKED", {9}},      // a name with a comma
        {0, "Floor", {1}},
        {0, "nothing", {0}},           // plane-0 code 0 is drawn: its default name finds it
        {1, "0", {0}},                 // by number every code is searched, also the empty overlay
        {0, "255", {255}},
    };
    for (const auto& c : cases) {
        const CodeQuery query = codeQuery(symbols_, c.plane, c.text);
        EXPECT_EQ(query.plane, c.plane) << c.text;
        EXPECT_EQ(query.codes, c.codes) << c.text;
    }
}

TEST_F(CodeSearchTest, BlanksAroundANameInTheSymbolFileDoNotCount) {
    test::TempDir dir;
    dir.writeText("Episode1.gfm", "[Plane 1]\r\n3=K," + std::string(49, 'E') + ",  Gold key \r\n");
    SymbolSet symbols;
    symbols.load(dir.file("Episode1.gfm"));
    EXPECT_EQ(codeQuery(symbols, 1, "gold key").codes, std::vector<int>{3});
}

TEST_F(CodeSearchTest, ANameCarriedByManyCodesFindsThemAll) {
    // Plane 0 defines 1, 2 and 7 (with an empty name); 0 is "Nothing", every other code "Unknown".
    std::vector<int> unknown;
    for (int code = 3; code < 256; ++code)
        if (code != 7) unknown.push_back(code);
    EXPECT_EQ(codeQuery(symbols_, 0, "Unknown").codes, unknown);
    // Plane 1: every code but 0 (never drawn), 5 and 9.
    const CodeQuery overlay = codeQuery(symbols_, 1, "unknown");
    ASSERT_EQ(overlay.codes.size(), 253u);
    EXPECT_EQ(overlay.codes.front(), 1);
    EXPECT_EQ(overlay.codes.back(), 255);
    // In the legend map that is (0, 63) alone, code 255.
    const std::vector<MapCodeMatches> found = findCodes(maps_, overlay);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].cells, (std::vector<int>{at(0, 63)}));
}

TEST_F(CodeSearchTest, NoMatchIsAnEmptyResultNotAnError) {
    EXPECT_TRUE(find(0, "3").empty());
    EXPECT_TRUE(find(1, "0x10").empty());
    EXPECT_TRUE(find(0, "7").empty());  // defined, but no map holds it
    EXPECT_TRUE(findCodes({}, codeQuery(symbols_, 0, "1")).empty());
}

TEST_F(CodeSearchTest, EmptyOverlayByNumberIsEveryCellWithoutAnOverlay) {
    const std::vector<MapCodeMatches> found = find(1, "0");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].cells.size(), 4096u - 5);
    EXPECT_EQ(found[1].cells.size(), 4096u - 2);
}

TEST_F(CodeSearchTest, BadPlanesCodesAndNamesAreError9NamingTheValue) {
    const struct {
        int plane;
        const char* text;
        const char* error;
    } cases[] = {
        {2, "5", "error 9: plane 2: a map has the planes 0 and 1."},
        {-1, "5", "error 9: plane -1: a map has the planes 0 and 1."},
        {0, "256", "error 9: code 256: a code is a number from 0 to 255 (0x00 to 0xFF)."},
        {0, "0x100", "error 9: code 0x100: a code is a number from 0 to 255 (0x00 to 0xFF)."},
        {0, "-1", "error 9: code -1: a code is a number from 0 to 255 (0x00 to 0xFF)."},
        {0, "99999999999999999999999", "error 9: code 99999999999999999999999: a code is a number from 0 to "
                                       "255 (0x00 to 0xFF)."},
        {1, "Lava", "error 9: no code of plane 1 is named \"Lava\"."},
        {0, "Key", "error 9: no code of plane 0 is named \"Key\"."},  // a name of the other plane
        // Plane-1 code 0 is defined as "Yellow" but is never drawn, so no name finds it.
        {1, "Yellow", "error 9: no code of plane 1 is named \"Yellow\"."},
        {1, "Nothing", "error 9: no code of plane 1 is named \"Nothing\"."},
        {0, "", "error 9: a search needs a code or a name."},
        {0, "  ", "error 9: a search needs a code or a name."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::errorOf([&] { codeQuery(symbols_, c.plane, c.text); }), c.error) << c.plane << " " << c.text;
}

TEST_F(CodeSearchTest, ABrushCodeIsOneCodeByNumberOrByAName) {
    EXPECT_EQ(singleCode(symbols_, 0, "2"), 2);
    EXPECT_EQ(singleCode(symbols_, 0, "0x0C"), 12);
    EXPECT_EQ(singleCode(symbols_, 0, " wall "), 2);
    EXPECT_EQ(singleCode(symbols_, 1, "key"), 5);
    EXPECT_EQ(singleCode(symbols_, 1, "0"), 0);  // no overlay, by number
    const std::string several = test::errorOf([&] { singleCode(symbols_, 0, "Unknown"); });
    EXPECT_EQ(several.substr(0, 30), "error 9: \"Unknown\" stands for ");
    EXPECT_NE(several.find(" codes of plane 0 (3, "), std::string::npos) << several;
    EXPECT_NE(several.find(", ...); give one of them as a number."), std::string::npos) << several;
    EXPECT_EQ(test::errorOf([&] { singleCode(symbols_, 1, "Lava"); }),
              "error 9: no code of plane 1 is named \"Lava\".");
}

TEST_F(CodeSearchTest, WithoutASymbolFileOnlyTheDefaultNamesAreKnown) {
    const SymbolSet none;  // never loaded: every code has its default name
    EXPECT_EQ(codeQuery(none, 0, "Nothing").codes, std::vector<int>{0});
    EXPECT_EQ(codeQuery(none, 1, "Unknown").codes.size(), 255u);
    EXPECT_EQ(test::errorNumberOf([&] { codeQuery(none, 0, "Floor"); }), 9);
}

TEST(CodeSearchFixtureGame, TheOverlayDiagonalOfEachMap) {
    // Episode 2 of the fixture game: 3 maps, plane 1 holds m + 1 on the diagonal of map m.
    const std::vector<MapCellTable> maps = test::fixtureMaps(2);
    const SymbolSet symbols;
    for (int code = 1; code <= 3; ++code) {
        const std::vector<MapCodeMatches> found = findCodes(maps, codeQuery(symbols, 1, std::to_string(code)));
        ASSERT_EQ(found.size(), 1u) << code;
        EXPECT_EQ(found[0].map, code - 1);
        ASSERT_EQ(found[0].cells.size(), 64u);
        for (int i = 0; i < kMapSide; ++i) EXPECT_EQ(found[0].cells[static_cast<size_t>(i)], at(i, i));
    }
    EXPECT_TRUE(findCodes(maps, codeQuery(symbols, 1, "4")).empty());
}

TEST(CodeSearchFixtureGame, APlane0CodeInEveryMap) {
    // Plane 0 of map m of episode 1 is (x + 2y + m + 1) mod 8: code 2 lies at x + 2y = 1 (mod 8) in
    // map 0, so the first row holds it at x = 1, 9, ..., 57 and the second row starts at x = 7;
    // in map 1 at x + 2y = 0 (mod 8): (0, 0), (8, 0), ... Eight cells a row, 512 a map.
    const std::vector<MapCodeMatches> found = findCodes(test::fixtureMaps(1), codeQuery(SymbolSet(), 0, "2"));
    ASSERT_EQ(found.size(), 2u);
    for (const MapCodeMatches& m : found) EXPECT_EQ(m.cells.size(), 512u);
    EXPECT_EQ(std::vector<int>(found[0].cells.begin(), found[0].cells.begin() + 9),
              (std::vector<int>{at(1, 0), at(9, 0), at(17, 0), at(25, 0), at(33, 0), at(41, 0), at(49, 0), at(57, 0),
                                at(7, 1)}));
    EXPECT_EQ(found[1].cells.front(), at(0, 0));
    EXPECT_EQ(found[1].cells[1], at(8, 0));
    EXPECT_EQ(found[1].cells.back(), at(58, 63));  // 58 + 126 = 184 = 23 * 8
}

}  // namespace
}  // namespace gf
