// PNG file images built in memory with libpng: indexed images with their whole palette, and RGB images.
#pragma once

#include <array>
#include <cstdint>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf {

// 256 palette entries in the game's order, each red, green, blue.
using PaletteRgb = std::array<std::array<uint8_t, 3>, 256>;

// A PNG of colour type 3 (palette indices), bit depth 8, whose PLTE chunk holds all 256 entries of
// paletteRgb in their order, byte for byte, and no transparency. indices: width * height bytes,
// row-major, top row first. Written for speed (zlib level 1, no row filters), as exports write
// thousands. RuntimeError 9 when width or height is below 1 or a pointer is null, 75 when libpng
// fails.
Bytes encodeIndexedPng(int width, int height, const uint8_t* indices, const PaletteRgb& paletteRgb);

// A PNG of colour type 2 (RGB), bit depth 8, compressed harder than the indexed one (drawn maps
// are saved one at a time). pixels: width * height colour values 0xAARRGGBB (the alpha byte
// ignored), row-major, top row first. Fails as encodeIndexedPng does.
Bytes encodeRgbPng(int width, int height, const Colour* pixels);

// The indexed PNG of an image, its PLTE the palette's red, green and blue in palette order.
// RuntimeError 9 also when the image holds fewer than width * height pixels.
Bytes pngFile(const IndexedImage& image, const Palette& palette);

// The RGB PNG of an image.
Bytes pngFile(const RgbImage& image);

}  // namespace gf
