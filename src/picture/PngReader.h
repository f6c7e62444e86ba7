// PNG file images read back with libpng: palette indices as stored, any other image as RGB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/FileSystem.h"

namespace gf {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    bool indexed = false;  // colour type 3: pixels are indices into palette
    std::vector<std::array<uint8_t, 3>> palette;  // the PLTE entries of an indexed file, in order
    // One byte per pixel (an index) when indexed, else three (red, green, blue); row-major, top
    // row first. Transparency is dropped: the game's images have none. A transparent pixel keeps
    // the colour stored under it.
    Bytes pixels;
    // The pixels of alpha 0 (by their own alpha, a tRNS colour or their palette entry's alpha).
    size_t transparentPixels = 0;
};

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The width and height the header of a PNG file image gives, from its first 24 bytes and
// without decoding anything: what a caller checks before it spends memory on the pixels.
// Nothing when the bytes do not begin with a PNG signature and an IHDR chunk.
std::optional<PngSize> pngHeaderSize(const uint8_t* data, size_t size);
inline std::optional<PngSize> pngHeaderSize(const Bytes& file) { return pngHeaderSize(file.data(), file.size()); }

// Decodes a whole PNG file image. Indexed files of any bit depth give one index per pixel; grey,
// RGB and their alpha forms, of 8 or 16 bits, give 8-bit RGB. name starts every error: 13 for
// bytes that are no PNG, 62 for a file that ends early, 9 for a side above maxSide (told by
// the header, before any row is read), 75 when libpng
// fails otherwise. An index past the end of the palette is an error (13) too.
DecodedPicture decodePng(const uint8_t* data, size_t size, const std::string& name, int maxSide = 4096);
inline DecodedPicture decodePng(const Bytes& file, const std::string& name, int maxSide = 4096) {
    return decodePng(file.data(), file.size(), name, maxSide);
}

}  // namespace gf
