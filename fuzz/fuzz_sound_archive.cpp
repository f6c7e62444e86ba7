// Fuzz target: the input as the bytes of SND.DAT, its entries listed and every entry read as it
// is exported.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "gamedata/SoundArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const MemorySource archive(data, size, "SND.DAT");
    const SoundDirectory sounds = readSoundDirectory(archive);

    int32_t previous = -1;
    for (const ListItem& item : soundItems(sounds)) {
        const int32_t entry = item.data;
        // Only recognised entries are listed, in entry order, each under its kind's text.
        if (entry <= previous || entry >= kSoundEntryCount) std::abort();
        const SoundKind kind = sounds[static_cast<size_t>(entry)].kind;
        const SoundKindInfo* info = nullptr;
        for (const SoundKindInfo& k : kSoundKinds)
            if (k.kind == kind) info = &k;
        if (info == nullptr || item.text != info->listText + std::to_string(entry)) std::abort();
        previous = entry;
    }
    // Every entry is read as an export reads it; of those that must fail (each failure is a
    // thrown error) only the first few are, so that an input stays quick.
    int failures = 0;
    for (int32_t entry = 0; entry < kSoundEntryCount; ++entry) {
        const SoundEntry& sound = sounds[static_cast<size_t>(entry)];
        if (sound.length < 0 || sound.length > 0xFFFF) std::abort();
        // A kind is only ever given to an entry that is present.
        if (sound.kind != SoundKind::None && (sound.offset <= 0 || sound.length <= 0)) std::abort();
        const bool whole = archive.holds(sound.offset, static_cast<uint64_t>(sound.length));
        if (!whole && ++failures > 4) continue;
        bool raised = true;
        fuzz::expectOnlyRuntimeErrors([&] {
            const Bytes bytes = readSoundEntry(sounds, archive, entry);
            raised = false;
            if (bytes.size() != static_cast<size_t>(sound.length)) std::abort();
            // The entry's bytes are the archive's, unchanged.
            if (!bytes.empty() && std::memcmp(bytes.data(), data + sound.offset, bytes.size()) != 0) std::abort();
        });
        if (raised == whole) std::abort();
    }
    for (int32_t bad : {-1, kSoundEntryCount})
        fuzz::expectOnlyRuntimeErrors([&] { readSoundEntry(sounds, archive, bad); });
    return 0;
}
