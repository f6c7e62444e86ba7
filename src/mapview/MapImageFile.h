// Encoders of a drawn map: 24-bit BMP and PNG file images, for map images the window and the
// command-line tool save.
#pragma once

#include <string>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf {

// A bottom-up 24-bit Windows bitmap file image of a colour bitmap.
Bytes encodeBmp24(const RgbImage& image);

// A PNG file image (8-bit RGB) of a colour bitmap. RuntimeError 75 when the encoder fails.
Bytes encodePng(const RgbImage& image);

// PNG when fileName ends in ".png" (any case), BMP otherwise.
Bytes encodeMapImage(const RgbImage& image, const std::string& fileName);

}  // namespace gf
