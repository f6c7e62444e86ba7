// Decoding of the bitmap file images the program builds: an 8-bit image drawn with a palette.
#pragma once

#include <cstdint>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf {

// Largest width or height, and largest pixel count, accepted from a bitmap file image. Game
// images are at most 255 x 255; the pixel bound keeps a header alone from asking for more than
// 4 MB of picture.
inline constexpr int32_t kMaxPictureSide = 65535;
inline constexpr int64_t kMaxPicturePixels = int64_t{1024} * 1024;

// The image of an 8-bit bitmap file image, biWidth x biHeight pixels the right way up, coloured
// from the given palette (the file's own colour table is not read). Rows are taken from offset
// 1078 whatever bfOffBits says; row padding never shows. When biBitCount is not 8 the image is
// blank (black) of the stated size. Error 9 when the header or the rows it claims run past the
// end of bmpData, or when biWidth/biHeight is not in 1..65535 or the image would exceed
// kMaxPicturePixels.
RgbImage decodeBitmapFile(const Bytes& bmpData, const Palette& palette);

}  // namespace gf
