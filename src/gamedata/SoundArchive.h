// The sound archive SND.DAT: its layout, its directory, the kinds of its entries, the sound list,
// the verdict on each entry and the writing of entries.
//
// Damage and its verdict, the same for the viewer, the exports, unpack, pack and the info command:
// a present entry (offset and length above 0) whose bytes run past the end of the file, or start
// past it, is error 62. It is still listed when its signature lies in the file, as the list only
// compares signatures; unpack leaves it out and keeps it as the game has it. A directory cut short
// reads as zeros past the end: those entries are absent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ItemVerdict.h"
#include "gamedata/ListItem.h"

namespace gf {

// 160 directory entries of 6 bytes (unsigned 16-bit length, signed 32-bit offset) from byte 0;
// the entries' data anywhere behind.
inline constexpr int kSoundEntryCount = 160;
inline constexpr int kSoundDirectoryEntrySize = 6;
inline constexpr int kSoundDirectorySize = kSoundEntryCount * kSoundDirectoryEntrySize;  // 960
inline constexpr size_t kMaxSoundEntryLength = 65535;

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

// The kind the signature at the start of bytes gives.
SoundKind soundKindOf(const uint8_t* data, size_t size);

// An entry is present when its offset and its length are above 0.
bool soundEntryPresent(const SoundEntry& entry);
// The verdict on entry of the directory: error 62, as readSoundEntry raises it, when it is
// present and its bytes do not lie in the file.
ItemVerdict soundEntryVerdict(const SoundDirectory& sounds, const ByteSource& archive, int32_t entry);

// A present entry as unpack and pack take it.
struct SoundEntrySpan {
    int32_t entry = 0;
    int32_t offset = 0;
    int32_t length = 0;
    SoundKind kind = SoundKind::None;
    bool whole = false;  // its bytes lie in the file: readable
    ItemVerdict verdict;
};
// The present entries of a sound archive, in entry order; name: the bytes' name in messages.
std::vector<SoundEntrySpan> readSoundLayout(const ByteSource& archive);
std::vector<SoundEntrySpan> readSoundLayout(const Bytes& archive, const std::string& name = kSoundFile);

// Writing: an archive of no entry; an entry's directory record.
Bytes emptySoundArchive();
void writeSoundEntry(Bytes& archive, int32_t entry, uint16_t length, int32_t offset);
// Behind every byte any entry or signature test may reach.
int64_t soundArchiveFreeSpace(const Bytes& archive);
// Places entry's new bytes (in its old place when they fit it and share it with nothing, else at
// freeAt, which moves past them) and updates its directory record. Error 9 for more than 65535
// bytes or an archive past its 32-bit offsets.
void placeSoundEntry(Bytes& archive, const SoundEntrySpan& entry, const std::vector<SoundEntrySpan>& entries,
                     const Bytes& data, int64_t& freeAt, const std::string& name);

}  // namespace gf
