// Fuzz target: the input as the bytes of GAME.PAL and of UIF.DAT, each read, written back (the
// bytes read come back as they were) and read again after an edit.
#include <cstdlib>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "base/LittleEndian.h"
#include "gamedata/PaletteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const MemorySource file(data, size, "GAME.PAL");

    const Palette palette = readPalette(file);
    for (size_t i = 0; i < 256; ++i) {
        const auto& entry = palette[i];
        // The fourth byte of every colour is the colour table's reserved byte and is never read in.
        if (entry[3] != 0) std::abort();
        // Red, green, blue at offset 1156 become blue, green, red; colours the file lacks are black.
        for (size_t k = 0; k < 3; ++k) {
            const size_t at = kPaletteOffset + 3 * i + k;
            if (entry[2 - k] != (at < size ? data[at] : 0)) std::abort();
        }
    }

    const InterfaceIndex index = readInterfaceIndex(file);
    for (size_t i = 0; i < index.size(); ++i) {
        const InterfaceIndexEntry& e = index[i];
        // Record i is the 6 bytes at 6 i, zero past the end of the file.
        uint8_t record[6] = {};
        for (size_t k = 0; k < 6; ++k) record[k] = 6 * i + k < size ? data[6 * i + k] : 0;
        if (e.firstValue != readLe16(record) || e.secondValue != static_cast<int32_t>(readLe32(record + 2))) std::abort();
    }

    // Written back, the file holds at the places read exactly what was read, zero where the input
    // lacked it; an edited colour and record read back.
    PaletteColours colours{};
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = {palette[i][2], palette[i][1], palette[i][0]};
    const Bytes paletteFile = writePaletteFile(colours);
    for (size_t at = kPaletteOffset; at < paletteFile.size(); ++at)
        if (paletteFile[at] != (at < size ? data[at] : 0)) std::abort();
    colours[255][1] = static_cast<uint8_t>(colours[255][1] ^ 0x5A);
    if (readPalette(MemorySource(writePaletteFile(colours), "GAME.PAL"))[255][1] != colours[255][1]) std::abort();

    const Bytes interfaceFile = writeInterfaceFile(index);
    for (size_t at = 0; at < interfaceFile.size(); ++at)
        if (interfaceFile[at] != (at < size ? data[at] : 0)) std::abort();
    InterfaceIndex edited = index;
    edited[31].secondValue ^= 0x12345678;
    if (readInterfaceIndex(MemorySource(writeInterfaceFile(edited), "UIF.DAT"))[31].secondValue != edited[31].secondValue)
        std::abort();
    return 0;
}
