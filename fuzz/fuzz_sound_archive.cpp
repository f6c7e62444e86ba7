// Fuzz target: the input as SND.DAT, its entries listed and every entry read as it is exported.
#include <cstdlib>

#include "FuzzSupport.h"
#include "export/Export.h"
#include "gamedata/GameFolder.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile(kSoundFile, data, size);
    auto session = fuzz::scratchGame();

    ListItems sounds;
    fuzz::expectOnlyRuntimeErrors([&] { sounds = loadSoundList(*session); });
    int32_t previous = -1;
    for (const ListItem& item : sounds) {
        const int32_t entry = item.data;
        // Only recognised entries are listed, in entry order, each under its kind's text.
        if (entry <= previous || entry >= kSoundEntryCount) std::abort();
        const SoundKind kind = session->sounds[static_cast<size_t>(entry)].kind;
        const SoundKindInfo* info = nullptr;
        for (const SoundKindInfo& k : kSoundKinds)
            if (k.kind == kind) info = &k;
        if (info == nullptr || item.text != info->listText + std::to_string(entry)) std::abort();
        previous = entry;
    }
    for (int32_t entry = 0; entry < kSoundEntryCount; ++entry) {
        const SoundEntry& sound = session->sounds[static_cast<size_t>(entry)];
        if (sound.length < 0 || sound.length > 0xFFFF) std::abort();
        fuzz::expectOnlyRuntimeErrors([&] {
            const Bytes bytes = readSoundEntry(*session, entry);
            if (bytes.size() != static_cast<size_t>(sound.length)) std::abort();
        });
    }
    for (int32_t bad : {-1, kSoundEntryCount}) fuzz::expectOnlyRuntimeErrors([&] { readSoundEntry(*session, bad); });
    return 0;
}
