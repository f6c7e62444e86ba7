// Fuzz target: the input as the bytes of GAME.PAL and of UIF.DAT.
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
    return 0;
}
