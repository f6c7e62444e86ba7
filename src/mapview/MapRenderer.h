// The map renderer: a map's 64 x 64 cells drawn with the tiles of a tile source, 7 x 7 symbol tiles into 448 x 448.
#pragma once

#include <vector>

#include "gamedata/Episode.h"
#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/SymbolSet.h"
#include "mapview/TileSource.h"

namespace gf {

// The side of a map drawn with tiles of tileSide pixels.
inline constexpr int mapPixels(int tileSide) { return kMapSide * tileSide; }
// The side of a map drawn with the symbols, the viewer's map at zoom 1.
inline constexpr int kMapPixels = mapPixels(kSymbolSide);  // 448

// Which planes a drawing shows; both unless the viewer hides one.
struct MapPlanes {
    bool plane0 = true;
    bool plane1 = true;
};

// The code a cell holds on a plane: plane 0 in the low byte, plane 1 in the high byte.
inline int cellCode(uint16_t cell, int plane) { return plane == 0 ? (cell & 0xFF) : (cell >> 8); }

// A new image of mapPixels(tiles.tileSide()) a side of the cells drawn with the tiles: black (the
// map picture's background), then plane 0, then plane 1, each tile as its blend says (with the
// symbols: plane 0 opaque, plane 1 with kTransparentColour left out and its code 0 never drawn).
// A code without a tile is skipped; a hidden plane is left out. Error 9 for a source whose tile
// side is not 1 to kMaxTileSide.
RgbImage renderMap(const MapCellTable& cells, const TileSource& tiles, MapPlanes planes = {});

// The same drawing into surface, which becomes the drawing's size: a surface of that size already
// keeps its pixel memory, and every pixel is drawn again, so nothing of an earlier map is left.
void renderMapInto(RgbImage& surface, const MapCellTable& cells, const TileSource& tiles, MapPlanes planes = {});

// Draws again only the listed cells (indices 64y + x) of a drawing renderMapInto made with the same
// tiles and planes, so that it then shows cells: a painted stroke costs its own cells, not the
// map. A surface of another size is drawn whole.
void renderMapCellsInto(RgbImage& surface, const MapCellTable& cells, const TileSource& tiles, MapPlanes planes,
                        const std::vector<int>& which);
// The same into the pixels of a drawing another image type holds: mapPixels(tiles.tileSide())
// rows of that many pixels, each stride pixels after the one before.
void renderMapCellsInto(Colour* pixels, size_t stride, const MapCellTable& cells, const TileSource& tiles,
                        MapPlanes planes, const std::vector<int>& which);

// Reads map mapIndex of the episode from its archive, replaces surface by the drawing of it and
// returns its cells. Errors of the reading step (53 missing archive, 9 no such map) leave surface
// untouched.
MapCellTable drawMap(const GameFolder& folder, const Episode& episode, int mapIndex, const TileSource& tiles,
                     RgbImage& surface);

}  // namespace gf
