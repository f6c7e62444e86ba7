// The bitmap file builder.
#include "picture/modAddBMPHeader.h"

#include <cstring>

#include "gamedata/GameState.h"
#include "gamedata/LittleEndian.h"
#include "gamedata/RuntimeError.h"

namespace gf {

// Builds the file in a separate buffer: header fields, then the shared palette, then the rows in
// reverse order. The caller's buffer is replaced only by the last statement, so a throw leaves it
// as it was.
void AddBMPHeader(int32_t width, int32_t height, Bytes& buffer) {
    // The signs are tested before the casts, which would turn a negative side into a huge one. The
    // limit keeps the largest file, 1078 + 65535 * 65536 = 4294902838 bytes, within the 32-bit
    // size field.
    if (width < 1 || height < 1 || width > 65535 || height > 65535 ||
        buffer.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels needs that many pixel bytes (got " +
                               std::to_string(buffer.size()) + ")");
    const size_t rowSize = static_cast<size_t>(BmpRowSize(width));
    const size_t fileSize = kBmpHeaderSize + static_cast<size_t>(height) * rowSize;
    Bytes image(fileSize, 0);

    PutLE16(&image[0], 19778);  // "BM"
    PutLE32(&image[2], static_cast<uint32_t>(fileSize));
    /* bfReserved1, bfReserved2 stay 0 */
    PutLE32(&image[10], kBmpHeaderSize);
    PutLE32(&image[14], 40);  // biSize
    PutLE32(&image[18], static_cast<uint32_t>(width));
    PutLE32(&image[22], static_cast<uint32_t>(height));  // positive: rows bottom-up
    PutLE16(&image[26], 1);                              // biPlanes
    PutLE16(&image[28], 8);                              // biBitCount
    /* compression, image size, resolution and colour counts stay 0 */

    for (int i = 0; i < 256; ++i) std::memcpy(&image[54 + 4 * static_cast<size_t>(i)], Palette[i].data(), 4);

    // For 5 x 3 pixels a row takes 8 bytes and the file 1102: row 0 lands at 1094, row 2 at 1078,
    // and the padding keeps its initial zeros.
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        std::memcpy(&image[fileSize - (y + 1) * rowSize], &buffer[static_cast<size_t>(width) * y],
                    static_cast<size_t>(width));

    buffer = std::move(image);
}

}  // namespace gf
