// Writers of synthetic game files, for the demo folder, the test fixtures and the fuzz seeds,
// built through the format owners of gamedata/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "gamedata/MapArchive.h"

namespace gf::demo {

// A growing little-endian byte buffer written at explicit offsets.
class ByteWriter {
public:
    ByteWriter& u8(size_t at, uint8_t v);
    ByteWriter& u16(size_t at, uint16_t v);
    ByteWriter& i32(size_t at, int32_t v);
    ByteWriter& put(size_t at, const Bytes& bytes);
    ByteWriter& put(size_t at, const std::string& text);
    void resize(size_t size) { bytes_.resize(size, 0); }
    size_t size() const { return bytes_.size(); }
    const Bytes& data() const { return bytes_; }

private:
    void reserve(size_t end);
    Bytes bytes_;
};

using Rgb = std::array<uint8_t, 3>;

// GAME.PAL with the given colours (red, green, blue each).
Bytes buildPaletteFile(const std::array<Rgb, 256>& colours);

// UIF.DAT: 32 records of an unsigned 16-bit and a signed 32-bit value.
Bytes buildInterfaceFile(const std::array<std::pair<uint16_t, int32_t>, 32>& records);

struct ImageSpec {
    uint8_t width = 1;
    uint8_t height = 1;
    Bytes pixels;  // top row first, width * height bytes; stored column by column in the archive
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

struct GroupSpec {
    int number = 1;                    // 1 to 511
    std::vector<ImageSpec> images;     // its images; the count goes to code byte 2
    std::array<uint8_t, 90> codes{};   // byte 2 is overwritten with images.size()
    int aliasOf = 0;                   // when not 0: share the offset of that (earlier) group
};

// IMG.n: the group tables, then each group's image records back to back.
Bytes buildImageArchive(const std::vector<GroupSpec>& groups);

// MAP.n holding the given maps, in order.
Bytes buildMapArchive(const std::vector<MapCellTable>& maps);

// SND.DAT: the 160-entry directory, then the given entries' data back to back.
Bytes buildSoundArchive(const std::vector<std::pair<int, Bytes>>& entries);

// Small but complete files of the three kinds the sound archive holds.
Bytes makeVoiceBeep(int frequencyHz = 880, int milliseconds = 120, int sampleRate = 11025);
Bytes makeMidiMelody(const std::vector<int>& notes = {60, 64, 67, 72}, int ticksPerNote = 240);
Bytes makeInstrumentBank(int instruments = 128);

// A cell value: plane-0 code in the low byte, plane-1 code in the high byte.
inline uint16_t cell(uint8_t plane0, uint8_t plane1 = 0) {
    return static_cast<uint16_t>(plane0 | (plane1 << 8));
}

// Writes bytes as a whole file (creating the folders on the way); raises on failure.
void writeBytes(const std::string& path, const Bytes& bytes);

}  // namespace gf::demo
