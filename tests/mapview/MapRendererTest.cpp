// Tests of the map renderer: tile positions, the two planes, defaults, redraws and read errors.
#include "mapview/MapRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "demo/ArchiveBuilder.h"
#include "fixtures/TempDir.h"
#include "gamedata/MapArchive.h"
#include "gamedata/AppInfo.h"
#include "gamedata/RuntimeError.h"
#include "mapview/SymbolSet.h"

namespace gf {
namespace {

using demo::Cell;

constexpr ColorRef kTileWhite = 0xFCFCFC;

// Plane-0 codes: 1 solid red, 2 light grey with a light-blue top-left and a yellow bottom-right
// pixel, 3 undefined (white). Plane-1 codes: 0 defined as solid yellow (never drawn), 3 black
// with a dark-grey centre, 4 solid green, 5 undefined (white).
const std::string kSymbols =
    "[Plane 0]\r\n"
    "1=R," + std::string(49, '4') + ",Red\r\n"
    "2=C,9" + std::string(47, '7') + "E,Corner\r\n"
    "[Plane 1]\r\n"
    "0=Y," + std::string(49, 'E') + ",Yellow\r\n"
    "3=G," + std::string(24, '0') + "8" + std::string(24, '0') + ",Grey dot\r\n"
    "4=V," + std::string(49, '2') + ",Green\r\n";

class MapRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = Program().folder;
        Program().folder = dir_.path();
        dir_.writeText("Episode1.gfm", kSymbols);
        initColourTable();
        loadMapSymbols(1);
        state_.folder = dir_.path();
        state_.episode = 1;
    }
    void TearDown() override { Program().folder = savedFolder_; }

    // Writes MAP.1 holding maps and lists them (which selects and draws map 0 through OnClick).
    void writeMaps(const std::vector<MapCellTable>& maps) {
        dir_.write("MAP.1", demo::buildMapArchive(maps));
        lstMap_.OnClick = [this] { drawMap(state_, lstMap_, picMap_); };
        ASSERT_TRUE(loadMapList(state_, lstMap_));
    }

    static MapCellTable filled(uint16_t cell) {
        MapCellTable cells;
        cells.fill(cell);
        return cells;
    }
    static ColorRef tilePixel(int plane, int code, int x, int y) {
        return Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)].Picture->GetBitmap()->Pixel(x, y);
    }
    // What a map must look like: plane 0, and over it every non-black pixel of a non-zero
    // plane-1 code.
    static std::vector<ColorRef> expected(const MapCellTable& cells) {
        std::vector<ColorRef> image(static_cast<size_t>(kMapPixels) * kMapPixels);
        for (int py = 0; py < kMapPixels; ++py)
            for (int px = 0; px < kMapPixels; ++px) {
                const uint16_t cell = cells[static_cast<size_t>((py / 7) * 64 + px / 7)];
                ColorRef c = tilePixel(0, cell & 0xFF, px % 7, py % 7);
                if ((cell >> 8) != 0) {
                    const ColorRef over = tilePixel(1, cell >> 8, px % 7, py % 7);
                    if (over != TransparentColour) c = over;
                }
                image[static_cast<size_t>(py) * kMapPixels + px] = c;
            }
        return image;
    }

    test::TempDir dir_;
    GameSession state_;
    MemoryListBox lstMap_;
    Bitmap picMap_{kMapPixels, kMapPixels, false};

private:
    std::string savedFolder_;
};

TEST_F(MapRendererTest, CellsLandOnTheirTilesWithoutGaps) {
    MapCellTable cells = filled(cell(1));
    for (int at : {63, 63 * 64, 63 * 64 + 63}) cells[static_cast<size_t>(at)] = cell(2);
    writeMaps({cells});

    ASSERT_EQ(picMap_.width(), kMapPixels);
    ASSERT_EQ(picMap_.height(), kMapPixels);
    const ColorRef red = ColourTable[4], lightBlue = ColourTable[9], grey = ColourTable[7],
                   yellow = ColourTable[14];
    EXPECT_EQ(picMap_.Pixel(0, 0), red);
    EXPECT_EQ(picMap_.Pixel(440, 0), red);
    EXPECT_EQ(picMap_.Pixel(441, 0), lightBlue) << "cell (63, 0)";
    EXPECT_EQ(picMap_.Pixel(442, 0), grey);
    EXPECT_EQ(picMap_.Pixel(441, 7), red);
    EXPECT_EQ(picMap_.Pixel(0, 440), red);
    EXPECT_EQ(picMap_.Pixel(0, 441), lightBlue) << "cell (0, 63)";
    EXPECT_EQ(picMap_.Pixel(447, 447), yellow) << "the last pixel drawn";
    EXPECT_EQ(picMap_.Pixel(441, 441), lightBlue);
    EXPECT_EQ(picMap_.pixels(), expected(cells));
    EXPECT_EQ(state_.mapCells, cells);
}

