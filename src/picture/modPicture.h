// Displayable pictures: an 8-bit bitmap file image drawn with the shared palette, and the wrapping
// of a bitmap in a picture that owns it.
#pragma once

#include <cstdint>
#include <memory>

#include "gamedata/FileSystem.h"
#include "picture/Raster.h"

namespace gf {

// Largest width or height, and largest pixel count, accepted from a bitmap file image.
inline constexpr int32_t kMaxPictureSide = 65535;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

// A picture of biWidth x biHeight pixels, the right way up, coloured from the shared Palette (the
// file's own colour table is not read). Rows are taken from offset 1078 whatever bfOffBits says;
// row padding never shows. When biBitCount is not 8 the picture is blank (black) of the stated
// size. Error 9 when the header or the rows it claims run past the end of bmpData, or when
// biWidth/biHeight is not in 1..65535 or the picture would exceed kMaxPicturePixels.
std::unique_ptr<Picture> BMPDataToPicture(const Bytes& bmpData);

// Wraps bitmap in a picture that owns it from now on (palette: kept, always 0 here).
std::unique_ptr<Picture> BitmapToPicture(std::unique_ptr<Bitmap> bitmap, uint32_t palette = 0);

}  // namespace gf
