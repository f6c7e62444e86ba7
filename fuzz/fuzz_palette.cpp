// Fuzz target: GAME.PAL and UIF.DAT read from the same bytes.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/PaletteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile(kPaletteFile, data, size);
    fuzz::writeScratchFile(kInterfaceFile, data, size);
    auto state = fuzz::scratchGame();

    fuzz::expectOnlyRuntimeErrors([&] { loadPalette(*state); });
    // The fourth byte of every colour is the colour table's reserved byte and is never read in.
    for (const auto& entry : Palette)
        if (entry[3] != 0) std::abort();

    fuzz::expectOnlyRuntimeErrors([&] { loadInterfaceIndex(*state); });
    for (const InterfaceIndexEntry& e : state->interfaceIndex)
        if (e.value16 > 0xFFFF) std::abort();
    return 0;
}
