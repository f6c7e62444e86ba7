// The decoder of 8-bit bitmap file images, drawn with a palette.
#include "picture/BitmapDecoder.h"

#include <array>
#include <string>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "picture/BitmapFile.h"

namespace gf {

namespace {

constexpr size_t kInfoHeaderEnd = 54;  // the 40-byte information header at offsets 14 to 53

[[noreturn]] void raiseBadImage(const std::string& what) {
    throw RuntimeError(ErrorKind::BadValue, "bitmap data: " + what);
}

}  // namespace

RgbImage decodeBitmapFile(const Bytes& bmpData, const Palette& palette) {
    if (bmpData.size() < kInfoHeaderEnd)
        raiseBadImage("holds " + std::to_string(bmpData.size()) + " bytes, fewer than the " +
                      std::to_string(kInfoHeaderEnd) + " of its headers");
    const int32_t width = static_cast<int32_t>(readLe32(&bmpData[18]));
    const int32_t height = static_cast<int32_t>(readLe32(&bmpData[22]));
    const uint16_t bitCount = readLe16(&bmpData[28]);
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t{width} * height > kMaxPicturePixels)
        raiseBadImage("unusable size " + std::to_string(width) + " x " + std::to_string(height));

    const size_t rowSize = static_cast<size_t>(bmpRowSize(width));
    if (bitCount == 8) {
        // Overflow-safe: the rows start at 1078 and take height * rowSize bytes.
        const size_t rowsSize = static_cast<size_t>(height) * rowSize;
        if (bmpData.size() < kBmpHeaderSize || rowsSize > bmpData.size() - kBmpHeaderSize)
            raiseBadImage("a " + std::to_string(width) + " x " + std::to_string(height) +
                          " image needs " + std::to_string(kBmpHeaderSize + rowsSize) +
                          " bytes, the data holds " + std::to_string(bmpData.size()));
    }

    RgbImage image(width, height);
    if (bitCount == 8) {
        // The colours of the given palette, not of the image's own colour table.
        std::array<Colour, 256> colours;
        for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = paletteColour(palette, static_cast<uint8_t>(i));
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up; the padding after width bytes is never read.
            const uint8_t* in = bmpData.data() + kBmpHeaderSize + static_cast<size_t>(height - 1 - y) * rowSize;
            Colour* out = image.row(y);
            for (int x = 0; x < width; ++x) out[x] = colours[in[x]];
        }
    }
    return image;
}

}  // namespace gf
