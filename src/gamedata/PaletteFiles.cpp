// The palette GAME.PAL and the interface index UIF.DAT: read, judged and written.
#include "gamedata/PaletteFiles.h"

#include "base/LittleEndian.h"

namespace gf {

namespace {

constexpr size_t kPaletteBytes = 3 * kPaletteColours;  // red, green, blue per colour

// The note of a file of records of size bytes from offset on, when it lacks some of count.
ItemVerdict shortFileVerdict(const ByteSource& file, int64_t offset, size_t size, size_t count, const char* what) {
    ItemVerdict verdict;
    const uint64_t end = offset + static_cast<uint64_t>(size) * count;
    if (file.size() >= end) return verdict;
    const uint64_t whole = file.size() > static_cast<uint64_t>(offset) ? (file.size() - offset) / size : 0;
    verdict.note = "the file ends at byte " + std::to_string(file.size()) + ", so " + what + " " +
                   std::to_string(whole) + " to " + std::to_string(count - 1) + " read as 0";
    return verdict;
}

}  // namespace

Palette readPalette(const ByteSource& file) {
    // A file too short for all 256 colours leaves the colours it lacks black.
    std::array<uint8_t, kPaletteBytes> rgb{};
    file.readZeroFilled(kPaletteOffset, rgb.data(), rgb.size());
    Palette palette{};
    for (size_t i = 0; i < kPaletteColours; ++i) {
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

ItemVerdict paletteVerdict(const ByteSource& file) {
    return shortFileVerdict(file, kPaletteOffset, 3, kPaletteColours, "colours");
}

ItemVerdict interfaceIndexVerdict(const ByteSource& file) {
    return shortFileVerdict(file, 0, kInterfaceRecordSize, kInterfaceIndexSize, "records");
}

Bytes writePaletteFile(const PaletteColours& colours) {
    Bytes file(kPaletteOffset + kPaletteBytes, 0);
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t c = 0; c < 3; ++c) file[kPaletteOffset + 3 * i + c] = colours[i][c];
    return file;
}

Bytes writeInterfaceFile(const InterfaceIndex& index) {
    Bytes file(kInterfaceRecordSize * index.size(), 0);
    for (size_t i = 0; i < index.size(); ++i) {
        writeLe16(&file[kInterfaceRecordSize * i], index[i].firstValue);
        writeLe32(&file[kInterfaceRecordSize * i + 2], static_cast<uint32_t>(index[i].secondValue));
    }
    return file;
}

}  // namespace gf
