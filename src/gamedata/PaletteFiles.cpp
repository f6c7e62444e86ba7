// Readers of the palette GAME.PAL and the interface index UIF.DAT.
#include "gamedata/PaletteFiles.h"

namespace gf {

namespace {

constexpr size_t kPaletteBytes = 3 * 256;   // red, green, blue per colour
constexpr size_t kInterfaceRecordSize = 6;  // unsigned 16-bit, then 32-bit

}  // namespace

Palette readPalette(const ByteSource& file) {
    // A file too short for all 256 colours leaves the colours it lacks black.
    std::array<uint8_t, kPaletteBytes> rgb{};
    file.readZeroFilled(kPaletteOffset, rgb.data(), rgb.size());
    Palette palette{};
    for (size_t i = 0; i < 256; ++i) {
        // The file stores red, green, blue; the table holds them as a bitmap colour table does,
        // blue first. The values are full 8-bit intensities and are never scaled. Byte 3 stays 0.
        palette[i][2] = rgb[3 * i];
        palette[i][1] = rgb[3 * i + 1];
        palette[i][0] = rgb[3 * i + 2];
    }
    return palette;
}

InterfaceIndex readInterfaceIndex(const ByteSource& file) {
    InterfaceIndex index{};
    // Records past the end of a short file read as zeros.
    for (size_t i = 0; i < index.size(); ++i) {
        const auto record = static_cast<int64_t>(kInterfaceRecordSize * i);
        index[i].firstValue = file.u16At(record);  // unsigned: FF FF is 65535
        index[i].secondValue = file.i32At(record + 2);
    }
    return index;
}

}  // namespace gf
