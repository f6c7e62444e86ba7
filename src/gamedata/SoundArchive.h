// The sound archive SND.DAT: its directory, the kinds of its entries and the sound list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ByteSource.h"
#include "gamedata/ListItem.h"

namespace gf {

inline constexpr int kSoundEntryCount = 160;

enum class SoundKind : int32_t { None = 0, InstrumentBank = 1, Midi = 2, Voice = 3 };

struct SoundEntry {
    int32_t length = 0;  // holds the directory's unsigned 16-bit length
    int32_t offset = 0;
    SoundKind kind = SoundKind::None;
};

// The entries of the archive, indexed by entry number.
using SoundDirectory = std::array<SoundEntry, kSoundEntryCount>;

// One row per recognised kind, tried in this order.
struct SoundKindInfo {
    SoundKind kind;
    const char* signature;
    const char* listText;  // followed by the entry number
};
extern const SoundKindInfo kSoundKinds[3];

// True when the bytes at offset equal the signature exactly. A signature that runs past the end
// of the file does not match.
bool hasSignature(const ByteSource& file, int32_t offset, const std::string& signature);

// True when the size bytes at data begin with the voice signature the sound list recognises a
// voice by, the 19 letters "Creative Voice File" (the byte 0x1A that writers put after them is
// not part of it). The voice decoder takes its input by the same test, so every listed voice is
// decoded.
bool hasVoiceSignature(const uint8_t* data, size_t size);

// The directory of the bytes of a sound archive, every entry's kind recognised from its first
// bytes; an entry of no recognised kind, or absent, is SoundKind::None.
SoundDirectory readSoundDirectory(const ByteSource& archive);

// The recognised entries to list ("InstBank n", "MIDI n", "VOC n"; data n) in entry order.
ListItems soundItems(const SoundDirectory& sounds);

// sounds[entry]; error 9 naming the entry for one outside the directory.
const SoundEntry& soundEntryAt(const SoundDirectory& sounds, int32_t entry);

// Error 9, naming the directory's range, for an entry number outside it.
void requireSoundEntryNumber(int32_t entry);

// The Length bytes of the entry at its Offset, read whole: error 9 (requireSoundEntryNumber) for
// an entry outside the directory, 62 naming the archive and the entry when it runs past the end.
Bytes readSoundEntry(const SoundDirectory& sounds, const ByteSource& archive, int32_t entry);

}  // namespace gf
