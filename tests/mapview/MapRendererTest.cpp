// Tests of the map renderer: tile positions, the two planes, hidden planes, defaults, redraws and read errors.
#include "mapview/MapRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "demo/ArchiveBuilder.h"
#include "fixtures/TempDir.h"
#include "gamedata/MapArchive.h"
#include "base/RuntimeError.h"
#include "fixtures/RaisedError.h"
#include "mapview/SymbolSet.h"

namespace gf {
namespace {

using demo::cell;

// Hand-made cell tables are drawn through the renderer's entry points and compared with a
// reference picture that expected() works out pixel by pixel. The fixture loads one symbol file
// before each test, so every drawing in it takes its tiles from symbols_ unless a test brings its
// own set. Archive tests go through writeMaps, which stores the maps, lists them and draws the
// first into surface_ and cells_. The list must be read before drawMap is called, because drawMap
// finds its map through episode_. Fixed colours are checked beside the reference, since the
// reference reads the same tiles as the renderer.
constexpr Colour kTileWhite = rgb(252, 252, 252);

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
    // The symbol file has to be on disk before the load: a missing file is no error and would
    // quietly give every code its default tile. The episode number 1 matches both Episode1.gfm and
    // MAP.1.
    void SetUp() override {
        dir_.writeText("Episode1.gfm", kSymbols);
        symbols_.load(symbolFilePath(dir_.path(), 1));
        folder_ = GameFolder(dir_.path());
        episode_.number = 1;
    }
    // Reads the map directory of MAP.1; the maps to list.
    ListItems loadMaps() {
        // Replaces the episode's map list, so this must run after MAP.1 is written and before
        // drawMap is handed the episode.
        episode_.maps = loadMapDirectory(folder_, 1);
        return mapItems(episode_.maps);
    }

    // Writes MAP.1 holding maps, lists them and draws map 0, as the viewer does on opening.
    void writeMaps(const std::vector<MapCellTable>& maps) {
        dir_.write("MAP.1", demo::buildMapArchive(maps));
        const ListItems items = loadMaps();
        // A wrong count ends this helper before anything is drawn, so surface_ and cells_ keep
        // their earlier contents.
        ASSERT_EQ(items.size(), maps.size());
        cells_ = drawMap(folder_, episode_, 0, symbols_, surface_);
    }

    // Takes a cell already packed by demo::cell, whose name the parameter hides here. For example
    // cell(1, 3) is 0x0301, plane 0 in the low byte and plane 1 in the high byte, and all 4096
    // entries receive it.
    static MapCellTable filled(uint16_t cell) {
        MapCellTable cells;
        cells.fill(cell);
        return cells;
    }
    // Reads the loaded tile itself, so a wrongly built tile would be wrong in the reference too;
    // that is why the tests also name palette colours directly.
    Colour tilePixel(int plane, int code, int x, int y) const {
        return symbols_.symbol(plane, code).tile.pixel(x, y);
    }
    // What a map must look like: plane 0, and over it every non-black pixel of a non-zero
    // plane-1 code; a hidden plane is left out.
    std::vector<Colour> expected(const MapCellTable& cells, MapPlanes planes = {}) const {
        std::vector<Colour> image(static_cast<size_t>(kMapPixels) * kMapPixels);
        for (int py = 0; py < kMapPixels; ++py)
            for (int px = 0; px < kMapPixels; ++px) {
                // Integer division finds the 7 x 7 tile a pixel lies in and the remainder finds
                // the place inside it. Pixel (441, 7) gives 1 * 64 + 63 = cell 127, tile pixel (0,
                // 0).
                const uint16_t cell = cells[static_cast<size_t>((py / 7) * 64 + px / 7)];
                // A hidden plane 0 counts as black ground, so plane 1 can still be drawn alone.
                Colour c = planes.plane0 ? tilePixel(0, cell & 0xFF, px % 7, py % 7) : kBlack;
                if (planes.plane1 && (cell >> 8) != 0) {
                    const Colour over = tilePixel(1, cell >> 8, px % 7, py % 7);
                    // Black in a plane-1 tile keeps whatever c already holds, which is the plane-0
                    // colour or the black ground.
                    if (over != kTransparentColour) c = over;
                }
                image[static_cast<size_t>(py) * kMapPixels + px] = c;
            }
        return image;
    }

