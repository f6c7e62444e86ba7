// Tiled maps of the game's maps: the map file with its two plane layers, and the two tilesets.
#pragma once

#include <cstdint>
#include <string>

#include "base/FileSystem.h"
#include "gamedata/MapArchive.h"
#include "mapview/SymbolSet.h"

namespace gf {

inline constexpr int kTilesetColumns = 16;  // 16 x 16 tiles of 7 x 7: a 112 x 112 sheet
inline constexpr uint32_t kPlane0FirstGid = 1;
inline constexpr uint32_t kPlane1FirstGid = 1 + kSymbolCodes;

// The .tmx text: orthogonal, 64 x 64 cells of 7 x 7 pixels, the plane-0 tileset (firstgid 1)
// then the plane-1 tileset (firstgid 257) by their file names, layers "Plane 0" and "Plane 1"
// in csv. A cell's gid is firstgid + code; plane-1 code 0 is the empty cell, gid 0.
std::string buildTmxMap(const MapCellTable& cells, const std::string& plane0Tileset, const std::string& plane1Tileset);

// The .tsx text of one plane's tileset: 256 tiles, tile id = code, each with the symbol's name
// as its "name" property; sheet: the file name of its tile sheet. Plane 1 keys out black, as the
// viewer draws the overlay.
std::string buildTileset(const SymbolSet& symbols, int plane, const std::string& name, const std::string& sheet);

// The tile sheet of one plane as a PNG file image: code c at column c mod 16, row c div 16.
Bytes buildTileSheet(const SymbolSet& symbols, int plane);

}  // namespace gf
