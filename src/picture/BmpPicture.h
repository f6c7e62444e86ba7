// Bitmap files from anywhere (a paint program's output) read as pictures to map to the palette.
#pragma once

#include <string>

#include "base/FileSystem.h"
#include "picture/PngReader.h"

namespace gf {

// True when the bytes begin as a bitmap file ("BM").
bool isBitmapFile(const Bytes& file);

// An uncompressed bitmap file of 8 bits per pixel (indexed, its colour table as the palette) or
// 24 or 32 (RGB, the fourth byte passed over), bottom-up or top-down, with a header of 40 bytes
// or more. name starts every error: 13 for bytes that are no bitmap or one of another form, 62
// for a file that ends early, 9 for a side of 0 or above maxSide, or an index past the end of
// the colour table.
DecodedPicture decodeBitmapPicture(const Bytes& file, const std::string& name, int maxSide = 4096);

// A PNG or a bitmap file, by its first bytes: the pictures an image of the game is replaced by.
// Error 13 for any other.
DecodedPicture decodePicture(const Bytes& file, const std::string& name, int maxSide = 4096);

}  // namespace gf
