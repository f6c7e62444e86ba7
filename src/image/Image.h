// Plain images: an indexed image, an RGB image, the palette that joins them, and the two copies
// the map renderer needs (a rectangle copy and a keyed copy).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf {

// 256 entries of blue, green, red, 0: the byte order of a bitmap colour table.
using Palette = std::array<std::array<uint8_t, 4>, 256>;

// A packed colour value: red + 256 * green + 65536 * blue.
using ColorRef = uint32_t;

inline constexpr ColorRef rgb(ColorRef red, ColorRef green, ColorRef blue) {
    return red | (green << 8) | (blue << 16);
}
inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;

inline ColorRef paletteColour(const Palette& palette, uint8_t index) {
    const auto& e = palette[index];
    return rgb(e[2], e[1], e[0]);
}

// width x height colour indices, row by row, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// width x height colour values, row by row, top row first; a new image is black.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, ColorRef fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The colour of (x, y); 0 outside.
    ColorRef pixel(int x, int y) const {
        return contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    // Sets (x, y) to the colour's 24 bits; ignored outside.
    void setPixel(int x, int y, ColorRef colour) {
        if (contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour & 0xFFFFFF;
    }
    void fill(ColorRef colour);

    const ColorRef* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    ColorRef* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::vector<ColorRef>& pixels() const { return pixels_; }
    std::vector<ColorRef>& pixels() { return pixels_; }

    bool operator==(const RgbImage& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<ColorRef> pixels_;
};

// Copies the width x height block at (srcX, srcY) of src to (x, y) of dst, clipped to both.
// src may be dst: the block is read whole before anything is written.
void copyRect(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height);

// As copyRect, but a source pixel equal to key leaves the target pixel as it was.
void copyKeyed(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height,
               ColorRef key);

// The indexed image in the palette's colours.
RgbImage toRgb(const IndexedImage& image, const Palette& palette);

// The image enlarged by a whole factor (1 and more), every pixel a factor x factor block.
RgbImage scaled(const RgbImage& image, int factor);

}  // namespace gf
