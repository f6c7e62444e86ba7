// The bitmap file builder.
#include "picture/BitmapFile.h"

#include <cstring>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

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

    writeLe16(&image[0], 19778);  // "BM"
    writeLe32(&image[2], static_cast<uint32_t>(fileSize));
    /* bfReserved1, bfReserved2 stay 0 */
    writeLe32(&image[10], kBmpHeaderSize);
    writeLe32(&image[14], 40);  // biSize
    writeLe32(&image[18], static_cast<uint32_t>(width));
    writeLe32(&image[22], static_cast<uint32_t>(height));  // positive: rows bottom-up
    writeLe16(&image[26], 1);                              // biPlanes
    writeLe16(&image[28], 8);                              // biBitCount
    /* compression, image size, resolution and colour counts stay 0 */

    for (int i = 0; i < 256; ++i) std::memcpy(&image[54 + 4 * static_cast<size_t>(i)], palette[static_cast<size_t>(i)].data(), 4);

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

}  // namespace gf
