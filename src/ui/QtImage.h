// RGB images as Qt images.
#pragma once

#include <QImage>

#include "image/Image.h"

namespace gf {

// A copy of an RGB image as a Qt image of the same pixels; a null image for an empty one.
QImage toQImage(const RgbImage& image);

}  // namespace gf
