// GAME.PAL (the palette) and UIF.DAT (the interface index): their layout, reading, writing and
// verdicts. A file too short for what is read is readable everywhere: what it lacks reads as 0
// (black colours, zero records), and the verdict notes it.
#pragma once

#include <array>
#include <cstdint>

#include "base/ByteSource.h"
#include "gamedata/ItemVerdict.h"
#include "image/Image.h"

namespace gf {

// GAME.PAL: 1156 bytes no reader uses, then 256 colours of red, green, blue.
inline constexpr int kPaletteOffset = 1156;
inline constexpr int kPaletteColours = 256;
// UIF.DAT: 32 records of an unsigned 16-bit and a signed 32-bit value.
inline constexpr int kInterfaceRecordSize = 6;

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

// How far the palette's reader reaches: to the end of the 256 colours.
inline constexpr uint64_t kPaletteReach = kPaletteOffset + 3 * kPaletteColours;

// Readable; the note says from which colour or record on the file lacks the bytes.
ItemVerdict paletteVerdict(const ByteSource& file);
ItemVerdict interfaceIndexVerdict(const ByteSource& file);

// The files as the game stores them: colours given as red, green, blue.
using PaletteColours = std::array<std::array<uint8_t, 3>, kPaletteColours>;
Bytes writePaletteFile(const PaletteColours& colours);
Bytes writeInterfaceFile(const InterfaceIndex& index);

}  // namespace gf
