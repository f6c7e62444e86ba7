// What the first-person view is drawn from: a map's cells, the images of its codes turned into
// columns, and the palette colours of the floor, the ceiling and the map's edge.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/Episode.h"
#include "gamedata/GameFolder.h"
#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/CodeImages.h"
#include "mapview/TileSource.h"

namespace gf {

// An image kept column by column, each column from its top row down, as the image archive stores
// it: the view draws a column of the screen from one column of an image.
struct WalkTexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> columns;  // width * height
    int transparent = -1;          // the palette index left out (a sprite), -1 for none

    const uint8_t* column(int x) const { return columns.data() + static_cast<size_t>(x) * height; }
};

// The textures of the codes: a plane-0 code with an image is a wall (its image on every face), a
// plane-1 code with an image a sprite. A wall whose image could not be read is still a wall and
// is drawn in the edge colour; a sprite whose image could not be read is not drawn.
struct WalkTextures {
    std::array<bool, kCellCodes> solid{};
    std::array<WalkTexture, kCellCodes> walls;    // width 0: no image (the edge colour)
    std::array<WalkTexture, kCellCodes> sprites;  // width 0: no sprite
    // "Group 3, image 0: <the reader's error>" for each image that could not be read.
    std::vector<std::string> unreadable;
};

// The image rows (top row first) turned into columns; transparent as for WalkTexture.
WalkTexture walkTexture(const IndexedImage& image, int transparent = -1);

// Reads the image (group, image) of the episode; raises the reader's RuntimeError.
using EpisodeImageReader = std::function<IndexedImage(int32_t group, int32_t image)>;
// The textures of every code that images maps, each image read once through read.
WalkTextures walkTextures(const CodeImages& images, const EpisodeImageReader& read);

// The palette indices of what no image covers.
struct WalkColours {
    uint8_t ceiling = 0;
    uint8_t floor = 0;
    uint8_t edge = 0;  // the faces of the map's edge, and of walls whose image cannot be read
};

// The colours the view takes from a palette: for each, the entry nearest to a fixed colour (the
// lowest index of equals): the ceiling dark grey (48, 48, 48), the floor a mid grey
// (112, 112, 112), the edge black. Grey suits any game's walls and keeps the floor and the
// ceiling apart from them and from each other.
inline constexpr Colour kWalkCeilingColour = rgb(48, 48, 48);
inline constexpr Colour kWalkFloorColour = rgb(112, 112, 112);
inline constexpr Colour kWalkEdgeColour = rgb(0, 0, 0);
WalkColours walkColours(const Palette& palette);
// The entry of the palette nearest to colour (squared distance in red, green and blue).
uint8_t nearestPaletteIndex(const Palette& palette, Colour colour);

// Everything one map's view is drawn from, built whole.
struct WalkScene {
    MapCellTable cells{};  // low byte plane 0, high byte plane 1
    WalkTextures textures;
    WalkColours colours;
};

// The scene of map mapIndex of the episode of folder, with the images that images maps (read
// from the episode's image archive) and the colours of palette: what the window and the command
// line both draw. The errors of readEpisodeMap; an image that cannot be read is noted in
// textures.unreadable.
WalkScene readWalkScene(const GameFolder& folder, const Episode& episode, const CodeImages& images,
                        const Palette& palette, int mapIndex);

}  // namespace gf
