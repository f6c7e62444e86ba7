// The raster layer: colour and monochrome bitmaps, memory drawing contexts and block transfers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/GameState.h"

namespace gf {

// The raster operations of a block transfer (the standard ternary codes).
inline constexpr uint32_t SRCCOPY = 0x00CC0020;     // destination = source
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;  // destination = inverted source
inline constexpr uint32_t SRCAND = 0x008800C6;      // destination = destination AND source
inline constexpr uint32_t SRCINVERT = 0x00660046;   // destination = destination XOR source

// The result of GetPixel/SetPixel when there is no pixel to read or write.
inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFF;

inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kBlack = 0x000000;

// A bitmap: either screen-compatible colour (each pixel a 24-bit colour value, red in the low
// byte) or monochrome (each pixel 0 or 1). A new bitmap is all 0 (black). A bitmap is a plain
// value; drawing contexts only point at it.
class Bitmap {
public:
    Bitmap(int width, int height, bool monochrome);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMonochrome() const { return monochrome_; }

    // The colour value of pixel (x, y), or its bit (0/1) for a monochrome bitmap; 0 outside.
    ColorRef Pixel(int x, int y) const {
        return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
    }
    // Sets pixel (x, y) to value (masked to 24 bits, or to one bit when monochrome); ignored
    // outside.
    void SetPixelValue(int x, int y, ColorRef value);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // All pixels, row-major, top row first: Width() * Height() values.
    const std::vector<ColorRef>& Pixels() const { return pixels_; }
    std::vector<ColorRef>& MutablePixels() { return pixels_; }
    const ColorRef* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    ColorRef* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // Sets every pixel to value (masked as in SetPixelValue).
    void Fill(ColorRef value);

private:
    int width_;
    int height_;
    bool monochrome_;
    std::vector<ColorRef> pixels_;
};

// A memory drawing context: the bitmap drawn into (not owned; may be none) and the background
// and text colours used when a block transfer converts between colour and monochrome.
class DrawingContext {
public:
    Bitmap* SelectedBitmap() const { return bitmap_; }
    ColorRef BkColor() const { return bkColor_; }
    ColorRef TextColor() const { return textColor_; }

private:
    friend Bitmap* SelectObject(DrawingContext& dc, Bitmap* bitmap);
    friend ColorRef SetBkColor(DrawingContext& dc, ColorRef colour);
    friend ColorRef SetTextColor(DrawingContext& dc, ColorRef colour);

    Bitmap* bitmap_ = nullptr;
    ColorRef bkColor_ = kWhite;
    ColorRef textColor_ = kBlack;
};

// A colour bitmap in the screen's format (compatible with dc; nullptr means the screen), all
// black. Returns nullptr when width or height is negative.
std::unique_ptr<Bitmap> CreateCompatibleBitmap(const DrawingContext* dc, int width, int height);

// A bitmap of planes x bitsPerPixel bits per pixel, all 0: monochrome for 1 x 1, colour
// otherwise. Returns nullptr when width or height is negative.
std::unique_ptr<Bitmap> CreateBitmap(int width, int height, int planes = 1, int bitsPerPixel = 1);

// A new memory drawing context (compatible with dc; nullptr means the screen) with no bitmap,
// background white and text black.
std::unique_ptr<DrawingContext> CreateCompatibleDC(const DrawingContext* dc);

// Makes bitmap the target of dc and returns the one selected before (nullptr for none).
// The context never owns its bitmap.
Bitmap* SelectObject(DrawingContext& dc, Bitmap* bitmap);

// Both return the colour set before.
ColorRef SetBkColor(DrawingContext& dc, ColorRef colour);
ColorRef SetTextColor(DrawingContext& dc, ColorRef colour);

// Sets pixel (x, y) of dc's bitmap and returns the colour actually set. A monochrome bitmap
// takes the nearer of black (0) and white (1) by brightness. CLR_INVALID when dc has no bitmap
// or (x, y) lies outside it.
ColorRef SetPixel(DrawingContext& dc, int x, int y, ColorRef colour);

// The colour of pixel (x, y) of dc's bitmap (black or white for a monochrome one), or
// CLR_INVALID when dc has no bitmap or (x, y) lies outside it.
ColorRef GetPixel(const DrawingContext& dc, int x, int y);

// Transfers the width x height block at (srcX, srcY) of src to (x, y) of dest through rop.
// Colour -> monochrome: a bit is 1 exactly where the source pixel equals src's background
// colour. Monochrome -> colour: 0 bits become dest's text colour, 1 bits its background colour.
// The raster operation then applies to the converted values (24-bit colours or bits). The block
// is clipped to both bitmaps. Returns false (and draws nothing) when either context has no
// bitmap or rop is not one of the four operations above.
bool BitBlt(DrawingContext& dest, int x, int y, int width, int height, const DrawingContext& src,
            int srcX, int srcY, uint32_t rop);

// A displayable picture: owns its bitmap and frees it when it is destroyed. Made by
// BitmapToPicture (picture/modPicture.h).
class Picture {
public:
    explicit Picture(std::unique_ptr<Bitmap> bitmap, uint32_t palette = 0)
        : bitmap_(std::move(bitmap)), palette_(palette) {}

    Bitmap* Handle() { return bitmap_.get(); }
    const Bitmap* GetBitmap() const { return bitmap_.get(); }
    uint32_t PaletteHandle() const { return palette_; }
    int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
    int Height() const { return bitmap_ ? bitmap_->Height() : 0; }

private:
    std::unique_ptr<Bitmap> bitmap_;
    uint32_t palette_;
};

}  // namespace gf
