// The decoder of 8-bit bitmap file images, drawn with a palette.
#include "picture/BitmapDecoder.h"

#include <array>
#include <string>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"

namespace gf {

namespace {

[[noreturn]] void raiseBadImage(const std::string& what) {
    throw RuntimeError(ErrorKind::BadValue, "bitmap data: " + what);
}

}  // namespace

RgbImage decodeBitmapFile(const Bytes& bmpData, const Palette& palette) {
    // The data is an image in memory, not a file: reading past its end is an index out of range.
    ByteReader r(bmpData.data(), bmpData.size(), "bitmap data", 0, ErrorKind::BadValue);
    /* the file header and biSize are not read: the layout is always the one written here */
    r.skip(18, "file header and biSize");
    const auto width = static_cast<int32_t>(r.u32le("biWidth"));
    const auto height = static_cast<int32_t>(r.u32le("biHeight"));
    /* biPlanes = */ r.u16le("biPlanes");
    const uint16_t bitCount = r.u16le("biBitCount");
    r.skip(24, "rest of the information header");
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t{width} * height > kMaxPicturePixels)
        raiseBadImage("unusable size " + std::to_string(width) + " x " + std::to_string(height));
    if (bitCount != 8) return RgbImage(width, height);  // another layout: its pixels are never set

    r.skip(4 * 256, "colour table");  // rows start at 1078 whatever bfOffBits says
    // The rows are taken as one block first, so that a short file fails before any pixel is made.
    const size_t rowSize = static_cast<size_t>(bmpRowSize(width));
    ByteReader rows = r.sub(static_cast<size_t>(height) * rowSize, "pixel rows");

    // The colours of the given palette, not of the image's own colour table.
    std::array<Colour, 256> colours;
    for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = paletteColour(palette, static_cast<uint8_t>(i));
    RgbImage image = RgbImage::forOverwrite(width, height);
    for (int y = height - 1; y >= 0; --y) {
        // Rows are stored bottom-up; the padding after width bytes is never read.
        const uint8_t* in = rows.take(rowSize, "pixel row");
        Colour* out = image.row(y);
        for (int x = 0; x < width; ++x) out[x] = colours[in[x]];
    }
    return image;
}

}  // namespace gf
