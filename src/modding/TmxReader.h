// Reading a game map back from a Tiled map file, as this program or Tiled itself saved it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gamedata/MapArchive.h"

namespace gf {

// The cells of a .tmx file. Only the map size, the layers "Plane 0" and "Plane 1", their gids and
// the firstgid of the two tilesets (the plane-0 one first) decide anything: attribute order,
// properties, image paths and external or embedded tilesets do not. Layer data may be csv, base64
// (plain, zlib, gzip or zstd) or one <tile> element per cell. name starts every error: 13 for a
// file that is no Tiled map or a form of it that is not read (an infinite map, an unknown
// encoding), 9 for a wrong size, a missing or extra layer, a flipped or rotated tile, an empty
// plane-0 cell, a tile of the wrong plane or of no tileset, each naming the cell.
MapCellTable readTmxMap(const char* text, size_t size, const std::string& name);
inline MapCellTable readTmxMap(const std::string& text, const std::string& name) {
    return readTmxMap(text.data(), text.size(), name);
}

}  // namespace gf
