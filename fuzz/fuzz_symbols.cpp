// Fuzz target: the input as the symbol file Episode1.gfm, loaded into all 512 symbols.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "mapview/modMapSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    static const bool colours = (fuzz::ScratchFolder(), InitColourTable(), true);
    (void)colours;
    fuzz::WriteScratchFile("Episode1.gfm", data, size);

    bool loaded = false;
    fuzz::ExpectOnlyRuntimeErrors([&] { loaded = LoadMapSymbols(1); });
    if (!loaded) return 0;
    // A finished load leaves every code of both planes with a 7 x 7 tile in the 16 colours.
    for (const auto& plane : Symbols)
        for (const MapSymbol& symbol : plane) {
            if (!symbol.Picture || symbol.Picture->Width() != kSymbolSide || symbol.Picture->Height() != kSymbolSide)
                std::abort();
            for (ColorRef c : symbol.Picture->GetBitmap()->Pixels())
                if (std::find(ColourTable.begin(), ColourTable.end(), c) == ColourTable.end()) std::abort();
        }
    return 0;
}
