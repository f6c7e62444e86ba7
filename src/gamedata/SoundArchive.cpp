// The sound archive: the directory of SND.DAT, the kinds of its entries and the sound list.
#include "gamedata/SoundArchive.h"

#include <algorithm>
#include <vector>

#include "gamedata/GameFolder.h"
#include "base/RuntimeError.h"

namespace gf {

const SoundKindInfo kSoundKinds[3] = {
    {SoundKind::InstrumentBank, "IBK", "InstBank "},
    {SoundKind::Midi, "MThd", "MIDI "},
    {SoundKind::Voice, "Creative Voice File", "VOC "},
};

namespace {

constexpr size_t kDirectoryEntrySize = 6;  // unsigned 16-bit length, signed 32-bit offset

}  // namespace

bool hasSignature(GameFile& file, int32_t offset, const std::string& signature) {
    // Only the signature's own bytes are compared, and only bytes the file holds: an entry
    // shorter than a signature is compared against whatever follows it in the file.
    if (!file.holds(offset, signature.size())) return false;
    if (signature.empty()) return true;
    std::vector<char> bytes(signature.size());
    file.readZeroFilled(offset, bytes.data(), bytes.size());
    return std::equal(bytes.begin(), bytes.end(), signature.begin());
}

ListItems loadSoundList(GameSession& session) {
    ListItems listed;
    GameFile file(requireGameFile(session, kSoundFile));

    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        SoundEntry& entry = session.sounds[static_cast<size_t>(i)];
        const int64_t at = kDirectoryEntrySize * static_cast<int64_t>(i);
        entry.length = /* unsigned: FF FF is 65535 = */ file.u16(at);
        entry.offset = file.i32(at + 2);
        // Every load starts from "nothing recognised", so a kind never outlives its folder.
        entry.kind = SoundKind::None;
        if (entry.offset <= 0 || entry.length <= 0) continue;
        for (const SoundKindInfo& info : kSoundKinds) {
            if (!hasSignature(file, entry.offset, info.signature)) continue;
            entry.kind = info.kind;
            listed.push_back({info.listText + std::to_string(i), i});
            break;
        }
    }

    return listed;
}

const SoundEntry& soundEntryAt(const GameSession& session, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrorKind::BadValue, "Subscript out of range: sound entry " +
                                                       std::to_string(entry) + ".");
    return session.sounds[static_cast<size_t>(entry)];
}

std::string soundEntryName(const GameSession& session, int32_t entry) {
    const SoundKind kind = soundEntryAt(session, entry).kind;
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == kind) return info.listText + std::to_string(entry);
    return "entry " + std::to_string(entry);
}

Bytes readSoundEntry(const GameSession& session, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrorKind::BadValue,
                           "Subscript out of range: sound entry " + std::to_string(entry) +
                               " (the directory of " + kSoundFile + " has entries 0 to " +
                               std::to_string(kSoundEntryCount - 1) + ").");
    const SoundEntry& sound = session.sounds[static_cast<size_t>(entry)];
    GameFile file(gamePath(session, kSoundFile));
    return file.readExact(sound.offset, static_cast<size_t>(sound.length < 0 ? 0 : sound.length),
                          "sound entry " + std::to_string(entry));
}

}  // namespace gf
