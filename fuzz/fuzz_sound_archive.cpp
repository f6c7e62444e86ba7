// Fuzz target: the input as the bytes of SND.DAT, its entries listed and every entry read as it
// is exported, and its directory and an entry written back: unedited they give the same bytes,
// an edited entry reads back the edit and the other entries keep theirs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "gamedata/SoundArchive.h"

namespace {

using namespace gf;

// An edit goes behind the furthest byte any entry might reach, which offsets near 2 GB put there:
// the file would be that long. Entries are written for archives whose free space starts earlier.
constexpr int64_t kMaxFreeSpace = 1 << 20;

Bytes entryBytes(const Bytes& archive, const SoundEntrySpan& e) {
    return Bytes(archive.begin() + e.offset, archive.begin() + e.offset + e.length);
}

void checkWriting(const uint8_t* data, size_t size, const SoundDirectory& sounds) {
    // The directory written back: a file shorter than it grows with the zeros it reads as.
    const Bytes archive(data, data + size);
    Bytes written = archive;
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& e = sounds[static_cast<size_t>(i)];
        writeSoundEntry(written, i, static_cast<uint16_t>(e.length), e.offset);
    }
    if (written.size() != std::max<size_t>(size, kSoundDirectorySize) || !std::equal(archive.begin(), archive.end(), written.begin()) ||
        std::any_of(written.begin() + static_cast<std::ptrdiff_t>(size), written.end(), [](uint8_t b) { return b != 0; }))
        std::abort();

    const std::vector<SoundEntrySpan> entries = readSoundLayout(archive, "SND.DAT");
    const auto first = std::find_if(entries.begin(), entries.end(), [](const SoundEntrySpan& e) { return e.whole; });
    if (first == entries.end()) return;
    // Unedited and sharing its bytes with no other entry, it stays where it is, byte for byte.
    const bool shared = std::any_of(entries.begin(), entries.end(), [&](const SoundEntrySpan& o) {
        return o.entry != first->entry && o.offset < first->offset + first->length &&
               first->offset < static_cast<int64_t>(o.offset) + std::max<int64_t>(o.length, 19);
    });
    const int64_t free = soundArchiveFreeSpace(archive);
    if (free > kMaxFreeSpace) return;
    Bytes same = archive;
    int64_t freeAt = free;
    placeSoundEntry(same, *first, entries, entryBytes(archive, *first), freeAt, "SND.DAT");
    if (!shared && (freeAt != free || same.size() != std::max<size_t>(size, kSoundDirectorySize) ||
                    !std::equal(archive.begin(), archive.end(), same.begin())))
        std::abort();

    // Edited (one byte longer, or shorter at the longest), it reads back as edited.
    Bytes data2 = entryBytes(archive, *first);
    if (data2.size() < kMaxSoundEntryLength) data2.push_back(0x5A); else data2.pop_back();
    Bytes changed = archive;
    freeAt = free;
    try {
        placeSoundEntry(changed, *first, entries, data2, freeAt, "SND.DAT");
    } catch (const RuntimeError&) {
        return;  // the archive would outgrow its offsets
    }
    const std::vector<SoundEntrySpan> after = readSoundLayout(changed, "SND.DAT");
    for (const SoundEntrySpan& e : entries) {
        const auto back = std::find_if(after.begin(), after.end(), [&](const SoundEntrySpan& a) { return a.entry == e.entry; });
        if (back == after.end()) std::abort();
        if (e.entry == first->entry) {
            if (!back->whole || entryBytes(changed, *back) != data2) std::abort();
        } else if (e.whole && e.offset >= kSoundDirectorySize &&
                   (!back->whole || entryBytes(changed, *back) != entryBytes(archive, e))) {
            // (An entry whose bytes lie in the directory itself changes with the edited record.)
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    checkWriting(data, size, sounds);
    return 0;
}
