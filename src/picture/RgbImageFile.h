// The file image of an RGB image (a drawn map) in the format its file name asks for.
#pragma once

#include <string>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf {

// A PNG when fileName ends in ".png" (any case), a 24-bit bitmap otherwise. RuntimeError 75 when
// the PNG encoder fails.
Bytes rgbImageFile(const RgbImage& image, const std::string& fileName);

}  // namespace gf
