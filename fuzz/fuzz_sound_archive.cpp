// Fuzz target: the input as SND.DAT, its entries listed and every entry read as it is exported.
#include <cstdlib>

#include "FuzzSupport.h"
#include "export/Export.h"
#include "gamedata/GameFolder.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile(kSoundFile, data, size);
    auto state = fuzz::scratchGame();
    MemoryListBox lstSound;

    fuzz::expectOnlyRuntimeErrors([&] { loadSoundList(*state, lstSound); });
    for (int item = 0; item < lstSound.Count(); ++item) {
        const int32_t entry = lstSound.ItemData(item);
        if (entry < 0 || entry >= kSoundEntryCount || state->sounds[static_cast<size_t>(entry)].kind == SoundKind::None)
            std::abort();  // only recognised entries are listed
    }
    for (int32_t entry = 0; entry < kSoundEntryCount; ++entry) {
        const SoundEntry& sound = state->sounds[static_cast<size_t>(entry)];
        if (sound.length < 0 || sound.length > 0xFFFF) std::abort();
        fuzz::expectOnlyRuntimeErrors([&] {
            const Bytes bytes = readSoundEntry(*state, entry);
            if (bytes.size() != static_cast<size_t>(sound.length)) std::abort();
        });
    }
    for (int32_t bad : {-1, kSoundEntryCount}) fuzz::expectOnlyRuntimeErrors([&] { readSoundEntry(*state, bad); });
    return 0;
}
