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
    // Pixels of a colour the palette holds at several indices, given the lowest of them where
    // the image before held no index of that colour at that place.
    size_t duplicatePixels = 0;
};

// An indexed picture whose palette agrees with the game's entry for entry keeps its indices.
// Any other is mapped colour by colour: a colour the game's palette holds becomes its lowest
// index, another the index of the nearest colour (least sum of squared differences, the lowest
// index among equals), counted in inexactPixels. A colour the palette holds at several indices
// keeps the index of before (the image as the game has it, when of the same size) where before
// holds one of those indices at that place; elsewhere it is counted in duplicatePixels.
MappedImage mapToGamePalette(const DecodedPicture& picture, const PaletteRgb& palette,
                             const IndexedImage* before = nullptr);

// The game's palette from the bytes of GAME.PAL, red, green, blue, as the PNG files carry it;
// colours a short file lacks are black.
PaletteRgb gamePaletteRgb(const Bytes& paletteFile);

}  // namespace gf
