// The sound archive SND.DAT: its directory, the kinds of its entries and the sound list.
#pragma once

#include <cstdint>
#include <string>

#include "base/GameFile.h"
#include "gamedata/GameSession.h"
#include "gamedata/ListItem.h"

namespace gf {

// One row per recognised kind, tried in this order.
struct SoundKindInfo {
    SoundKind kind;
    const char* signature;
    const char* listText;  // followed by the entry number
};
extern const SoundKindInfo kSoundKinds[3];

// True when the bytes at offset equal the signature exactly. A signature that runs past the end
// of the file does not match.
bool hasSignature(GameFile& file, int32_t offset, const std::string& signature);

// Fills session.sounds and returns the recognised entries to list ("InstBank n", "MIDI n",
// "VOC n"; data n) in entry order.
ListItems loadSoundList(GameSession& session);

// session.sounds[entry]; error 9 naming the entry for one outside the directory.
const SoundEntry& soundEntryAt(const GameSession& session, int32_t entry);

// The entry's list text: "InstBank n", "MIDI n", "VOC n"; "entry n" for an entry of no known kind.
std::string soundEntryName(const GameSession& session, int32_t entry);

// The Length bytes of sound entry `entry` read from SND.DAT at its Offset. Error 9 for an entry
// outside the directory, 53 when SND.DAT has gone, 62 (naming the file and the entry) when the
// entry runs past the end of the file.
Bytes readSoundEntry(const GameSession& session, int32_t entry);

}  // namespace gf
