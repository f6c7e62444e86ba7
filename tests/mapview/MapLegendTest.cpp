// Tests of map legends, the cells holding a code, symbol names and the cell inspector's facts.
#include "mapview/MapLegend.h"

#include <gtest/gtest.h>

#include "fixtures/LegendMap.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "mapview/MapCellInfo.h"

namespace gf {
namespace {

using test::legendMapCells;

// Checks what is reported about one fixed map: the legend's rows, the cells behind a code, the
// symbol names and the facts of a single cell. SetUp writes a symbol file and loads it into
// symbols_, which the tests pass together with the cells of legendMapCells. The expected counts,
// indices and texts are written out by hand, so they change whenever that map or its symbol file
// does.
class MapLegendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.writeText("Episode1.gfm", test::kLegendMapSymbols);
        symbols_.load(dir_.file("Episode1.gfm"));
    }
    test::TempDir dir_;
    SymbolSet symbols_;
};

bool sameRow(const MapLegendRow& a, const MapLegendRow& b) {
    return a.plane == b.plane && a.code == b.code && a.count == b.count && a.name == b.name;
}

TEST_F(MapLegendTest, EveryCodeThatOccursWithItsCountSortedByPlaneThenCode) {
    // The plane-0 counts add up to 1 + 4030 + 64 + 1 = 4096, one code for each cell. The overlay
    // rows add up to 5 only, because cells with overlay code 0 are not counted in a row.
    const std::vector<MapLegendRow> expected = {
        {0, 0, 1, "Nothing"}, {0, 1, 4030, "Floor"}, {0, 2, 64, "Wall"}, {0, 200, 1, "Unknown"},
        {1, 5, 3, "Key"},     {1, 9, 1, "Door, locked"}, {1, 255, 1, "Unknown"},
    };
    const std::vector<MapLegendRow> rows = buildMapLegend(legendMapCells(), symbols_);
    // Fatal on purpose: with fewer expected rows than actual ones, the loop would read past the
    // end of expected.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(sameRow(rows[i], expected[i]))
            << i << ": " << rows[i].plane << " " << rows[i].code << " " << rows[i].count << " " << rows[i].name;
}

TEST_F(MapLegendTest, OverlayCodeZeroHasNoRowEvenWhenDefined) {
    MapCellTable cells;
    cells.fill(0);  // plane 0 code 0 and nothing on the overlay, everywhere
    const std::vector<MapLegendRow> rows = buildMapLegend(cells, symbols_);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(sameRow(rows[0], {0, 0, 4096, "Nothing"}));
}

TEST_F(MapLegendTest, CellsHoldingACodeInDrawingOrder) {
    const MapCellTable cells = legendMapCells();
    // A cell's index is 64 * y + x, so (40, 7) is 488 and the indices rise row by row.
    EXPECT_EQ(cellsHolding(cells, 1, 5), (std::vector<int>{1 * 64 + 1, 2 * 64 + 2, 7 * 64 + 40}));
    EXPECT_EQ(cellsHolding(cells, 1, 255), (std::vector<int>{63 * 64 + 0}));
    EXPECT_EQ(cellsHolding(cells, 0, 200), (std::vector<int>{63 * 64 + 63}));
    const std::vector<int> walls = cellsHolding(cells, 0, 2);
    ASSERT_EQ(walls.size(), 64u);
    for (int y = 0; y < 64; ++y) EXPECT_EQ(walls[static_cast<size_t>(y)], y * 64 + 3);
    EXPECT_TRUE(cellsHolding(cells, 0, 3).empty());
    // Unlike the legend, this lookup does answer for overlay code 0: the 4096 cells less the 5
    // that carry an overlay.
    EXPECT_EQ(cellsHolding(cells, 1, 0).size(), 4096u - 5);
}

TEST_F(MapLegendTest, SymbolNamesFallBackToTheDefaults) {
    struct Case {
        int plane, code;
        const char* name;
    };
    // Code 7 of plane 0 is defined with an empty name, and that empty name is returned; the
    // default "Unknown" is for undefined codes.
    for (const Case& c : {Case{0, 1, "Floor"}, Case{0, 7, ""}, Case{0, 0, "Nothing"}, Case{0, 3, "Unknown"},
                          Case{1, 0, "Yellow"}, Case{1, 9, "Door, locked"}, Case{1, 1, "Unknown"}})
        EXPECT_EQ(symbolName(symbols_, c.plane, c.code), c.name) << c.plane << " " << c.code;

    const SymbolSet neverLoaded;
    EXPECT_EQ(symbolName(neverLoaded, 0, 0), "Nothing");
    EXPECT_EQ(symbolName(neverLoaded, 1, 0), "Nothing");
    EXPECT_EQ(symbolName(neverLoaded, 1, 77), "Unknown");
}

TEST_F(MapLegendTest, CellInfoGivesBothCodesAndNames) {
    struct Case {
        int x, y;
        int code0, code1;
        const char* name0;
        const char* name1;
        const char* text;
    };
    // Overlay code 0 gets its defined name "Yellow" here although the legend gives it no row. The
    // hexadecimal form has two digits with capital letters: 5 is 0x05, 200 is 0xC8.
    const Case cases[] = {
        {1, 1, 1, 5, "Floor", "Key", "x 1, y 1 | plane 0: 1 (0x01) Floor | plane 1: 5 (0x05) Key"},
        {3, 10, 2, 9, "Wall", "Door, locked",
         "x 3, y 10 | plane 0: 2 (0x02) Wall | plane 1: 9 (0x09) Door, locked"},
        {10, 20, 0, 0, "Nothing", "Yellow",
         "x 10, y 20 | plane 0: 0 (0x00) Nothing | plane 1: 0 (0x00) Yellow"},
        {63, 63, 200, 0, "Unknown", "Yellow",
         "x 63, y 63 | plane 0: 200 (0xC8) Unknown | plane 1: 0 (0x00) Yellow"},
        {0, 63, 1, 255, "Floor", "Unknown",
         "x 0, y 63 | plane 0: 1 (0x01) Floor | plane 1: 255 (0xFF) Unknown"},
    };
    const MapCellTable cells = legendMapCells();
    for (const Case& c : cases) {
        const MapCellInfo info = mapCellInfo(cells, symbols_, c.x, c.y);
        EXPECT_EQ(info.x, c.x);
        EXPECT_EQ(info.y, c.y);
        EXPECT_EQ(info.codes[0], c.code0) << c.text;
        EXPECT_EQ(info.codes[1], c.code1) << c.text;
        EXPECT_EQ(info.names[0], c.name0) << c.text;
        EXPECT_EQ(info.names[1], c.name1) << c.text;
        EXPECT_EQ(mapCellText(info), c.text);
    }
}

TEST_F(MapLegendTest, CellInfoOutsideTheMapIsRefused) {
    const MapCellTable cells = legendMapCells();
    // Each coordinate needs its own range check. (64, 0) would give index 64, which is the valid
    // cell (0, 1), and (-1, 5) would give 319, which is (63, 4).
    for (const auto& [x, y] : {std::pair{64, 0}, std::pair{0, 64}, std::pair{-1, 5}, std::pair{5, -1}})
    {
        const auto error = test::raisedBy([&] { mapCellInfo(cells, symbols_, x, y); });
        // Must stop the test when nothing was raised, since the lines below dereference error.
        ASSERT_TRUE(error.has_value()) << x << " " << y;
        EXPECT_EQ(errorNumber(*error), 9);
        EXPECT_NE(error->description().find("(" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside"),
                  std::string::npos)
            << error->description();
    }
}

}  // namespace
}  // namespace gf
