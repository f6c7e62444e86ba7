// The raster layer: bitmaps, memory drawing contexts, pixels and block transfers.
#include "picture/Raster.h"

#include <algorithm>

namespace gf {

namespace {

// The three 8-bit components; the top byte is never stored in a pixel.
constexpr ColorRef kColourMask = 0xFFFFFF;

// A monochrome bitmap also spends a whole ColorRef on each pixel, but holds only 0 or 1 in it.
ColorRef MaskFor(const Bitmap& bitmap) { return bitmap.IsMonochrome() ? 1u : kColourMask; }

// The nearer of black (0) and white (1), by the sum of the three components.
ColorRef MonochromeBit(ColorRef colour) {
    // Doubling the sum avoids a fraction at the midpoint: grey 128 gives 384 * 2 = 768 > 765, so
    // white, while grey 127 gives 762, so black.
    const unsigned sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    return sum * 2 > 3 * 255 ? 1u : 0u;
}

// A block after clipping to both bitmaps.
struct Block {
    // x and y are the corner in the target, srcX and srcY the one in the source; the size is
    // shared, as nothing is stretched.
    int x, y, srcX, srcY, width, height;
};

// Clips the block to [0, size) on one axis for both the target and the source; false when
// nothing is left. 64-bit arithmetic keeps huge sizes from overflowing.
inline bool ClipAxis(int& at, int& srcAt, int& length, int destSize, int srcSize) {
    // The work is done on copies, so the arguments stay unchanged when the result is false.
    int64_t a = at, s = srcAt, len = length;
    if (len <= 0) return false;
    // What is cut off the start on one side moves the start on the other by as much. With at = -3,
    // srcAt = 2, length = 10, destSize = 5 and srcSize = 20, this step gives a = 0, s = 5, len =
    // 7, and the end clipping leaves 5 pixels.
    if (a < 0) {
        s -= a;
        len += a;
        a = 0;
    }
    // This can only move a forward, so the step above need not be repeated.
    if (s < 0) {
        a -= s;
        len += s;
        s = 0;
    }
    // A start past the end makes the length zero or negative here, which the test below catches.
    if (len > destSize - a) len = destSize - a;
    if (len > srcSize - s) len = srcSize - s;
    if (len <= 0) return false;
    at = static_cast<int>(a);
    srcAt = static_cast<int>(s);
    length = static_cast<int>(len);
    return true;
}

// Runs op(d, converted s) over every pixel of the block, one row at a time. source points at
// the block's first source value; sourceStride is the distance between source rows.
template <ColorRef kMask, class Convert, class Op>
void BlitRows(Bitmap& dest, const Block& b, const ColorRef* source, size_t sourceStride,
              Convert convert, Op op) {
    ColorRef* d = dest.Row(b.y) + b.x;
    const size_t destStride = static_cast<size_t>(dest.Width());
    const size_t width = static_cast<size_t>(b.width);
    if (destStride == width && sourceStride == width) {
        // Whole rows on both sides (the small working bitmaps): one run of pixels.
        const size_t count = width * static_cast<size_t>(b.height);
        // The mask drops the high bits that an operation such as ~s sets: on a monochrome target
        // ~1 & 1 is 0 and ~0 & 1 is 1.
        for (size_t i = 0; i < count; ++i) d[i] = op(d[i], convert(source[i])) & kMask;
        return;
    }
    for (int v = 0; v < b.height; ++v, d += destStride, source += sourceStride)
        for (size_t u = 0; u < width; ++u) d[u] = op(d[u], convert(source[u])) & kMask;
}

template <ColorRef kMask, class Convert>
bool BlitWithRop(Bitmap& dest, const Block& b, const ColorRef* source, size_t stride,
                 Convert convert, uint32_t rop) {
    // The operation is chosen once per block, and each case gets its own BlitRows, so no choice is
    // made per pixel.
    switch (rop) {
        case SRCCOPY:
            BlitRows<kMask>(dest, b, source, stride, convert, [](ColorRef, ColorRef s) { return s; });
            return true;
        case NOTSRCCOPY:
            BlitRows<kMask>(dest, b, source, stride, convert, [](ColorRef, ColorRef s) { return ~s; });
            return true;
        case SRCAND:
            BlitRows<kMask>(dest, b, source, stride, convert, [](ColorRef d, ColorRef s) { return d & s; });
            return true;
        case SRCINVERT:
            BlitRows<kMask>(dest, b, source, stride, convert, [](ColorRef d, ColorRef s) { return d ^ s; });
            return true;
        default:
            return false;
    }
}

// Must list the same codes as the switch in BlitWithRop. BitBlt asks here before clipping, so that
// an unknown code fails even when no pixel would be touched.
bool IsKnownRop(uint32_t rop) {
    return rop == SRCCOPY || rop == NOTSRCCOPY || rop == SRCAND || rop == SRCINVERT;
}

}  // namespace

// Negative sides become 0. The pixel count is taken from width_ and height_, so the class must
// declare both before pixels_, as members are initialised in declaration order.
Bitmap::Bitmap(int width, int height, bool monochrome)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      monochrome_(monochrome),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

// A position outside the bitmap is ignored without notice.
void Bitmap::SetPixelValue(int x, int y, ColorRef value) {
    if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = value & MaskFor(*this);
}

// The value is masked, not converted to the nearer of black and white: on a monochrome bitmap
// 0xFFFFFF fills with 1, but 0xFFFFFE with 0.
void Bitmap::Fill(ColorRef value) { std::fill(pixels_.begin(), pixels_.end(), value & MaskFor(*this)); }

// The context is ignored: the result is a colour bitmap whatever is selected there. A negative
// side gives null, a zero side an empty bitmap.
std::unique_ptr<Bitmap> CreateCompatibleBitmap(const DrawingContext*, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    return std::make_unique<Bitmap>(width, height, false);
}

// Only one plane of one bit gives a monochrome bitmap; any other pair gives the same colour
// bitmap.
std::unique_ptr<Bitmap> CreateBitmap(int width, int height, int planes, int bitsPerPixel) {
    if (width < 0 || height < 0) return nullptr;
    return std::make_unique<Bitmap>(width, height, planes == 1 && bitsPerPixel == 1);
}

std::unique_ptr<DrawingContext> CreateCompatibleDC(const DrawingContext*) {
    return std::make_unique<DrawingContext>();
}

// The context holds a plain pointer and does not own the bitmap, which must therefore outlive its
// selection. The former one is returned so that the caller can put it back.
Bitmap* SelectObject(DrawingContext& dc, Bitmap* bitmap) {
    Bitmap* old = dc.bitmap_;
    dc.bitmap_ = bitmap;
    return old;
}

// Besides being stored, this colour steers BitBlt between a monochrome and a colour bitmap, in
// both directions.
ColorRef SetBkColor(DrawingContext& dc, ColorRef colour) {
    const ColorRef old = dc.bkColor_;
    dc.bkColor_ = colour & kColourMask;
    return old;
}

ColorRef SetTextColor(DrawingContext& dc, ColorRef colour) {
    const ColorRef old = dc.textColor_;
    dc.textColor_ = colour & kColourMask;
    return old;
}

// Returns the colour really stored, which on a monochrome bitmap is black or white and may differ
// from the one asked for.
ColorRef SetPixel(DrawingContext& dc, int x, int y, ColorRef colour) {
    Bitmap* bitmap = dc.SelectedBitmap();
    if (!bitmap || !bitmap->Contains(x, y)) return CLR_INVALID;
    if (bitmap->IsMonochrome()) {
        // Decided by brightness, unlike BitBlt, which compares with the background colour.
        const ColorRef bit = MonochromeBit(colour);
        bitmap->SetPixelValue(x, y, bit);
        return bit ? kWhite : kBlack;
    }
    bitmap->SetPixelValue(x, y, colour);
    return colour & kColourMask;
}

ColorRef GetPixel(const DrawingContext& dc, int x, int y) {
    const Bitmap* bitmap = dc.SelectedBitmap();
    if (!bitmap || !bitmap->Contains(x, y)) return CLR_INVALID;
    const ColorRef value = bitmap->Pixel(x, y);
    if (bitmap->IsMonochrome()) return value ? kWhite : kBlack;
    return value;
}

bool BitBlt(DrawingContext& dest, int x, int y, int width, int height, const DrawingContext& src,
            int srcX, int srcY, uint32_t rop) {
    Bitmap* target = dest.SelectedBitmap();
    const Bitmap* source = src.SelectedBitmap();
    if (!target || !source || !IsKnownRop(rop)) return false;

    Block b{x, y, srcX, srcY, width, height};
    // A block clipped away entirely counts as success; false is kept for a missing bitmap or an
    // unknown operation.
    if (!ClipAxis(b.x, b.srcX, b.width, target->Width(), source->Width()) ||
        !ClipAxis(b.y, b.srcY, b.height, target->Height(), source->Height()))
        return true;

    // A transfer within one bitmap reads the whole source block before writing.
    std::vector<ColorRef> copy;
    const ColorRef* first = source->Row(b.srcY) + b.srcX;
    size_t stride = static_cast<size_t>(source->Width());
    // The bitmaps are compared, not the contexts, as two contexts may share one. Without the copy,
    // moving the row 1 2 3 right by one pixel would read pixels already overwritten and give 1 1
    // 1.
    if (source == target) {
        copy.reserve(static_cast<size_t>(b.width) * b.height);
        for (int v = 0; v < b.height; ++v) {
            const ColorRef* row = source->Row(b.srcY + v) + b.srcX;
            copy.insert(copy.end(), row, row + b.width);
        }
        first = copy.data();
        // The copy is packed, so its rows lie one block width apart rather than one bitmap width.
        stride = static_cast<size_t>(b.width);
    }

    const auto same = [](ColorRef s) { return s; };
    if (source->IsMonochrome() && target->IsMonochrome())
        return BlitWithRop<1>(*target, b, first, stride, same, rop);
    if (!source->IsMonochrome() && !target->IsMonochrome())
        return BlitWithRop<kColourMask>(*target, b, first, stride, same, rop);
    if (target->IsMonochrome()) {
        // Colour to monochrome: pixels equal to the source context's background colour become 1
        // and all others 0, so a SRCCOPY makes a mask of the background.
        const ColorRef background = src.BkColor() & kColourMask;
        return BlitWithRop<1>(*target, b, first, stride,
                              [background](ColorRef s) { return s == background ? 1u : 0u; }, rop);
    }
    // Monochrome to colour takes both colours from the target context, the text colour for 0 and
    // the background colour for 1. With black text on white, SRCAND then blackens the pixels under
    // 0 and keeps those under 1.
    const ColorRef zero = dest.TextColor() & kColourMask;
    const ColorRef one = dest.BkColor() & kColourMask;
    return BlitWithRop<kColourMask>(*target, b, first, stride,
                                    [zero, one](ColorRef s) { return s ? one : zero; }, rop);
}

}  // namespace gf
