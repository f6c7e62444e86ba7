// Reading a bitmap file's header, colour table and rows, every read bounded by the file.
#include "picture/BmpPicture.h"

#include <algorithm>
#include <cstdlib>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"

namespace gf {

// Turns the bytes of a bitmap or PNG file into a DecodedPicture, choosing the decoder by the first
// bytes. The bitmap path reads the header fields in file order through one reader, then starts two
// more readers at the beginning of the file, because the colour table and the rows are each found
// by offset. The palette is filled before the pixels, as each index is checked against it. Input
// that is refused leaves by a RuntimeError, so no partly filled picture is returned.
bool isBitmapFile(const Bytes& file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

DecodedPicture decodeBitmapPicture(const Bytes& file, const std::string& name, int maxSide) {
    if (!isBitmapFile(file)) throw RuntimeError(ErrorKind::Unsupported, name + ": not a bitmap file (it does not begin with BM).");
    ByteReader r(file.data(), file.size(), name);
    // The 2 signature bytes, the 4-byte file size and 4 reserved bytes come before the offset of
    // the rows.
    r.skip(10, "the file header");
    const uint32_t pixelsAt = /* bfOffBits = */ r.u32le("the file header");
    const uint32_t headerSize = r.u32le("the bitmap header");
    // The fields read below fill the first 40 bytes of the header; a shorter header lays them out
    // differently.
    if (headerSize < 40)
        throw RuntimeError(ErrorKind::Unsupported, name + ": a bitmap header of " + std::to_string(headerSize) +
                                                       " bytes; headers of 40 bytes and more are read.");
    const auto width = static_cast<int32_t>(r.u32le("the bitmap header"));
    // The sign carries the row order: stored 0xFFFFFFFE becomes -2, two rows with the top one
    // first.
    const auto height = static_cast<int32_t>(r.u32le("the bitmap header"));
    /* planes = */ r.u16le("the bitmap header");
    const uint16_t bits = r.u16le("the bitmap header");
    const uint32_t compression = r.u32le("the bitmap header");
    r.skip(12, "the bitmap header");  // image size, resolution
    const uint32_t colours = r.u32le("the bitmap header");
    if (bits != 8 && bits != 24 && bits != 32)
        throw RuntimeError(ErrorKind::Unsupported, name + ": a bitmap of " + std::to_string(bits) +
                                                       " bits per pixel; bitmaps of 8, 24 and 32 bits are read.");
    // 32-bit files often say their masks (3) for the usual order.
    if (compression != 0 && !(compression == 3 && bits == 32))
        throw RuntimeError(ErrorKind::Unsupported, name + ": a compressed bitmap (compression " + std::to_string(compression) +
                                                       "); uncompressed bitmaps are read.");
    const bool bottomUp = height > 0;
    // Widened before the sign is dropped, since the lowest 32-bit value has no positive 32-bit
    // counterpart.
    const int64_t rows = std::llabs(static_cast<long long>(height));
    // Must come before the size arithmetic and allocation below, which rely on positive, bounded
    // sides.
    if (width < 1 || rows < 1 || width > maxSide || rows > maxSide)
        throw RuntimeError(ErrorKind::BadValue, name + ": a bitmap of " + std::to_string(width) + " x " +
                                                    std::to_string(rows) + " pixels; each side is 1 to " +
                                                    std::to_string(maxSide) + ".");
    DecodedPicture picture;
    picture.width = width;
    picture.height = static_cast<int>(rows);
    picture.indexed = bits == 8;
    if (picture.indexed) {
        // A stored count of 0 means the full table.
        const uint32_t count = colours == 0 ? 256 : colours;
        if (count > 256)
            throw RuntimeError(ErrorKind::BadValue, name + ": a colour table of " + std::to_string(count) +
                                                        " colours; an 8-bit bitmap has at most 256.");
        ByteReader table(file.data(), file.size(), name);
        // The table follows the whole information header, so a 40-byte header puts it at 54 and a
        // 124-byte one at 138.
        table.skip(14 + static_cast<size_t>(headerSize), "the bitmap header");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* bgrx = table.take(4, "the colour table");
            // Entries are stored blue, green, red and a spare byte; the palette wants red first.
            picture.palette.push_back({bgrx[2], bgrx[1], bgrx[0]});
        }
    }
    const size_t bytesPerPixel = bits / 8;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const size_t rowBytes = (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    ByteReader pixels(file.data(), file.size(), name);
    pixels.skip(pixelsAt, "the block of rows");
    // Taken as one block before the pixels are allocated, so a short file fails first and the
    // loops need no further bounds checks.
    const uint8_t* data = pixels.take(rowBytes * static_cast<size_t>(rows), "the block of rows");
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows) * (picture.indexed ? 1 : 3));
    for (int64_t y = 0; y < rows; ++y) {
        // With 3 bottom-up rows, output row 0 comes from stored row 2.
        const uint8_t* row = data + rowBytes * static_cast<size_t>(bottomUp ? rows - 1 - y : y);
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const uint8_t* p = row + static_cast<size_t>(x) * bytesPerPixel;
            if (picture.indexed) {
                // Guarantees that every index in the returned picture has a palette entry; a table
                // of 16 colours admits 0 to 15.
                if (*p >= picture.palette.size())
                    throw RuntimeError(ErrorKind::BadValue, name + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                                                ") is colour " + std::to_string(*p) + ", past the colour table of " +
                                                                std::to_string(picture.palette.size()) + ".");
                picture.pixels[at] = *p;
            } else {
                picture.pixels[3 * at] = p[2];
                picture.pixels[3 * at + 1] = p[1];
                picture.pixels[3 * at + 2] = p[0];
            }
        }
    }
    return picture;
}

DecodedPicture decodePicture(const Bytes& file, const std::string& name, int maxSide) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (isBitmapFile(file)) return decodeBitmapPicture(file, name, maxSide);
    // The size test comes first because the comparison reads 8 bytes of the file.
    if (file.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, file.begin())) return decodePng(file, name, maxSide);
    throw RuntimeError(ErrorKind::Unsupported, name + ": neither a PNG nor a bitmap file.");
}

}  // namespace gf
