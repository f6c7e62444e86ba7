// Fuzz target: the input as a Tiled map; a map that reads is written and read back unchanged.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modding/TmxReader.h"
#include "modding/TmxWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const TmxMap map = readTmxMapNoting(reinterpret_cast<const char*>(data), size, "Map 1-00.tmx", 1);
        const MapCellTable& cells = map.cells;
        if (readTmxMap(buildTmxMap(cells, "a.tsx", "b.tsx"), "again") != cells) std::abort();
        for (const std::string& note : map.ignored)
            if (note.compare(0, 14, "Map 1-00.tmx: ") != 0) std::abort();
    });
    return 0;
}
