// Tests of the images look's tiles: pictures scaled to the cell, the symbols where a code has no
// picture, plane 1 over plane 0 without its transparent pixels, and the errors.
#include "mapview/ImageTiles.h"

#include <gtest/gtest.h>

#include "fixtures/LegendMap.h"
#include "fixtures/RaisedError.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapView.h"
#include "settings/IniDocument.h"

namespace gf::test {
namespace {

constexpr Colour kA = rgb(10, 20, 30), kB = rgb(40, 50, 60), kC = rgb(70, 80, 90), kD = rgb(100, 110, 120);
constexpr Colour kP = rgb(1, 2, 3), kQ = rgb(4, 5, 6);

SymbolSet legendSymbols() {
    IniDocument ini;
    ini.setAllowSave(false);
    ini.loadText(kLegendMapSymbols);
    SymbolSet symbols;
    symbols.load(ini, "Episode1.gfm");
    return symbols;
}

RgbImage picture(int width, int height, std::vector<Colour> pixels) {
    RgbImage image(width, height);
    image.pixels() = std::move(pixels);
    return image;
}

// The legend map's wall (plane 0 code 2) a 2 x 2 picture A B / C D; its key (plane 1 code 5),
// when mapped, a 4 x 1 picture P, left out, Q, left out.
CodeImagePictures legendPictures(bool key) {
    CodeImagePictures pictures;
    pictures.byPlane[0][2] = picture(2, 2, {kA, kB, kC, kD});
    if (key) pictures.byPlane[1][5] = picture(4, 1, {kP, kLeftOutPixel, kQ, kLeftOutPixel});
    return pictures;
}

TEST(ImageTilesTest, EachCodeIsItsPictureScaledToTheCell) {
    const SymbolSet symbols = legendSymbols();
    for (const int side : kImageCellSides) {
        SCOPED_TRACE("side " + std::to_string(side));
        const ImageTileSet tiles(legendPictures(true), symbols, side);
        const RgbImage map = renderMap(legendMapCells(), tiles);
        ASSERT_EQ(map.width(), 64 * side);
        const int half = side / 2, quarter = side / 4;
        // Cell (3, 0), the wall: four quadrants of one colour each.
        const int wx = 3 * side;
        EXPECT_EQ(map.pixel(wx, 0), kA);
        EXPECT_EQ(map.pixel(wx + half - 1, half - 1), kA);
        EXPECT_EQ(map.pixel(wx + half, 0), kB);
        EXPECT_EQ(map.pixel(wx + side - 1, half - 1), kB);
        EXPECT_EQ(map.pixel(wx, half), kC);
        EXPECT_EQ(map.pixel(wx + side - 1, side - 1), kD);
        // Cell (1, 1): the key over the floor, whose symbol is solid blue; every row alike.
        const int kx = side, ky = side;
        for (int y : {0, side - 1}) {
            EXPECT_EQ(map.pixel(kx, ky + y), kP);
            EXPECT_EQ(map.pixel(kx + quarter - 1, ky + y), kP);
            EXPECT_EQ(map.pixel(kx + quarter, ky + y), kFloorBlue);
            EXPECT_EQ(map.pixel(kx + half - 1, ky + y), kFloorBlue);
            EXPECT_EQ(map.pixel(kx + half, ky + y), kQ);
            EXPECT_EQ(map.pixel(kx + side - 1, ky + y), kFloorBlue);
        }
        // Cell (3, 10): the locked door, unmapped, its light green symbol over the wall.
        EXPECT_EQ(map.pixel(3 * side + 1, 10 * side + 1), kDoorGreen);
        // Cell (63, 63): plane-0 code 200, unmapped and undefined: white.
        EXPECT_EQ(map.pixel(64 * side - 1, 64 * side - 1), kUnknownWhite);
        // Plane-1 code 0 is never drawn, although the file defines it in yellow.
        EXPECT_EQ(map.pixel(5 * side, 5 * side), kFloorBlue);
    }
}

TEST(ImageTilesTest, ASymbolScaledLeavesItsBlackOutOnPlaneOne) {
    const ImageTileSet tiles(legendPictures(false), legendSymbols(), 16);
    const RgbImage map = renderMap(legendMapCells(), tiles);
    // The key's symbol: black but for its yellow centre, pixel (3, 3) of 7. Target column x shows
    // source column x * 7 / 16: 3 for x = 7, 8 and 9 (49 / 16, 56 / 16, 63 / 16), 2 for x = 6, 4
    // for x = 10.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool centre = x >= 7 && x <= 9 && y >= 7 && y <= 9;
            EXPECT_EQ(map.pixel(16 + x, 16 + y), centre ? kKeyYellow : kFloorBlue) << x << "," << y;
        }
    // Plane 0 alone, plane 1 alone over black.
    const RgbImage ground = renderMap(legendMapCells(), tiles, {true, false});
    EXPECT_EQ(ground.pixel(16 + 8, 16 + 8), kFloorBlue);
    const RgbImage top = renderMap(legendMapCells(), tiles, {false, true});
    EXPECT_EQ(top.pixel(16 + 8, 16 + 8), kKeyYellow);
    EXPECT_EQ(top.pixel(16 + 2, 16 + 2), kBlack);
}

TEST(ImageTilesTest, ScalingPicksTheNearestPixelRoundedDown) {
    // A 3 x 5 picture to 16: column x shows x * 3 / 16, row y shows y * 5 / 16.
    std::vector<Colour> pixels;
    for (int k = 0; k < 15; ++k) pixels.push_back(rgb(static_cast<Colour>(k), 0, 0));
    const RgbImage scaled = scaledToSquare(picture(3, 5, pixels), 16);
    ASSERT_EQ(scaled.width(), 16);
    ASSERT_EQ(scaled.height(), 16);
    const int columns[16] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    const int rows[16] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(scaled.pixel(x, y), rgb(static_cast<Colour>(rows[y] * 3 + columns[x]), 0, 0)) << x << "," << y;
}

TEST(ImageTilesTest, OnlyTheThreeCellSides) {
    for (const int side : {0, 7, 15, 48, 128})
        EXPECT_EQ(errorNumberOf([&] { ImageTileSet(CodeImagePictures{}, legendSymbols(), side); }), 9) << side;
}

TEST(ImageTilesTest, TheLookSetsTheCellSideByTheZoom) {
    struct Case {
        MapLook look;
        int zoom, side;
    };
    for (const Case& c : {Case{MapLook::Symbols, 1, 7}, Case{MapLook::Symbols, 6, 42}, Case{MapLook::Images, 1, 16},
                          Case{MapLook::Images, 2, 32}, Case{MapLook::Images, 3, 64}, Case{MapLook::Images, 6, 64}})
        EXPECT_EQ(lookCellSide(c.look, c.zoom), c.side) << c.zoom;
    EXPECT_EQ(zoomedIn(3, MapLook::Images), 3);
    EXPECT_EQ(zoomedIn(3, MapLook::Symbols), 4);
}

}  // namespace
}  // namespace gf::test
