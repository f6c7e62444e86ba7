// Fuzz target: GAME.PAL and UIF.DAT read from the same bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/PaletteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::WriteScratchFile(kPaletteFile, data, size);
    fuzz::WriteScratchFile(kInterfaceFile, data, size);
    auto state = fuzz::ScratchGame();

    fuzz::ExpectOnlyRuntimeErrors([&] { LoadPalette(*state); });
    // The fourth byte of every colour is the colour table's reserved byte and is never read in.
    for (const auto& entry : Palette)
        if (entry[3] != 0) std::abort();

    fuzz::ExpectOnlyRuntimeErrors([&] { LoadInterfaceIndex(*state); });
    for (const InterfaceIndexEntry& e : state->InterfaceIndex)
        if (e.Value16 > 0xFFFF) std::abort();
    return 0;
}
