// The checks of the fuzz targets.
#include "FuzzChecks.h"

#include <cstdlib>

#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

namespace gf::fuzz {

// Record m must start at kFirstMapOffset + m * kMapRecordSize, so the records lie back to back
// with no gap. An empty directory passes.
void checkMapDirectory(const MapDirectory& maps) {
    for (size_t m = 0; m < maps.size(); ++m)
        if (maps[m].offset != static_cast<int32_t>(kFirstMapOffset + kMapRecordSize * m) ||
            maps[m].size != kMapRecordSize)
            std::abort();
}

void checkMapCells(const MapCellTable& cells, const uint8_t* data, size_t size, size_t m) {
    // This place may lie past the input's end; every cell of the map is then expected to be 0.
    const size_t record = kFirstMapOffset + kMapRecordSize * m;
    for (size_t c = 0; c < cells.size(); ++c) {
        const size_t at = record + 2 * c;
        // Each plane has its own bounds test, so an input that ends between the two bytes still
        // counts plane 0 and takes 0 for plane 1.
        const uint8_t plane0 = at < size ? data[at] : 0;
        const uint8_t plane1 = at + 1 < size ? data[at + 1] : 0;
        // Plane 0 is the low byte: input bytes 0x12, 0x34 must read as cell 0x3412.
        if (cells[c] != static_cast<uint16_t>(plane0 | plane1 << 8)) std::abort();
    }
}

void checkDefaultDrawing(const MapCellTable& cells, const RgbImage& surface) {
    if (surface.width() != kMapPixels || surface.height() != kMapPixels) std::abort();
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const uint16_t cell = cells[static_cast<size_t>(y * kMapSide + x)];
            const Colour expected = cell == 0 ? kSymbolColours[0] : kSymbolColours[15];
            // One pixel stands for the tile, its top left: cell (3, 2) is looked up at 3 *
            // kSymbolSide, 2 * kSymbolSide.
            if (surface.pixel(kSymbolSide * x, kSymbolSide * y) != expected) std::abort();
        }
}

// The caller must supply width * height bytes at columns. In an image 3 wide and 2 high, pixel (1,
// 0) is pixels[1] but columns[2].
void checkColumnsAsRows(const IndexedImage& image, const uint8_t* columns) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<size_t>(y) * image.width + x] !=
                columns[static_cast<size_t>(image.height) * x + y])
                std::abort();
}

// Whole tables of bytes the target holds, compared word by word: no address check on each byte,
// and no comparison the fuzzer would record as a value the input should match.
__attribute__((no_sanitize("address", "undefined", "coverage"))) bool allZero(const uint8_t* bytes, size_t count) {
    // Bits gather with no early exit, and a count of 0 gives true.
    uint8_t any = 0;
    for (size_t i = 0; i < count; ++i) any |= bytes[i];
    return any == 0;
}

__attribute__((no_sanitize("address", "undefined", "coverage"))) bool sameBytes(const uint8_t* a, const uint8_t* b,
                                                                                size_t count) {
    uint8_t differ = 0;
    // XOR leaves the bits that differ: 0x41 against 0x43 adds 0x02, which no later byte can clear.
    for (size_t i = 0; i < count; ++i) differ |= static_cast<uint8_t>(a[i] ^ b[i]);
    return differ == 0;
}

}  // namespace gf::fuzz
