// Tests of maps drawn from tile sources other than the symbols: 16 x 16 tiles, odd and tiny sides, keyed ground, the view.
#include "mapview/TileSource.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "demo/ArchiveBuilder.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapView.h"
#include "mapview/SymbolSet.h"

namespace gf {
namespace {

using demo::cell;

constexpr Colour kSlate = rgb(10, 20, 30);
constexpr Colour kRed = rgb(200, 0, 0);
constexpr Colour kGreen = rgb(0, 200, 0);
constexpr Colour kWhiteLine = rgb(250, 250, 250);
constexpr Colour kMagentaKey = rgb(255, 0, 255);

// Tiles drawn by rule at any side n:
//   plane 0: 1 "halves" opaque, slate left of n / 2 and red from it; 2 "diagonal" keyed on
//            magenta, green where x == y; 3 a tile one pixel too small; 4 none.
//   plane 1: 0 none; 1 "top line" keyed on black, white on row 0; 2 "solid" opaque green;
//            3 "corner" keyed on magenta, red at (n - 1, n - 1) only; 4 none.
struct RuleTile {
    bool present = false;
    bool keyed = false;
    Colour key = kBlack;
    int side = 0;
    Colour (*pixel)(int x, int y, int n) = nullptr;
};

RuleTile ruleTile(int plane, int code, int n) {
    if (plane == 0) {
        switch (code) {
        case 1: return {true, false, kBlack, n, [](int x, int, int m) { return x < m / 2 ? kSlate : kRed; }};
        case 2: return {true, true, kMagentaKey, n, [](int x, int y, int) { return x == y ? kGreen : kMagentaKey; }};
        case 3: return {true, false, kBlack, n - 1, [](int, int, int) { return kRed; }};
        default: return {};
        }
    }
    switch (code) {
    case 1: return {true, true, kBlack, n, [](int, int y, int) { return y == 0 ? kWhiteLine : kBlack; }};
    case 2: return {true, false, kBlack, n, [](int, int, int) { return kGreen; }};
    case 3:
        return {true, true, kMagentaKey, n,
                [](int x, int y, int m) { return x == m - 1 && y == m - 1 ? kRed : kMagentaKey; }};
    default: return {};
    }
}

// Which of the rule tiles a source holds, as a bit per code (1 << code) for each plane. The
// renderer has a loop of its own for an opaque ground under a top keyed on one colour.
struct Mix {
    const char* name;
    unsigned ground;
    unsigned top;
};
constexpr Mix kAllTiles{"every tile", 0b11110, 0b11110};
const Mix kMixes[] = {
    kAllTiles,
    {"opaque ground, top keyed on black", 0b01010, 0b00010},
    {"opaque ground, top keyed on magenta", 0b01010, 0b01000},
    {"opaque ground, top keyed on two colours", 0b00010, 0b01010},
    {"keyed ground only", 0b00100, 0},
    {"opaque top only", 0, 0b00100},
};

RuleTile mixTile(const Mix& mix, int plane, int code, int n) {
    const unsigned held = plane == 0 ? mix.ground : mix.top;
    if (code < 0 || code >= 5 || !(held >> code & 1)) return {};
    return ruleTile(plane, code, n);
}

class RuleTiles : public TileSource {
public:
    explicit RuleTiles(int side, Mix mix = kAllTiles) : side_(side), mix_(mix) {
        for (int plane = 0; plane < 2; ++plane)
            for (int code = 0; code < 5; ++code) {
                const RuleTile rule = mixTile(mix_, plane, code, side);
                if (!rule.present) continue;
                RgbImage image(rule.side, rule.side);
                for (int y = 0; y < rule.side; ++y)
                    for (int x = 0; x < rule.side; ++x) image.setPixel(x, y, rule.pixel(x, y, side));
                images_[static_cast<size_t>(plane)][static_cast<size_t>(code)] = image;
            }
    }
    int tileSide() const override { return side_; }
    MapTile tile(int plane, int code) const override {
        asked_[static_cast<size_t>(plane)] += 1;
        const RuleTile rule = mixTile(mix_, plane, code, side_);
        if (!rule.present) return {};
        return {&images_[static_cast<size_t>(plane)][static_cast<size_t>(code)],
                rule.keyed ? TileBlend::Keyed : TileBlend::Opaque, rule.key};
    }
    int asked(int plane) const { return asked_[static_cast<size_t>(plane)]; }

private:
    int side_;
    Mix mix_;
    std::array<std::array<RgbImage, 5>, 2> images_;
    mutable std::array<int, 2> asked_{};
};

// A source whose side is whatever the test says, with no tiles.
class SideOnly : public TileSource {
public:
    explicit SideOnly(int side) : side_(side) {}
    int tileSide() const override { return side_; }
    MapTile tile(int, int) const override { return {}; }

private:
    int side_;
};

// Row 0 holds one cell of each combination; the rest is (4, 0), nothing at all, but for the
// last cell, which holds the halves to show the drawing reaches the far corner.
MapCellTable sampler() {
    MapCellTable cells;
    cells.fill(cell(4, 0));
    const uint16_t row0[] = {
        cell(1, 0),  // 0: halves
        cell(1, 1),  // 1: halves under the top line
        cell(1, 2),  // 2: solid green hides the halves
        cell(2, 0),  // 3: the diagonal over the black background
        cell(2, 3),  // 4: the corner over the diagonal: two keyed tiles
        cell(4, 1),  // 5: the top line with no ground
        cell(3, 0),  // 6: a tile of the wrong size: nothing
        cell(4, 2),  // 7: solid green with no ground
        cell(3, 1),  // 8: the top line over the wrong-size tile
    };
    for (size_t i = 0; i < std::size(row0); ++i) cells[i] = row0[i];
    cells[64 * 64 - 1] = cell(1, 0);
    return cells;
}

// Black, then each shown plane's tile, a keyed one but for its key: the rules above, pixel by pixel.
std::vector<Colour> expectedDrawing(const MapCellTable& cells, int n, MapPlanes planes = {}, const Mix& mix = kAllTiles) {
    const int side = 64 * n;
    std::vector<Colour> pixels(static_cast<size_t>(side) * side);
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            const uint16_t c = cells[static_cast<size_t>((py / n) * 64 + px / n)];
            Colour colour = kBlack;
            for (int plane = 0; plane < 2; ++plane) {
                if (plane == 0 ? !planes.plane0 : !planes.plane1) continue;
                const RuleTile rule = mixTile(mix, plane, plane == 0 ? (c & 0xFF) : (c >> 8), n);
                if (!rule.present || rule.side != n) continue;
                const Colour p = rule.pixel(px % n, py % n, n);
                if (!rule.keyed || p != rule.key) colour = p;
            }
            pixels[static_cast<size_t>(py) * side + px] = colour;
        }
    return pixels;
}

TEST(TileSourceDrawing, SixteenPixelTilesLandWhereTheirCellsAre) {
    const RuleTiles tiles(16);
    const RgbImage drawn = renderMap(sampler(), tiles);
    ASSERT_EQ(drawn.width(), 1024);
    ASSERT_EQ(drawn.height(), 1024);
    struct Probe {
        int x, y;
        Colour colour;
        const char* why;
    };
    const Probe probes[] = {
        {0, 0, kSlate, "cell 0: left half"},
        {7, 15, kSlate, "cell 0: last column of the left half"},
        {8, 0, kRed, "cell 0: first column of the right half"},
        {15, 15, kRed, "cell 0: last pixel"},
        {16, 0, kWhiteLine, "cell 1: the top line over the halves"},
        {31, 0, kWhiteLine, "cell 1: the top line's end"},
        {16, 1, kSlate, "cell 1: the halves under the line's black"},
        {24, 1, kRed, "cell 1: right half under the line's black"},
        {32, 0, kGreen, "cell 2: solid green"},
        {47, 15, kGreen, "cell 2: solid green, last pixel"},
        {48, 0, kGreen, "cell 3: the diagonal"},
        {49, 0, kBlack, "cell 3: the background beside it"},
        {49, 1, kGreen, "cell 3: the diagonal, second row"},
        {64, 0, kGreen, "cell 4: the diagonal under the corner's key"},
        {65, 0, kBlack, "cell 4: background through both keyed tiles"},
        {78, 14, kGreen, "cell 4: the diagonal near the corner"},
        {79, 15, kRed, "cell 4: the corner covers the diagonal"},
        {80, 0, kWhiteLine, "cell 5: the top line with no ground"},
        {80, 1, kBlack, "cell 5: the background under the line's black"},
        {96, 0, kBlack, "cell 6: a wrong-size tile is not drawn"},
        {111, 15, kBlack, "cell 6: last pixel"},
        {112, 0, kGreen, "cell 7: solid green with no ground"},
        {128, 0, kWhiteLine, "cell 8: the line over nothing"},
        {128, 1, kBlack, "cell 8"},
        {144, 0, kBlack, "cell 9: nothing"},
        {0, 16, kBlack, "row 1: nothing"},
        {1008, 1008, kSlate, "cell (63, 63): left half"},
        {1023, 1023, kRed, "cell (63, 63): the drawing's last pixel"},
    };
    for (const Probe& p : probes) EXPECT_EQ(drawn.pixel(p.x, p.y), p.colour) << p.why << " (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(drawn.pixels(), expectedDrawing(sampler(), 16));
}

// The symbols' side has loops of its own; odd sides and those under four pixels take the others'.
TEST(TileSourceDrawing, EverySideAndMixOfBlendsComposesTheSameWay) {
    const MapCellTable cells = sampler();
    for (int side : {1, 2, 3, 4, 5, 7, 8, 16, 17})
        for (const Mix& mix : kMixes) {
            const RuleTiles tiles(side, mix);
            for (const MapPlanes planes :
                 {MapPlanes{}, MapPlanes{true, false}, MapPlanes{false, true}, MapPlanes{false, false}}) {
                const RgbImage drawn = renderMap(cells, tiles, planes);
                ASSERT_EQ(drawn.width(), 64 * side) << side;
                ASSERT_EQ(drawn.height(), 64 * side) << side;
                EXPECT_EQ(drawn.pixels(), expectedDrawing(cells, side, planes, mix))
                    << "side " << side << ", " << mix.name << ", planes " << planes.plane0 << planes.plane1;
            }
        }
}

TEST(TileSourceDrawing, HiddenPlanesAreLeftOut) {
    const RuleTiles tiles(16);
    const RgbImage ground = renderMap(sampler(), tiles, MapPlanes{true, false});
    EXPECT_EQ(ground.pixel(16, 0), kSlate) << "no top line";
    EXPECT_EQ(ground.pixel(32, 0), kSlate) << "the halves where solid green was";
    EXPECT_EQ(ground.pixel(79, 15), kGreen) << "the diagonal where the corner was";
    const RgbImage top = renderMap(sampler(), tiles, MapPlanes{false, true});
    EXPECT_EQ(top.pixel(16, 0), kWhiteLine);
    EXPECT_EQ(top.pixel(16, 1), kBlack) << "no halves";
    EXPECT_EQ(top.pixel(48, 0), kBlack) << "no diagonal";
    EXPECT_EQ(top.pixel(79, 15), kRed);
}

TEST(TileSourceDrawing, TheSourceIsAskedOncePerCodeNotPerCell) {
    const RuleTiles tiles(16);
    (void)renderMap(sampler(), tiles);
    EXPECT_EQ(tiles.asked(0), 256);
    EXPECT_EQ(tiles.asked(1), 256);
}

TEST(TileSourceDrawing, ASurfaceIsResizedAndWhollyRedrawn) {
    const RuleTiles tiles(16);
    struct Case {
        const char* name;
        RgbImage surface;
    };
    Case cases[] = {
        {"a white surface of the drawing's size", RgbImage(1024, 1024, kWhite)},
        {"a symbol-sized surface", RgbImage(448, 448, kWhite)},
        {"no surface yet", RgbImage()},
    };
    for (Case& c : cases) {
        renderMapInto(c.surface, sampler(), tiles);
        ASSERT_EQ(c.surface.width(), 1024) << c.name;
        ASSERT_EQ(c.surface.height(), 1024) << c.name;
        EXPECT_EQ(c.surface.pixels(), expectedDrawing(sampler(), 16)) << c.name;
    }
}

TEST(TileSourceDrawing, ATileSideOutsideOneToSixtyFourIsError9AndDrawsNothing) {
    for (int side : {0, -7, 65, 1 << 20}) {
        const SideOnly tiles(side);
        EXPECT_EQ(test::errorNumberOf([&] { (void)renderMap(sampler(), tiles); }), 9) << side;
        RgbImage surface(448, 448, kWhite);
        EXPECT_EQ(test::errorNumberOf([&] { renderMapInto(surface, sampler(), tiles); }), 9) << side;
        EXPECT_EQ(surface, RgbImage(448, 448, kWhite)) << "untouched, side " << side;
    }
    const SideOnly largest(64);
    EXPECT_EQ(renderMap(sampler(), largest).width(), 4096);
}

// The view at zoom 2 of 16-pixel cells: 32 pixels a cell, the grid on the first row and column of each.
TEST(TileSourceView, ZoomGridAndCellGeometryFollowTheTileSide) {
    const RuleTiles tiles(16);
    MapView view;
    view.zoom = 2;
    view.grid = true;
    const RgbImage image = renderMapView(sampler(), tiles, view);
    ASSERT_EQ(image.width(), 2048);
    ASSERT_EQ(image.height(), 2048);
    EXPECT_EQ(image.pixel(0, 0), kSlate) << "no line left of column 0 or above row 0";
    EXPECT_EQ(image.pixel(15, 31), kSlate) << "cell 0, tile pixel (7, 15)";
    EXPECT_EQ(image.pixel(16, 0), kRed) << "cell 0, tile pixel (8, 0)";
    EXPECT_EQ(image.pixel(31, 31), kRed);
    EXPECT_EQ(image.pixel(32, 5), kMapGridColour) << "the line at cell 1's first column";
    EXPECT_EQ(image.pixel(33, 1), kWhiteLine) << "cell 1, tile row 0";
    EXPECT_EQ(image.pixel(33, 2), kSlate) << "cell 1, tile row 1";
    EXPECT_EQ(image.pixel(40, 32), kMapGridColour) << "the line at row 1's first row";
    EXPECT_EQ(image.pixel(40, 33), kBlack);
    EXPECT_EQ(image.pixel(2047, 2047), kRed);

    EXPECT_EQ(mapCellSide(2, 16), 32);
    EXPECT_EQ(mapViewSide(2, 16), 2048);
    ASSERT_TRUE(mapCellAt(33, 1, 2, 16).has_value());
    EXPECT_EQ(*mapCellAt(33, 1, 2, 16), (MapCellPos{1, 0}));
    EXPECT_EQ(*mapCellAt(2047, 2016, 2, 16), (MapCellPos{63, 63}));
    EXPECT_FALSE(mapCellAt(2048, 0, 2, 16).has_value());
    const PixelRect rect = mapCellRect({3, 2}, 2, 16);
    EXPECT_EQ(rect.x, 96);
    EXPECT_EQ(rect.y, 64);
    EXPECT_EQ(rect.width, 32);
    EXPECT_EQ(rect.height, 32);
}

// The symbols as a tile source: 7 x 7, ground opaque, plane 1 keyed on black and its code 0 empty.
TEST(SymbolTiles, TheSymbolSetAnswersItsTilesAndHowTheyBlend) {
    const SymbolSet unloaded;
    EXPECT_EQ(unloaded.tileSide(), 7);
    EXPECT_EQ(unloaded.tile(0, 1).image, nullptr) << "no tiles before the first load";

    test::TempDir dir;
    dir.writeText("Episode1.gfm", "[Plane 1]\r\n0=Y," + std::string(49, 'E') + ",Yellow\r\n");
    SymbolSet symbols;
    symbols.load(dir.file("Episode1.gfm"));
    const MapTile ground = symbols.tile(0, 0);
    ASSERT_NE(ground.image, nullptr);
    EXPECT_EQ(ground.image, &symbols.symbol(0, 0).tile);
    EXPECT_EQ(ground.blend, TileBlend::Opaque);
    EXPECT_EQ(symbols.tile(1, 0).image, nullptr) << "plane-1 code 0 is never drawn, defined or not";
    const MapTile over = symbols.tile(1, 200);
    ASSERT_NE(over.image, nullptr) << "an undefined code keeps its default tile";
    EXPECT_EQ(over.image->pixel(3, 3), rgb(252, 252, 252));
    EXPECT_EQ(over.blend, TileBlend::Keyed);
    EXPECT_EQ(over.key, rgb(0, 0, 0));
}

}  // namespace
}  // namespace gf
