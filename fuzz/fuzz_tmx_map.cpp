// Fuzz target: the input as a Tiled map; a map that reads is written and read back unchanged.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modding/TmxReader.h"
#include "modding/TmxWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const MapCellTable cells = readTmxMap(reinterpret_cast<const char*>(data), size, "Map 1-00.tmx");
        if (readTmxMap(buildTmxMap(cells, "a.tsx", "b.tsx"), "again") != cells) std::abort();
    });
    return 0;
}
