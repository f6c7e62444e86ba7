// A decoded picture's pixels as indices of the game's palette.
#pragma once

#include <cstddef>

#include "base/FileSystem.h"

#include "image/Image.h"
#include "picture/PngFile.h"
#include "picture/PngReader.h"

namespace gf {

struct MappedImage {
    IndexedImage image;
    size_t inexactPixels = 0;  // pixels whose colour the palette lacks, given the nearest
};

// An indexed picture whose palette agrees with the game's entry for entry keeps its indices.
// Any other is mapped colour by colour: a colour the game's palette holds becomes its lowest
// index, another the index of the nearest colour (least sum of squared differences, the lowest
// index among equals), counted in inexactPixels.
MappedImage mapToGamePalette(const DecodedPicture& picture, const PaletteRgb& palette);

// The game's palette from the bytes of GAME.PAL, red, green, blue, as the PNG files carry it;
// colours a short file lacks are black.
PaletteRgb gamePaletteRgb(const Bytes& paletteFile);

}  // namespace gf