    test::TempDir dir_;
    SymbolSet symbols_;
    GameFolder folder_;
    Episode episode_;
    MapCellTable cells_{};  // the cells of the map drawn last
    // Kept from one drawMap call to the next, so a redraw meets the pixels of the drawing before
    // it.
    RgbImage surface_;
};

TEST_F(MapRendererTest, CellsLandOnTheirTilesWithoutGaps) {
    MapCellTable cells = filled(cell(1));
    // Entries 63, 4032 and 4095 are cells (63, 0), (0, 63) and (63, 63): three corners of the map,
    // where a wrong stride or tile offset shows at once.
    for (int at : {63, 63 * 64, 63 * 64 + 63}) cells[static_cast<size_t>(at)] = cell(2);
    writeMaps({cells});

    ASSERT_EQ(surface_.width(), kMapPixels);
    ASSERT_EQ(surface_.height(), kMapPixels);
    const Colour red = kSymbolColours[4], lightBlue = kSymbolColours[9], grey = kSymbolColours[7],
                   yellow = kSymbolColours[14];
    EXPECT_EQ(surface_.pixel(0, 0), red);
    EXPECT_EQ(surface_.pixel(440, 0), red);
    // Cell 63 starts at 63 * 7 = 441, so 440 above is still the last column of cell 62 and 442 is
    // already the second pixel of the corner tile.
    EXPECT_EQ(surface_.pixel(441, 0), lightBlue) << "cell (63, 0)";
    EXPECT_EQ(surface_.pixel(442, 0), grey);
    EXPECT_EQ(surface_.pixel(441, 7), red);
    EXPECT_EQ(surface_.pixel(0, 440), red);
    EXPECT_EQ(surface_.pixel(0, 441), lightBlue) << "cell (0, 63)";
    // Pixel 447 is 63 * 7 + 6, the tile's last column and row, where the pattern's 49th digit E
    // gives yellow.
    EXPECT_EQ(surface_.pixel(447, 447), yellow) << "the last pixel drawn";
    EXPECT_EQ(surface_.pixel(441, 441), lightBlue);
    EXPECT_EQ(surface_.pixels(), expected(cells));
    // The cells drawMap returns have been through the archive and back, so this checks the reading
    // as well as the drawing.
    EXPECT_EQ(cells_, cells);
}

TEST_F(MapRendererTest, PlaneOneLiesOverPlaneZeroWithBlackLeftOut) {
    MapCellTable cells = filled(cell(1));
    cells[0] = cell(1, 3);   // grey dot over red
    cells[1] = cell(2, 4);   // green covers everything
    cells[2] = cell(0, 3);   // grey dot over plane-0 black: black drawn, dot shows
    cells[3] = cell(1, 5);   // undefined plane-1 code: solid white
    cells[4] = cell(3, 0);   // undefined plane-0 code: solid white
    writeMaps({cells});

    const Colour red = kSymbolColours[4], darkGrey = kSymbolColours[8], green = kSymbolColours[2];
    EXPECT_EQ(surface_.pixel(3, 3), darkGrey);
    EXPECT_EQ(surface_.pixel(0, 0), red) << "black of plane 1 lets plane 0 show";
    EXPECT_EQ(surface_.pixel(6, 6), red);
    EXPECT_EQ(surface_.pixel(7, 0), green) << "covers plane 0's light-blue corner";
    EXPECT_EQ(surface_.pixel(14, 0), kBlack);
    // Cell 2 covers columns 14 to 20, so column 17 in row 3 is the centre of its grey dot, while
    // (14, 0) is transparent black over plane-0 black.
    EXPECT_EQ(surface_.pixel(17, 3), darkGrey);
    EXPECT_EQ(surface_.pixel(21, 0), kTileWhite);
    EXPECT_EQ(surface_.pixel(28, 6), kTileWhite);
    EXPECT_EQ(surface_.pixels(), expected(cells));
}

TEST_F(MapRendererTest, PlaneOneCodeZeroIsNeverDrawnEvenWhenDefined) {
    MapCellTable cells;
    // Plane 0 is held to codes 0 and 1 because the tile of code 2 has a yellow pixel of its own,
    // which would upset the search for yellow below.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = cell(static_cast<uint8_t>(i % 2));  // red and black, no yellow anywhere
    writeMaps({cells});
    // Guards the premise: if code 0 were undefined, the missing yellow would prove nothing.
    EXPECT_TRUE(symbols_.symbol(1, 0).defined);
    EXPECT_EQ(surface_.pixels(), expected(cells));
    for (Colour c : surface_.pixels()) ASSERT_NE(c, kSymbolColours[14]) << "no yellow overlay";
    for (int y = 0; y < 7; ++y) EXPECT_EQ(surface_.pixel(y, 0), kBlack) << "plane-0 code 0 is black";
}

TEST_F(MapRendererTest, PlaneOneTilesComeFromPlaneOneForTheCodePlaneZeroDrewLast) {
    // Plane 0 ends with code 3 (undefined, white); plane 1 begins with code 3 (a grey dot). The
    // overlay must use plane 1's tile, not the one plane 0 drew last.
    MapCellTable cells = filled(cell(1));
    // The last cell is the last one plane 0 draws if cells go in index order, and its code equals
    // the plane-1 code of the first cell. A tile remembered by code alone would turn both checked
    // pixels white.
    cells[63 * 64 + 63] = cell(3);
    cells[0] = cell(1, 3);
    writeMaps({cells});
    EXPECT_EQ(surface_.pixel(0, 0), kSymbolColours[4]);
    EXPECT_EQ(surface_.pixel(3, 3), kSymbolColours[8]);
}

TEST_F(MapRendererTest, RedrawIsIdenticalAndAnotherMapLeavesNothingBehind) {
    MapCellTable busy;
    // The pattern repeats after six cells and pairs the codes as (1, 0), (2, 1), (3, 2), (1, 3),
    // (2, 4) and (3, 5), so defined, undefined and undrawn overlays all occur.
    for (size_t i = 0; i < busy.size(); ++i)
        busy[i] = cell(static_cast<uint8_t>(1 + i % 3), static_cast<uint8_t>(i % 6));
    const MapCellTable empty = filled(cell(0));
    writeMaps({busy, empty});

    // A copy is needed, because the next drawMap call writes to the same surface_.
    const std::vector<Colour> first = surface_.pixels();
    EXPECT_EQ(first, expected(busy));
    cells_ = drawMap(folder_, episode_, 0, symbols_, surface_);
    EXPECT_EQ(surface_.pixels(), first);

    cells_ = drawMap(folder_, episode_, 1, symbols_, surface_);
    // Code 0 has a black default tile on plane 0 and is skipped on plane 1, so any other colour
    // would be left over from the busy map.
    EXPECT_EQ(surface_.pixels(), std::vector<Colour>(first.size(), kBlack)) << "all black now";
    EXPECT_EQ(cells_, empty);
}

TEST_F(MapRendererTest, ReadErrorsLeaveTheImageAndCellsAlone) {
    // A picture and cells that are not blank come first, so that clearing them on an error would
    // be noticed.
    writeMaps({filled(cell(2, 4))});
    const std::vector<Colour> before = surface_.pixels();
    const MapCellTable cellsBefore = cells_;

    struct Case {
        const char* name;
        int mapIndex;
        bool removeArchive;
        int number;
    };
    // The missing archive has to come last, since its file is removed for good. Index 1 is just
    // past the only map, index 0.
    const Case cases[] = {
        {"nothing selected", -1, false, 9},
        {"no such map", 1, false, 9},
        {"archive missing", 0, true, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeArchive) std::remove(dir_.file("MAP.1").c_str());
        // A throw skips the assignment, so cells_ stays by itself; surface_ is passed by
        // reference, so drawMap must not touch it until the read has succeeded.
        EXPECT_EQ(test::errorNumberOf([&] { cells_ = drawMap(folder_, episode_, c.mapIndex, symbols_, surface_); }), c.number);
        EXPECT_EQ(surface_.pixels(), before);
        EXPECT_EQ(cells_, cellsBefore);
    }
}

TEST_F(MapRendererTest, RenderMapAlwaysGivesAFreshImage) {
    const MapCellTable cells = filled(cell(1, 3));
    const RgbImage drawn = renderMap(cells, symbols_);
    ASSERT_EQ(drawn.width(), kMapPixels);
    ASSERT_EQ(drawn.height(), kMapPixels);
    EXPECT_EQ(drawn.pixels(), expected(cells));

    RgbImage small(3, 3, 0x123456);
    dir_.write("MAP.1", demo::buildMapArchive({cells}));
    // Called for its effect on episode_.maps alone; writeMaps would also draw into surface_, while
    // this test draws into the small image.
    loadMaps();
    cells_ = drawMap(folder_, episode_, 0, symbols_, small);
    EXPECT_EQ(small.width(), kMapPixels);
    EXPECT_EQ(small.height(), kMapPixels);
    EXPECT_EQ(small.pixels(), expected(cells));
}

TEST_F(MapRendererTest, AHiddenPlaneIsLeftOut) {
    MapCellTable cells = filled(cell(1, 3));  // red under a grey dot
    cells[1] = cell(2, 4);                    // light grey with corners under green
    cells[2] = cell(2, 0);                    // nothing on plane 1
    const Colour red = kSymbolColours[4], darkGrey = kSymbolColours[8], green = kSymbolColours[2],
                   grey = kSymbolColours[7];

    const RgbImage plane0 = renderMap(cells, symbols_, MapPlanes{true, false});
    EXPECT_EQ(plane0.pixel(3, 3), red) << "no dot";
    // Column 8 is the second pixel of cell 1, past the light-blue corner at column 7, so the grey
    // body of the tile shows.
    EXPECT_EQ(plane0.pixel(8, 0), grey) << "no green";
    EXPECT_EQ(plane0.pixels(), expected(cells, MapPlanes{true, false}));

    const RgbImage plane1 = renderMap(cells, symbols_, MapPlanes{false, true});
    EXPECT_EQ(plane1.pixel(3, 3), darkGrey);
    EXPECT_EQ(plane1.pixel(0, 0), kBlack) << "black where plane 0 would show";
    EXPECT_EQ(plane1.pixel(8, 0), green);
    // Cell 2 has plane-1 code 0, so with plane 0 hidden nothing is drawn there and the ground
    // stays black.
    EXPECT_EQ(plane1.pixel(15, 0), kBlack);
    EXPECT_EQ(plane1.pixels(), expected(cells, MapPlanes{false, true}));

    EXPECT_EQ(renderMap(cells, symbols_, MapPlanes{false, false}).pixels(),
              std::vector<Colour>(static_cast<size_t>(kMapPixels) * kMapPixels, kBlack));
    EXPECT_EQ(renderMap(cells, symbols_, MapPlanes{}).pixels(), expected(cells)) << "both by default";
}

TEST_F(MapRendererTest, SymbolsWithoutTilesDrawNothing) {
    // A set that was never loaded holds null tiles. The renderer must pass over them and still
    // return a black image of full size.
    const SymbolSet unloaded;
    const RgbImage drawn = renderMap(filled(cell(1, 4)), unloaded);
    ASSERT_EQ(drawn.width(), kMapPixels);
    EXPECT_EQ(drawn.pixels(), std::vector<Colour>(static_cast<size_t>(kMapPixels) * kMapPixels, kBlack));
}

TEST_F(MapRendererTest, EveryPixelOfATileLandsInItsPlaceOverEveryPixelUnderIt) {
    // Tiles whose pixels all differ from their neighbours; the expected colours come straight
    // from the patterns' digits.
    std::string under, over;
    for (int k = 0; k < 49; ++k) {
        // Neighbours in a row differ by 5 and neighbours in a column by 35, which is 3 modulo 16,
        // so a shifted or transposed tile cannot match.
        under += "0123456789ABCDEF"[(5 * k + 3) % 16];
        over += k % 3 == 0 ? '0' : "0123456789ABCDEF"[(7 * k + 1) % 16];
    }
    dir_.writeText("Episode2.gfm", "[Plane 0]\r\n7=U," + under + ",Under\r\n[Plane 1]\r\n9=O," + over + ",Over\r\n");
    SymbolSet symbols;
    symbols.load(symbolFilePath(dir_.path(), 2));

    MapCellTable cells;
    // Periods of 5 and 3 give all four mixtures: cell 0 has neither plane, cell 1 both, cell 3
    // only plane 0 and cell 5 only plane 1.
    for (size_t i = 0; i < cells.size(); ++i) {
        const uint8_t plane0 = i % 5 == 0 ? 0 : 7;  // code 0: black
        const uint8_t plane1 = i % 3 == 0 ? 0 : 9;
        cells[i] = cell(plane0, plane1);
    }
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    std::vector<Colour> wanted(static_cast<size_t>(kMapPixels) * kMapPixels);
    for (int py = 0; py < kMapPixels; ++py)
        for (int px = 0; px < kMapPixels; ++px) {
            // For pixel (9, 8) the cell is 1 * 64 + 1 = 65 and k is 7 * 1 + 2 = 9. Since 65 is a
            // multiple of 5 the ground is black, and over[9] is '0', so it stays black.
            const size_t i = static_cast<size_t>((py / 7) * 64 + px / 7);
            const size_t k = static_cast<size_t>(7 * (py % 7) + px % 7);
            Colour c = i % 5 == 0 ? kBlack : kSymbolColours[static_cast<size_t>(digit(under[k]))];
            if (i % 3 != 0 && over[k] != '0') c = kSymbolColours[static_cast<size_t>(digit(over[k]))];
            wanted[static_cast<size_t>(py) * kMapPixels + px] = c;
        }
    EXPECT_EQ(renderMap(cells, symbols).pixels(), wanted);
}

TEST_F(MapRendererTest, RenderingIntoASurfaceLeavesNothingOfItBehind) {
    MapCellTable cells = filled(cell(1, 3));
    cells[5] = cell(2, 4);
    cells[6] = cell(0, 0);  // black, whatever lay there
    cells[7] = cell(0, 3);

    struct Case {
        const char* name;
        RgbImage surface;
        MapPlanes planes;
    };
    // White ground exposes any pixel the renderer fails to paint; the small and empty surfaces
    // must first be brought to the map's size.
    Case cases[] = {
        {"white surface of the right size", RgbImage(kMapPixels, kMapPixels, kTileWhite), MapPlanes{}},
        {"white surface, plane 1 hidden", RgbImage(kMapPixels, kMapPixels, kTileWhite), MapPlanes{true, false}},
        {"white surface, plane 0 hidden", RgbImage(kMapPixels, kMapPixels, kTileWhite), MapPlanes{false, true}},
        {"white surface, both hidden", RgbImage(kMapPixels, kMapPixels, kTileWhite), MapPlanes{false, false}},
        {"small surface", RgbImage(3, 3, 0x123456), MapPlanes{}},
        {"empty surface", RgbImage(), MapPlanes{true, false}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderMapInto(c.surface, cells, symbols_, c.planes);
        ASSERT_EQ(c.surface.width(), kMapPixels);
        ASSERT_EQ(c.surface.height(), kMapPixels);
        EXPECT_EQ(c.surface.pixels(), expected(cells, c.planes));
        EXPECT_EQ(c.surface, renderMap(cells, symbols_, c.planes));
    }
}

TEST_F(MapRendererTest, RedrawingTheChangedCellsGivesTheDrawingOfTheChangedMap) {
    const MapCellTable before = filled(cell(1, 3));
    MapCellTable after = before;
    after[0] = cell(2, 4);     // a corner cell
    // The redraw has to paint black here, or the old red and grey dot would remain.
    after[65] = cell(0, 0);    // black on both planes
    after[4095] = cell(2, 0);  // the last cell, plane 1 emptied
    const std::vector<int> changed = {0, 65, 4095};
    for (const MapPlanes planes : {MapPlanes{}, MapPlanes{true, false}, MapPlanes{false, true}}) {
        SCOPED_TRACE(std::to_string(planes.plane0) + std::to_string(planes.plane1));
        RgbImage surface = renderMap(before, symbols_, planes);
        renderMapCellsInto(surface, after, symbols_, planes, changed);
        EXPECT_EQ(surface.pixels(), expected(after, planes));
        // Cells not listed keep what they showed, even when the table says otherwise.
        renderMapCellsInto(surface, before, symbols_, planes, {0});
        // Only cell 0 went back to its old look, so the expected picture is the changed map with
        // that one cell restored; cells 65 and 4095 keep their new tiles.
        MapCellTable mixed = after;
        mixed[0] = before[0];
        EXPECT_EQ(surface.pixels(), expected(mixed, planes));
    }
    // A surface of another size is drawn whole; indices outside the map are passed over.
    RgbImage small(3, 3, kTileWhite);
    // -1 and 4096 lie just outside the valid range 0 to 4095. Neither names a cell, so the full
    // picture can only come from the redraw that the wrong size sets off.
    renderMapCellsInto(small, after, symbols_, {}, {-1, 4096});
    EXPECT_EQ(small.pixels(), expected(after));
}

TEST(CellCode, PlaneZeroIsTheLowBytePlaneOneTheHighByte) {
    EXPECT_EQ(cellCode(0x1234, 0), 0x34);
    EXPECT_EQ(cellCode(0x1234, 1), 0x12);
    // A full byte in one plane must not spill into the other plane's code.
    EXPECT_EQ(cellCode(0xFF00, 0), 0);
    EXPECT_EQ(cellCode(0x00FF, 1), 0);
}

}  // namespace
}  // namespace gf
