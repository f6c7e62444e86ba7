// Chooses the encoder of an RGB image by its file name.
#include "picture/RgbImageFile.h"

#include "picture/BitmapFile.h"
#include "picture/PngFile.h"

namespace gf {

Bytes rgbImageFile(const RgbImage& image, const std::string& fileName) {
    return hasExtension(fileName, ".png") ? pngFile(image) : bitmapFile(image);
}

}  // namespace gf
