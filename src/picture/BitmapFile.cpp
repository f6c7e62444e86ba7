// The bitmap file writer: one pair of headers, then an 8-bit or a 24-bit pixel layout.
#include "picture/BitmapFile.h"

#include <cstring>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

constexpr size_t kHeadersSize = 14 + 40;  // file header, information header

// What the two headers say; fields not named here stay 0.
struct BitmapHeaders {
    uint32_t fileSize;
    uint32_t pixelOffset;
    int32_t width;
    int32_t height;  // positive: rows are stored bottom-up
    uint16_t bitCount;
    uint32_t imageSize;       // 0 is allowed for uncompressed rows
    uint32_t pixelsPerMetre;  // both directions; 0 for "not given"
};

void writeHeaders(uint8_t* out, const BitmapHeaders& h) {
    out[0] = 'B';
    out[1] = 'M';
    writeLe32(out + 2, h.fileSize);
    /* bfReserved1, bfReserved2 stay 0 */
    writeLe32(out + 10, h.pixelOffset);
    writeLe32(out + 14, 40);  // biSize
    writeLe32(out + 18, static_cast<uint32_t>(h.width));
    writeLe32(out + 22, static_cast<uint32_t>(h.height));
    writeLe16(out + 26, 1);  // biPlanes
    writeLe16(out + 28, h.bitCount);
    /* biCompression stays 0: plain rows */
    writeLe32(out + 34, h.imageSize);
    writeLe32(out + 38, h.pixelsPerMetre);
    writeLe32(out + 42, h.pixelsPerMetre);
    /* biClrUsed, biClrImportant stay 0: a colour table, when there is one, has every entry */
}

constexpr uint32_t k72DotsPerInch = 2835;  // pixels per metre

}  // namespace

void wrapInBitmapFile(int32_t width, int32_t height, Bytes& buffer, const Palette& palette) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535 ||
        buffer.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        throw RuntimeError(ErrorKind::BadValue,
                           "bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels needs that many pixel bytes (got " +
                               std::to_string(buffer.size()) + ")");
    const size_t rowSize = static_cast<size_t>(bmpRowSize(width));
    const size_t fileSize = kBmpHeaderSize + static_cast<size_t>(height) * rowSize;
    Bytes image(fileSize, 0);
    writeHeaders(image.data(), {static_cast<uint32_t>(fileSize), kBmpHeaderSize, width, height, 8, 0, 0});

    for (int i = 0; i < 256; ++i)
        std::memcpy(&image[kHeadersSize + 4 * static_cast<size_t>(i)], palette[static_cast<size_t>(i)].data(), 4);

    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        std::memcpy(&image[fileSize - (y + 1) * rowSize], &buffer[static_cast<size_t>(width) * y],
                    static_cast<size_t>(width));

    buffer = std::move(image);
}

Bytes bitmapFile(const IndexedImage& image, const Palette& palette) {
    Bytes bytes = image.pixels;
    wrapInBitmapFile(image.width, image.height, bytes, palette);
    return bytes;
}

Bytes bitmapFile(const RgbImage& image) {
    const size_t width = static_cast<size_t>(image.width()), height = static_cast<size_t>(image.height());
    const size_t row = (3 * width + 3) / 4 * 4;
    const size_t imageSize = row * height;
    Bytes b(kHeadersSize + imageSize, 0);
    writeHeaders(b.data(), {static_cast<uint32_t>(b.size()), kHeadersSize, image.width(), image.height(), 24,
                            static_cast<uint32_t>(imageSize), k72DotsPerInch});
    for (size_t y = 0; y < height; ++y) {
        uint8_t* out = b.data() + kHeadersSize + row * (height - 1 - y);
        const Colour* in = image.row(static_cast<int>(y));
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = blueOf(in[x]);
            out[3 * x + 1] = greenOf(in[x]);
            out[3 * x + 2] = redOf(in[x]);
        }
    }
    return b;
}

}  // namespace gf
