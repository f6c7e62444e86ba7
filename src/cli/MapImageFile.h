// Encoders of a drawn map for the command-line tool: 24-bit BMP and PNG file images.
#pragma once

#include <string>

#include "gamedata/FileSystem.h"
#include "image/Image.h"

namespace gf::cli {

// A bottom-up 24-bit Windows bitmap file image of a colour bitmap.
Bytes encodeBmp24(const RgbImage& image);

// A PNG file image (8-bit RGB) of a colour bitmap. RuntimeError 75 when the encoder fails.
Bytes encodePng(const RgbImage& image);

// PNG when fileName ends in ".png" (any case), BMP otherwise.
Bytes encodeMapImage(const RgbImage& image, const std::string& fileName);

}  // namespace gf::cli
