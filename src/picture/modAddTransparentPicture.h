// Copies a block of one drawing context onto another, leaving out one colour.
#pragma once

#include <cstdint>

#include "picture/Raster.h"

namespace gf {

// Copies the Width x Height block at (SrcX, SrcY) of SrcDC to (X, Y) of DestDC, leaving every
// target pixel unchanged where the source pixel equals TransColor exactly. Composed off-screen
// with a monochrome mask; DestDC is written once at the end. SrcDC's background colour is
// restored before returning. Nothing happens when Width or Height is not positive.
void AddTransparentPicture(DrawingContext& DestDC, int32_t X, int32_t Y, int32_t Width,
                           int32_t Height, DrawingContext& SrcDC, int32_t SrcX, int32_t SrcY,
                           ColorRef TransColor);

}  // namespace gf
