// Windows bitmap file images built in memory: 8-bit with a palette as colour table, and 24-bit.
#pragma once

#include <cstdint>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf {

inline constexpr int kBmpHeaderSize = 1078;  // file header, info header, 256-entry colour table

// Width rounded up to a multiple of 4.
inline int32_t bmpRowSize(int32_t width) { return width % 4 == 0 ? width : width + 4 - width % 4; }

// Replaces buffer (width * height pixels, top row first) by the bitmap file image: the palette as
// colour table, rows bottom-up, each padded with zeros to a multiple of 4 bytes.
void wrapInBitmapFile(int32_t width, int32_t height, Bytes& buffer, const Palette& palette);

// The complete 8-bit bitmap file image of an indexed image.
Bytes bitmapFile(const IndexedImage& image, const Palette& palette);

// The complete 24-bit bitmap file image of an RGB image: no colour table, rows bottom-up, each
// pixel blue, green, red, rows padded with zeros to a multiple of 4 bytes, 72 dots per inch.
Bytes bitmapFile(const RgbImage& image);

}  // namespace gf
