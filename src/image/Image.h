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

// A colour value as Qt keeps one (QRgb): 0xAARRGGBB, alpha in the top byte, blue in the low one.
// The window shows an image's pixels as they are, without a conversion per pixel.
using Colour = uint32_t;

inline constexpr Colour kOpaque = 0xFF000000;

// An opaque colour of 8-bit red, green and blue.
inline constexpr Colour rgb(Colour red, Colour green, Colour blue) {
    return kOpaque | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}
inline constexpr uint8_t redOf(Colour c) { return static_cast<uint8_t>(c >> 16); }
inline constexpr uint8_t greenOf(Colour c) { return static_cast<uint8_t>(c >> 8); }
inline constexpr uint8_t blueOf(Colour c) { return static_cast<uint8_t>(c); }

inline constexpr Colour kBlack = rgb(0, 0, 0);
inline constexpr Colour kWhite = rgb(255, 255, 255);

inline Colour paletteColour(const Palette& palette, uint8_t index) {
    const auto& e = palette[index];
    return rgb(e[2], e[1], e[0]);
}

// width x height colour indices, row by row, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// width x height opaque colour values, row by row, top row first; a new image is black.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, Colour fill = kBlack);
    // An image whose every pixel the caller sets next; until then its pixels are 0, no colour. It
    // costs no pass over the pixels, which counts for the large images of a zoomed map.
    static RgbImage forOverwrite(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // The colour of (x, y); 0 outside.
    Colour pixel(int x, int y) const {
        return contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    // Sets (x, y) to the colour, made opaque; ignored outside.
    void setPixel(int x, int y, Colour colour) {
        if (contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour | kOpaque;
    }
    void fill(Colour colour);

    const Colour* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    Colour* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const std::vector<Colour>& pixels() const { return pixels_; }
    std::vector<Colour>& pixels() { return pixels_; }

    bool operator==(const RgbImage& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    struct Zeroed {};
    RgbImage(int width, int height, Zeroed);

    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

// Copies the width x height block at (srcX, srcY) of src to (x, y) of dst, clipped to both.
// src may be dst: the block is read whole before anything is written.
void copyRect(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height);

// As copyRect, but a source pixel equal to key leaves the target pixel as it was.
void copyKeyed(RgbImage& dst, int x, int y, const RgbImage& src, int srcX, int srcY, int width, int height,
               Colour key);

// The indexed image in the palette's colours.
RgbImage toRgb(const IndexedImage& image, const Palette& palette);

// The image enlarged by a whole factor (1 and more), every pixel a factor x factor block.
RgbImage scaled(const RgbImage& image, int factor);

}  // namespace gf
