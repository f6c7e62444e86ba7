// Fuzz target: the input as SND.DAT, its entries listed and every entry read as it is exported.
#include <cstdlib>

#include "FuzzSupport.h"
#include "export/modExport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::WriteScratchFile(kSoundFile, data, size);
    auto state = fuzz::ScratchGame();
    MemoryListBox lstSound;

    fuzz::ExpectOnlyRuntimeErrors([&] { LoadSoundList(*state, lstSound); });
    for (int item = 0; item < lstSound.Count(); ++item) {
        const int32_t entry = lstSound.ItemData(item);
        if (entry < 0 || entry >= kSoundEntryCount || state->Sounds[static_cast<size_t>(entry)].Kind == KindNone)
            std::abort();  // only recognised entries are listed
    }
    for (int32_t entry = 0; entry < kSoundEntryCount; ++entry) {
        const SoundEntry& sound = state->Sounds[static_cast<size_t>(entry)];
        if (sound.Length < 0 || sound.Length > 0xFFFF) std::abort();
        fuzz::ExpectOnlyRuntimeErrors([&] {
            const Bytes bytes = ReadSoundEntry(*state, entry);
            if (bytes.size() != static_cast<size_t>(sound.Length)) std::abort();
        });
    }
    for (int32_t bad : {-1, kSoundEntryCount}) fuzz::ExpectOnlyRuntimeErrors([&] { ReadSoundEntry(*state, bad); });
    return 0;
}
