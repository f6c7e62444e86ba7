// Plain image copies: rectangles clipped to both images, row by row.
#include "image/Image.h"

#include <algorithm>
#include <cstring>

namespace gf {

RgbImage::RgbImage(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill | kOpaque) {}

// A zeroed vector is made without a pass of stores: the memory comes zeroed.
RgbImage::RgbImage(int width, int height, Zeroed)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_) {}

RgbImage RgbImage::forOverwrite(int width, int height) { return RgbImage(width, height, Zeroed{}); }

void RgbImage::fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour | kOpaque); }

namespace {

// The block that lies inside both images: target corner (x, y), source corner (srcX, srcY) and
// size, all adjusted; false when nothing is left.
bool clip(const RgbImage& dst, int& x, int& y, const RgbImage& src, int& srcX, int& srcY, int& width,
          int& height) {
    if (width <= 0 || height <= 0) return false;
    // Work in 64 bits: the corners and sizes come from callers and may be anywhere.
    int64_t dx = x, dy = y, sx = srcX, sy = srcY, w = width, h = height;
    const auto cut = [](int64_t& a, int64_t& b, int64_t& len) {
        const int64_t shift = std::max<int64_t>({0, -a, -b});
        a += shift;
        b += shift;
        len -= shift;
    };
    cut(dx, sx, w);
    cut(dy, sy, h);
    w = std::min({w, int64_t{dst.width()} - dx, int64_t{src.width()} - sx});
    h = std::min({h, int64_t{dst.height()} - dy, int64_t{src.height()} - sy});
    if (w <= 0 || h <= 0) return false;
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    srcX = static_cast<int>(sx);
    srcY = static_cast<int>(sy);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

void copyRect(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height) {
    if (&dst == &src) {
        const RgbImage block = src;  // a copy within one image reads its whole block first
        copyRect(dst, x, y, block, srcX, srcY, width, height);
        return;
    }
    if (!clip(dst, x, y, src, srcX, srcY, width, height)) return;
    for (int row = 0; row < height; ++row)
        std::memcpy(dst.row(y + row) + x, src.row(srcY + row) + srcX, sizeof(Colour) * static_cast<size_t>(width));
}

void copyKeyed(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height,
               Colour key) {
    if (&dst == &src) {
        const RgbImage block = src;
        copyKeyed(dst, x, y, block, srcX, srcY, width, height, key);
        return;
    }
    if (!clip(dst, x, y, src, srcX, srcY, width, height)) return;
    for (int row = 0; row < height; ++row) {
        const Colour* in = src.row(srcY + row) + srcX;
        Colour* out = dst.row(y + row) + x;
        for (int col = 0; col < width; ++col)
            if (in[col] != key) out[col] = in[col];
    }
}

RgbImage toRgb(const IndexedImage& image, const Palette& palette) {
    RgbImage out(image.width, image.height);
    std::array<Colour, 256> colours;
    for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = paletteColour(palette, static_cast<uint8_t>(i));
    const size_t count = std::min(image.pixels.size(), out.pixels().size());
    for (size_t i = 0; i < count; ++i) out.pixels()[i] = colours[image.pixels[i]];
    return out;
}

RgbImage scaled(const RgbImage& image, int factor) {
    if (factor <= 1) return image;
    RgbImage out = RgbImage::forOverwrite(image.width() * factor, image.height() * factor);
    for (int y = 0; y < image.height(); ++y) {
        Colour* first = out.row(y * factor);
        const Colour* in = image.row(y);
        for (int x = 0; x < image.width(); ++x) std::fill_n(first + static_cast<size_t>(x) * factor, factor, in[x]);
        for (int k = 1; k < factor; ++k) std::memcpy(out.row(y * factor + k), first, sizeof(Colour) * out.width());
    }
    return out;
}

}  // namespace gf
