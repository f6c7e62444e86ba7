// RGB images as Qt images.
#pragma once

#include <QIcon>
#include <QImage>

#include "image/Image.h"

namespace gf {

// A copy of an RGB image as a Qt image of the same pixels; a null image for an empty one.
QImage toQImage(const RgbImage& image);

// An icon that shows image as it is also in a selected row: Qt would otherwise draw it tinted with
// the selection's colour, and a thumbnail or a legend tile would show colours the game never had.
QIcon untintedIcon(const QImage& image);

}  // namespace gf
