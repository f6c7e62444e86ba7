// Fuzz target: the input as the symbol file Episode1.gfm, loaded into all 512 symbols.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "mapview/SymbolSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    static const bool colours = (fuzz::scratchFolder(), initColourTable(), true);
    (void)colours;
    fuzz::writeScratchFile("Episode1.gfm", data, size);

    bool loaded = false;
    fuzz::expectOnlyRuntimeErrors([&] { loaded = loadMapSymbols(1); });
    if (!loaded) return 0;
    // A finished load leaves every code of both planes with a 7 x 7 tile in the 16 colours.
    for (const auto& plane : Symbols)
        for (const MapSymbol& symbol : plane) {
            if (!symbol.Picture || symbol.Picture->width() != kSymbolSide || symbol.Picture->height() != kSymbolSide)
                std::abort();
            for (ColorRef c : symbol.Picture->GetBitmap()->pixels())
                if (std::find(ColourTable.begin(), ColourTable.end(), c) == ColourTable.end()) std::abort();
        }
    return 0;
}