TEST_F(MapRendererTest, PlaneOneLiesOverPlaneZeroWithBlackLeftOut) {
    MapCellTable cells = filled(cell(1));
    cells[0] = cell(1, 3);   // grey dot over red
    cells[1] = cell(2, 4);   // green covers everything
    cells[2] = cell(0, 3);   // grey dot over plane-0 black: black drawn, dot shows
    cells[3] = cell(1, 5);   // undefined plane-1 code: solid white
    cells[4] = cell(3, 0);   // undefined plane-0 code: solid white
    writeMaps({cells});

    const ColorRef red = ColourTable[4], darkGrey = ColourTable[8], green = ColourTable[2];
    EXPECT_EQ(picMap_.Pixel(3, 3), darkGrey);
    EXPECT_EQ(picMap_.Pixel(0, 0), red) << "black of plane 1 lets plane 0 show";
    EXPECT_EQ(picMap_.Pixel(6, 6), red);
    EXPECT_EQ(picMap_.Pixel(7, 0), green) << "covers plane 0's light-blue corner";
    EXPECT_EQ(picMap_.Pixel(14, 0), 0u);
    EXPECT_EQ(picMap_.Pixel(17, 3), darkGrey);
    EXPECT_EQ(picMap_.Pixel(21, 0), kTileWhite);
    EXPECT_EQ(picMap_.Pixel(28, 6), kTileWhite);
    EXPECT_EQ(picMap_.pixels(), expected(cells));
}

TEST_F(MapRendererTest, PlaneOneCodeZeroIsNeverDrawnEvenWhenDefined) {
    MapCellTable cells;
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = cell(static_cast<uint8_t>(i % 2));  // red and black, no yellow anywhere
    writeMaps({cells});
    EXPECT_TRUE(Symbols[1][0].defined);
    EXPECT_EQ(picMap_.pixels(), expected(cells));
    for (ColorRef c : picMap_.pixels()) ASSERT_NE(c, ColourTable[14]) << "no yellow overlay";
    for (int y = 0; y < 7; ++y) EXPECT_EQ(picMap_.Pixel(y, 0), 0u) << "plane-0 code 0 is black";
}

TEST_F(MapRendererTest, PlaneOneStartsWithoutATileSelected) {
    // Plane 0 ends with code 3 (undefined, white); plane 1 begins with code 3 (a grey dot). The
    // overlay must use plane 1's tile, not the one plane 0 left selected.
    MapCellTable cells = filled(cell(1));
    cells[63 * 64 + 63] = cell(3);
    cells[0] = cell(1, 3);
    writeMaps({cells});
    EXPECT_EQ(picMap_.Pixel(0, 0), ColourTable[4]);
    EXPECT_EQ(picMap_.Pixel(3, 3), ColourTable[8]);
}

TEST_F(MapRendererTest, RedrawIsIdenticalAndAnotherMapLeavesNothingBehind) {
    MapCellTable busy;
    for (size_t i = 0; i < busy.size(); ++i)
        busy[i] = cell(static_cast<uint8_t>(1 + i % 3), static_cast<uint8_t>(i % 6));
    const MapCellTable empty = filled(cell(0));
    writeMaps({busy, empty});

    const std::vector<ColorRef> first = picMap_.pixels();
    EXPECT_EQ(first, expected(busy));
    lstMap_.Select(0);
    EXPECT_EQ(picMap_.pixels(), first);

    lstMap_.Select(1);
    EXPECT_EQ(picMap_.pixels(), std::vector<ColorRef>(first.size(), 0)) << "all black now";
    EXPECT_EQ(state_.mapCells, empty);
}

TEST_F(MapRendererTest, ReadErrorsLeaveThePictureAndCellsAlone) {
    writeMaps({filled(cell(2, 4))});
    const std::vector<ColorRef> before = picMap_.pixels();
    const MapCellTable cellsBefore = state_.mapCells;

    struct Case {
        const char* name;
        std::function<void()> arrange;
        int number;
    };
    const Case cases[] = {
        {"nothing selected", [this] { lstMap_.OnClick = nullptr; lstMap_.Select(-1); }, ErrSubscriptOutOfRange},
        {"archive missing", [this] { lstMap_.Select(0); std::remove(dir_.file("MAP.1").c_str()); }, ErrFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lstMap_.OnClick = nullptr;
        c.arrange();
        try {
            drawMap(state_, lstMap_, picMap_);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(picMap_.pixels(), before);
        EXPECT_EQ(state_.mapCells, cellsBefore);
    }
}

TEST_F(MapRendererTest, RenderMapAlwaysGivesAFreshSurface) {
    const MapCellTable cells = filled(cell(1, 3));
    auto drawn = renderMap(cells);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixels(), expected(cells));

    Bitmap small(3, 3, false);
    small.Fill(0x123456);
    dir_.write("MAP.1", demo::buildMapArchive({cells}));
    loadMapList(state_, lstMap_);
    drawMap(state_, lstMap_, small);
    EXPECT_EQ(small.width(), kMapPixels);
    EXPECT_EQ(small.pixels(), expected(cells));
}

}  // namespace
}  // namespace gf
