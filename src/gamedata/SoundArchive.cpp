// The sound archive: the directory of SND.DAT, the kinds of its entries and the sound list.
#include "gamedata/SoundArchive.h"

#include <algorithm>
#include <vector>

#include "gamedata/GameFolder.h"
#include "gamedata/RuntimeError.h"

namespace gf {

const SoundKindInfo kSoundKinds[3] = {
    {KindInstrumentBank, "IBK", "InstBank "},
    {KindMidi, "MThd", "MIDI "},
    {KindVoc, "Creative Voice File", "VOC "},
};

namespace {

constexpr size_t kDirectoryEntrySize = 6;  // unsigned 16-bit length, signed 32-bit offset

}  // namespace

bool HasSignature(GameFile& file, int32_t offset, const std::string& signature) {
    // Only the signature's own bytes are compared, and only bytes the file holds: an entry
    // shorter than a signature is compared against whatever follows it in the file.
    if (!file.Holds(offset, signature.size())) return false;
    if (signature.empty()) return true;
    std::vector<char> bytes(signature.size());
    file.ReadZeroFilled(offset, bytes.data(), bytes.size());
    return std::equal(bytes.begin(), bytes.end(), signature.begin());
}

bool LoadSoundList(GameState& state, ListBox& lstSound) {
    lstSound.Clear();
    GameFile file(RequireGameFile(state, kSoundFile));

    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        SoundEntry& entry = state.Sounds[static_cast<size_t>(i)];
        const int64_t at = kDirectoryEntrySize * static_cast<int64_t>(i);
        entry.Length = /* unsigned: FF FF is 65535 = */ file.U16(at);
        entry.Offset = file.I32(at + 2);
        // Every load starts from "nothing recognised", so a kind never outlives its folder.
        entry.Kind = KindNone;
        if (entry.Offset <= 0 || entry.Length <= 0) continue;
        for (const SoundKindInfo& info : kSoundKinds) {
            if (!HasSignature(file, entry.Offset, info.signature)) continue;
            entry.Kind = info.kind;
            lstSound.AddItem(info.listText + std::to_string(i), i);
            break;
        }
    }

    if (lstSound.Count() == 0) return false;
    lstSound.Select(0);
    return true;
}

}  // namespace gf
