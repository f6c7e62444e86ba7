// Fuzz target: the input as MAP.1, its maps listed, read and drawn with the default symbols.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/modMapSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    static const bool symbols = [] {
        fuzz::RemoveScratchFile("Episode1.gfm");  // no symbol file: every code has its default
        InitColourTable();
        return LoadMapSymbols(1);
    }();
    (void)symbols;

    fuzz::WriteScratchFile("MAP.1", data, size);
    auto state = fuzz::ScratchGame();
    Bitmap picMap(1, 1, false);
    MemoryListBox lstMap;
    lstMap.OnClick = [&] { DrawMap(*state, lstMap, picMap); };

    bool listed = false;
    fuzz::ExpectOnlyRuntimeErrors([&] { listed = LoadMapList(*state, lstMap); });
    if (!listed) return 0;
    if (lstMap.ListIndex() != 0 || lstMap.Count() != static_cast<int>(state->MapEntries.size()) ||
        picMap.Width() != kMapPixels || picMap.Height() != kMapPixels)
        std::abort();

    // Every map the file holds is drawn (map 0 already was, by the list's selection).
    const size_t inFile = size > static_cast<size_t>(kFirstMapOffset)
                              ? (size - kFirstMapOffset + kMapRecordSize - 1) / kMapRecordSize
                              : 0;
    int i = 1;
    for (; i < lstMap.Count() && static_cast<size_t>(i) < inFile; ++i)
        fuzz::ExpectOnlyRuntimeErrors([&] { lstMap.Select(i); });

    // The first map past the end of the file is listed all the same; its cells read as 0.
    lstMap.OnClick = nullptr;
    if (i < lstMap.Count()) {
        lstMap.Select(i);
        fuzz::ExpectOnlyRuntimeErrors([&] {
            for (uint16_t cell : ReadSelectedMap(*state, lstMap))
                if (cell != 0) std::abort();
        });
    }
    // Nothing selected is a subscript error.
    lstMap.Select(-1);
    fuzz::ExpectOnlyRuntimeErrors([&] { (void)ReadSelectedMap(*state, lstMap); });
    return 0;
}
