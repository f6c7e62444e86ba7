// Turns top-row-first 8-bit pixels into a complete Windows bitmap file image.
#pragma once

#include <cstdint>

#include "gamedata/FileSystem.h"

namespace gf {

inline constexpr int kBmpHeaderSize = 1078;  // file header, info header, 256-entry colour table

// Width rounded up to a multiple of 4.
inline int32_t BmpRowSize(int32_t width) { return width % 4 == 0 ? width : width + 4 - width % 4; }

// Replaces buffer (width * height pixels, top row first) by the bitmap file image: the palette as
// colour table, rows bottom-up, each padded with zeros to a multiple of 4 bytes.
void AddBMPHeader(int32_t width, int32_t height, Bytes& buffer);

}  // namespace gf
