// Reading a game map back from a Tiled map file, as this program or Tiled itself saved it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/MapArchive.h"

namespace gf {

// A map as read, and the parts of the file the game will not show, each a sentence that begins
// with name: an image layer, an object layer holding objects, a hidden or reordered plane, a map
// that is not orthogonal or whose tiles are not the tilesets' 7 x 7 pixels, a tileset of another
// episode.
struct TmxMap {
    MapCellTable cells{};
    std::vector<std::string> ignored;
};

// The cells of a .tmx file. Only the map size, the layers "Plane 0" and "Plane 1" (also inside
// group layers), their gids and the two tilesets decide anything: attribute order, properties,
// image paths and external or embedded tilesets do not. A tileset is known by its source (or
// the name of an embedded one), "Episode e plane p.tsx", whatever its order or firstgid; a map
// whose tilesets are named otherwise takes the plane-0 one first. episode (0: any) is the map's:
// a tileset of another episode is noted among the ignored parts. Layer data may be csv, base64
// (plain, zlib, gzip or zstd) or one <tile> element per cell. name starts every error: 13 for a
// file that is no Tiled map or a form of it that is not read (an infinite map, an unknown
// encoding), 9 for a wrong size, a missing or extra layer, a flipped or rotated tile, an empty
// plane-0 cell, a tile of the wrong plane or of no tileset, each naming the cell.
TmxMap readTmxMapNoting(const char* text, size_t size, const std::string& name, int32_t episode = 0);
MapCellTable readTmxMap(const char* text, size_t size, const std::string& name);
inline MapCellTable readTmxMap(const std::string& text, const std::string& name) {
    return readTmxMap(text.data(), text.size(), name);
}

}  // namespace gf
