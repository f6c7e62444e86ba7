// Tests of map views: zoom, hidden planes, the grid and the cell geometry at every zoom.
#include "mapview/MapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/LegendMap.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using namespace test;

// Renders the legend map through MapView and checks the image pixel by pixel. The zoom 1 image is
// first compared with expectedPixel; the tests of larger zooms then use it as their reference. The
// map has 64 x 64 cells of 7 x 7 pixels, so an image is 448 * zoom pixels a side. The geometry
// tests at the end work on numbers alone and need neither symbols nor this fixture.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.writeText("Episode1.gfm", kLegendMapSymbols);
        // A new SymbolSet holds null tiles until its first load, so this has to come before
        // view().
        symbols_.load(dir_.file("Episode1.gfm"));
    }
    RgbImage view(int zoom, bool plane0 = true, bool plane1 = true, bool grid = false) const {
        MapView v;
        v.zoom = zoom;
        v.planes = {plane0, plane1};
        v.grid = grid;
        return renderMapView(legendMapCells(), symbols_, v);
    }
    TempDir dir_;
    SymbolSet symbols_;
};

// The colour of pixel (px, py) of cell (x, y) of the legend map drawn at zoom 1 with both planes,
// from the symbol file's patterns.
Colour expectedPixel(int x, int y, int px, int py) {
    // The key's tile covers only its centre pixel; around it the floor of plane 0 shows through.
    const bool centre = px == 3 && py == 3;
    if (x == 1 && y == 1) return centre ? kKeyYellow : kFloorBlue;
    if (x == 2 && y == 2) return centre ? kKeyYellow : kFloorBlue;
    if (x == 40 && y == 7) return centre ? kKeyYellow : kFloorBlue;
    // This cell lies in the wall column x == 3, so it must be tested before the general rule in
    // the last line, which would call it red.
    if (x == 3 && y == 10) return kDoorGreen;
    if (x == 0 && y == 63) return kUnknownWhite;
    if (x == 10 && y == 20) return kBlack;
    if (x == 63 && y == 63) return kUnknownWhite;
    return x == 3 ? kWallRed : kFloorBlue;
}

TEST_F(MapViewTest, ZoomOneIsTheRenderersDrawing) {
    const RgbImage image = view(1);
    ASSERT_EQ(image.width(), 448);
    ASSERT_EQ(image.height(), 448);
    EXPECT_TRUE(image == renderMap(legendMapCells(), symbols_));
    // Mismatches are counted and reported once, since an EXPECT for each of the 200,704 pixels
    // could flood the output.
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int py = 0; py < 7; ++py)
                for (int px = 0; px < 7; ++px) wrong += image.pixel(7 * x + px, 7 * y + py) != expectedPixel(x, y, px, py);
    EXPECT_EQ(wrong, 0);
}

// The first row (top-left pixel) where image differs from one enlarged zoom times, or -1.
int firstRowNotEnlarged(const RgbImage& image, const RgbImage& one, int zoom) {
    // Builds each expected row by integer division: at zoom 3, columns 30 to 32 all read source
    // column 10. The image must measure exactly zoom times the source, or the reads would run past
    // its rows; the caller asserts the size first.
    std::vector<Colour> expected(static_cast<size_t>(image.width()));
    for (int y = 0; y < image.height(); ++y) {
        const Colour* in = one.row(y / zoom);
        for (size_t x = 0; x < expected.size(); ++x) expected[x] = in[x / static_cast<size_t>(zoom)];
        if (!std::equal(expected.begin(), expected.end(), image.row(y))) return y;
    }
    return -1;
}

