// render-map's choice of look: the symbols (enlarged by --zoom) or the game's images (--cell).
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/ImageTiles.h"
#include "mapview/MapView.h"
#include "session/Session.h"

namespace gf::cli {

struct MapLookChoice {
    MapLook look = MapLook::Symbols;
    int cellSide = 16;  // with the images: 16, 32 or 64
};

// --look symbols|images (symbols when absent) and --cell 16|32|64 (16 when absent), from the
// options given. Error 9 for another value, for --cell with the symbols and for --zoom with the
// images: the images look sets its size by the cell, the symbols by the zoom.
MapLookChoice parseMapLook(const std::map<std::string, std::string>& options);

// The images look's tiles of the session at the chosen cell side, its codes' images read from the
// episode's archive now. An image that cannot be read leaves its code its symbol, with a warning
// on err (none: no word).
ImageTileSet imageTilesOf(const Session& session, const MapLookChoice& choice, std::ostream* err = nullptr);

// The picture of cells as the Maps panel draws it in that look: with the images, the codes'
// images of the session read from the episode's archive now, cells of the chosen side, the
// view's planes and grid.
RgbImage renderMapLook(const Session& session, const MapCellTable& cells, const MapView& view,
                       const MapLookChoice& choice, std::ostream* err = nullptr);

}  // namespace gf::cli
