// Fuzz target: the input as the symbol file Episode1.gfm, loaded into all 512 symbols.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "mapview/SymbolSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile("Episode1.gfm", data, size);

    auto symbols = std::make_unique<SymbolSet>();
    bool loaded = false;
    fuzz::expectOnlyRuntimeErrors([&] { loaded = symbols->load(symbolFilePath(fuzz::scratchFolder(), 1)); });
    if (!loaded) return 0;
    // A finished load leaves every code of both planes with a 7 x 7 tile in the 16 colours.
    for (int plane = 0; plane < kSymbolPlanes; ++plane)
        for (int code = 0; code < kSymbolCodes; ++code) {
            const RgbImage& tile = symbols->symbol(plane, code).tile;
            if (tile.width() != kSymbolSide || tile.height() != kSymbolSide) std::abort();
            for (Colour c : tile.pixels())
                if (std::find(kSymbolColours.begin(), kSymbolColours.end(), c) == kSymbolColours.end()) std::abort();
        }
    return 0;
}
