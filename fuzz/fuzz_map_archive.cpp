// Fuzz target: the input as MAP.1, its maps listed, read and drawn with the default symbols.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    static const bool symbols = [] {
        fuzz::removeScratchFile("Episode1.gfm");  // no symbol file: every code has its default
        initColourTable();
        return loadMapSymbols(1);
    }();
    (void)symbols;

    fuzz::writeScratchFile("MAP.1", data, size);
    auto state = fuzz::scratchGame();
    Bitmap picMap(1, 1, false);
    MemoryListBox lstMap;
    lstMap.OnClick = [&] { drawMap(*state, lstMap, picMap); };

    bool listed = false;
    fuzz::expectOnlyRuntimeErrors([&] { listed = loadMapList(*state, lstMap); });
    if (!listed) return 0;
    if (lstMap.ListIndex() != 0 || lstMap.Count() != static_cast<int>(state->mapEntries.size()) ||
        picMap.width() != kMapPixels || picMap.height() != kMapPixels)
        std::abort();

    // Every map the file holds is drawn (map 0 already was, by the list's selection).
    const size_t inFile = size > static_cast<size_t>(kFirstMapOffset)
                              ? (size - kFirstMapOffset + kMapRecordSize - 1) / kMapRecordSize
                              : 0;
    int i = 1;
    for (; i < lstMap.Count() && static_cast<size_t>(i) < inFile; ++i)
        fuzz::expectOnlyRuntimeErrors([&] { lstMap.Select(i); });

    // The first map past the end of the file is listed all the same; its cells read as 0.
    lstMap.OnClick = nullptr;
    if (i < lstMap.Count()) {
        lstMap.Select(i);
        fuzz::expectOnlyRuntimeErrors([&] {
            for (uint16_t cell : readMap(*state, lstMap))
                if (cell != 0) std::abort();
        });
    }
    // Nothing selected is a subscript error.
    lstMap.Select(-1);
    fuzz::expectOnlyRuntimeErrors([&] { (void)readMap(*state, lstMap); });
    return 0;
}
