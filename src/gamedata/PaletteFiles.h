// Readers of GAME.PAL (the palette) and UIF.DAT (the interface index).
#pragma once

#include <array>
#include <cstdint>

#include "base/ByteSource.h"
#include "image/Image.h"

namespace gf {

inline constexpr int kPaletteOffset = 1156;

struct InterfaceIndexEntry {
    uint32_t firstValue = 0;  // an unsigned 16-bit value
    int32_t secondValue = 0;
};

inline constexpr int kInterfaceIndexSize = 32;
using InterfaceIndex = std::array<InterfaceIndexEntry, kInterfaceIndexSize>;

// The 256 colours at offset 1156 of the bytes of GAME.PAL; colours a short file lacks are black.
Palette readPalette(const ByteSource& file);

// The 32 records of the bytes of UIF.DAT; records past the end of a short file are zeros.
InterfaceIndex readInterfaceIndex(const ByteSource& file);

}  // namespace gf
