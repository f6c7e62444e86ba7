// The map renderer: a map's 64 x 64 cells drawn as 7 x 7 symbol tiles into a 448 x 448 image.
#pragma once

#include "gamedata/Episode.h"
#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/SymbolSet.h"

namespace gf {

inline constexpr int kMapPixels = 448;  // 64 cells x 7 pixels

// Which planes a drawing shows; both unless the viewer hides one.
struct MapPlanes {
    bool plane0 = true;
    bool plane1 = true;
};

// The code a cell holds on a plane: plane 0 in the low byte, plane 1 in the high byte.
inline int cellCode(uint16_t cell, int plane) { return plane == 0 ? (cell & 0xFF) : (cell >> 8); }

// A new 448 x 448 image of the cells drawn with the symbols: black (the map picture's background),
// plane 0 opaque, then plane 1 with kTransparentColour left out (plane-1 code 0 is never drawn).
// A code whose symbol has no tile yet is skipped; a hidden plane is left out.
RgbImage renderMap(const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes = {});

// The same drawing into surface, which becomes 448 x 448: a surface of that size already keeps
// its pixel memory, and every pixel is drawn again, so nothing of an earlier map is left.
void renderMapInto(RgbImage& surface, const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes = {});

// Reads map mapIndex of the episode from its archive, replaces surface by the drawing of it
// (448 x 448) and returns its cells. Errors of the reading step (53 missing archive, 9 no such
// map) leave surface untouched.
MapCellTable drawMap(const GameFolder& folder, const Episode& episode, int mapIndex, const SymbolSet& symbols,
                     RgbImage& surface);

}  // namespace gf
