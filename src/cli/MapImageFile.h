// Encoders of a drawn map for the command-line tool: 24-bit BMP and PNG file images.
#pragma once

#include <string>

#include "gamedata/FileSystem.h"
#include "picture/Raster.h"

namespace gf::cli {

// A bottom-up 24-bit Windows bitmap file image of a colour bitmap.
Bytes EncodeBmp24(const Bitmap& bitmap);

// A PNG file image (8-bit RGB) of a colour bitmap. RuntimeError 75 when the encoder fails.
Bytes EncodePng(const Bitmap& bitmap);

// PNG when fileName ends in ".png" (any case), BMP otherwise.
Bytes EncodeMapImage(const Bitmap& bitmap, const std::string& fileName);

}  // namespace gf::cli