TEST_F(MapViewTest, EveryZoomEnlargesEachPixelToASharpBlock) {
    const RgbImage one = view(1);
    for (int zoom = 2; zoom <= 6; ++zoom) {
        const RgbImage image = view(zoom);
        ASSERT_EQ(image.width(), 448 * zoom);
        ASSERT_EQ(image.height(), 448 * zoom);
        EXPECT_EQ(firstRowNotEnlarged(image, one, zoom), -1) << zoom;
    }
    // The key's centre pixel at zoom 3: cell (1, 1) starts at 21, its centre block covers 30-32.
    const RgbImage three = view(3);
    EXPECT_EQ(three.pixel(30, 30), kKeyYellow);
    EXPECT_EQ(three.pixel(32, 32), kKeyYellow);
    // Columns 29 and 33 come from source columns 9 and 11, the pixels on either side of the key's
    // centre.
    EXPECT_EQ(three.pixel(29, 30), kFloorBlue);
    EXPECT_EQ(three.pixel(33, 32), kFloorBlue);
}

TEST_F(MapViewTest, HiddenPlanesAreLeftOut) {
    struct Case {
        bool plane0, plane1;
        Colour keyCentre, keyEdge, door, floor;
    };
    // Hiding plane 1 uncovers what lies beneath: floor under the key and wall under the door.
    const Case cases[] = {
        {true, true, kKeyYellow, kFloorBlue, kDoorGreen, kFloorBlue},
        {true, false, kFloorBlue, kFloorBlue, kWallRed, kFloorBlue},
        {false, true, kKeyYellow, kBlack, kDoorGreen, kBlack},  // plane 1 over black
        {false, false, kBlack, kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases)
        for (int zoom : {1, 6}) {
            const RgbImage image = view(zoom, c.plane0, c.plane1);
            // Takes zoom 1 coordinates and reads the top-left pixel of the enlarged block, so (10,
            // 10) at zoom 6 is read at (60, 60).
            const auto at = [&](int x, int y) { return image.pixel(x * zoom, y * zoom); };
            EXPECT_EQ(at(10, 10), c.keyCentre) << c.plane0 << c.plane1 << zoom;  // cell (1, 1), pixel (3, 3)
            EXPECT_EQ(at(7, 7), c.keyEdge) << c.plane0 << c.plane1 << zoom;
            EXPECT_EQ(at(21 + 6, 70 + 6), c.door) << c.plane0 << c.plane1 << zoom;  // cell (3, 10)
            // Pixel (100, 100) lies in cell (14, 14), which has no symbol of its own on plane 1
            // and shows plain floor.
            EXPECT_EQ(at(100, 100), c.floor) << c.plane0 << c.plane1 << zoom;
        }
}

TEST_F(MapViewTest, GridRulesTheInnerCellEdges) {
    for (int zoom : {1, 2, 6}) {
        const RgbImage plain = view(zoom);
        const RgbImage ruled = view(zoom, true, true, true);
        const int side = 7 * zoom;
        int lines = 0, wrong = 0;
        for (int y = 0; y < ruled.height(); ++y) {
            const Colour* got = ruled.row(y);
            const Colour* under = plain.row(y);
            for (int x = 0; x < ruled.width(); ++x) {
                // A rule lies on the first pixel column or row of cells 1 to 63. The tests for > 0
                // leave out the image's outer edge.
                const bool onLine = (x > 0 && x % side == 0) || (y > 0 && y % side == 0);
                lines += onLine;
                // Rules replace pixels and do not push them aside, so every other pixel must equal
                // the image without a grid.
                wrong += got[x] != (onLine ? kMapGridColour : under[x]);
            }
        }
        EXPECT_EQ(wrong, 0) << zoom;
        // 63 full columns and 63 full rows, crossing at 63 x 63 pixels.
        const int total = 448 * zoom;
        // The crossings are counted once with the columns and once with the rows, so they are
        // taken off once: at zoom 1, 56,448 - 3,969 = 52,479.
        EXPECT_EQ(lines, 2 * 63 * total - 63 * 63) << zoom;
    }
    // At zoom 2, cell (1, 0) starts at column 14: its first column is ruled, its second is floor.
    const RgbImage two = view(2, true, true, true);
    EXPECT_EQ(two.pixel(14, 5), kMapGridColour);
    EXPECT_EQ(two.pixel(15, 5), kFloorBlue);
    EXPECT_EQ(two.pixel(13, 5), kFloorBlue);
    // The first and last pixels of the image keep their map colours, as the outer edge is not
    // ruled.
    EXPECT_EQ(two.pixel(0, 0), kFloorBlue);
    EXPECT_EQ(two.pixel(895, 895), kUnknownWhite);
}

TEST_F(MapViewTest, ZoomOutsideOneToSixIsRefused) {
    for (int zoom : {0, -1, 7, 100}) {
        // raisedBy hands back the error as an optional. The ASSERT after it must come before the
        // error is dereferenced.
        const auto error = raisedBy([&] { view(zoom); });
        ASSERT_TRUE(error.has_value()) << zoom;
        EXPECT_EQ(errorNumber(*error), 9);
        EXPECT_NE(error->description().find("zoom " + std::to_string(zoom)), std::string::npos) << error->description();
    }
}

TEST(MapViewGeometry, CellUnderAPixel) {
    struct Case {
        int px, py, zoom;
        bool inside;
        int x, y;
    };
    // Pairs on both sides of an edge: at zoom 2 a cell is 14 wide, so 13 is still in cell 0 and 14
    // is in cell 1. The -1 cases matter because integer division turns -1 / 7 into 0, which would
    // pass for the first cell. Where inside is false, x and y are not compared.
    const Case cases[] = {
        {0, 0, 1, true, 0, 0},       {6, 6, 1, true, 0, 0},       {7, 0, 1, true, 1, 0},
        {447, 447, 1, true, 63, 63}, {448, 0, 1, false, 0, 0},    {0, 448, 1, false, 0, 0},
        {-1, 0, 1, false, 0, 0},     {0, -1, 1, false, 0, 0},     {13, 14, 2, true, 0, 1},
        {41, 42, 6, true, 0, 1},     {2687, 2687, 6, true, 63, 63}, {2688, 5, 6, false, 0, 0},
        {895, 0, 2, true, 63, 0},
    };
    for (const Case& c : cases) {
        const std::optional<MapCellPos> cell = mapCellAt(c.px, c.py, c.zoom);
        ASSERT_EQ(cell.has_value(), c.inside) << c.px << "," << c.py << " at " << c.zoom;
        if (cell) {
            EXPECT_EQ(cell->x, c.x) << c.px << "," << c.py << " at " << c.zoom;
            EXPECT_EQ(cell->y, c.y) << c.px << "," << c.py << " at " << c.zoom;
        }
    }
}

TEST(MapViewGeometry, CellRectanglesAndZoomSteps) {
    // A cell at zoom 2 is 14 pixels a side, so (2, 3) starts at 2 * 14 = 28 and 3 * 14 = 42.
    const PixelRect r = mapCellRect({2, 3}, 2);
    EXPECT_EQ(r.x, 28);
    EXPECT_EQ(r.y, 42);
    EXPECT_EQ(r.width, 14);
    EXPECT_EQ(r.height, 14);
    const PixelRect last = mapCellRect({63, 63}, 6);
    // The last cell must end exactly at the image's edge: 63 * 42 + 42 = 2688 = 448 * 6.
    EXPECT_EQ(last.x + last.width, 2688);
    EXPECT_EQ(last.y + last.height, 2688);

    // Steps stop at 1 and 6, so stepping from a valid zoom cannot reach one that renderMapView
    // refuses.
    EXPECT_EQ(zoomedIn(1), 2);
    EXPECT_EQ(zoomedIn(5), 6);
    EXPECT_EQ(zoomedIn(6), 6);
    EXPECT_EQ(zoomedOut(6), 5);
    EXPECT_EQ(zoomedOut(2), 1);
    EXPECT_EQ(zoomedOut(1), 1);
}

}  // namespace
}  // namespace gf
