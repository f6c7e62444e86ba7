// The sound archive: the directory of SND.DAT, the kinds of its entries and the sound list.
#include "gamedata/SoundArchive.h"

#include <algorithm>
#include <vector>

#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"

namespace gf {

const SoundKindInfo kSoundKinds[3] = {
    {SoundKind::InstrumentBank, "IBK", "InstBank "},
    {SoundKind::Midi, "MThd", "MIDI "},
    {SoundKind::Voice, "Creative Voice File", "VOC "},
};

namespace {

constexpr size_t kDirectoryEntrySize = 6;  // unsigned 16-bit length, signed 32-bit offset

const SoundKindInfo* kindInfo(SoundKind kind) {
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == kind) return &info;
    return nullptr;
}

}  // namespace

bool hasSignature(const ByteSource& file, int32_t offset, const std::string& signature) {
    // Only the signature's own bytes are compared, and only bytes the file holds: an entry
    // shorter than a signature is compared against whatever follows it in the file.
    if (!file.holds(offset, signature.size())) return false;
    if (signature.empty()) return true;
    // The signatures are short; a longer one is read in pieces of the buffer's size.
    char bytes[32];
    for (size_t done = 0; done < signature.size();) {
        const size_t piece = std::min(sizeof bytes, signature.size() - done);
        file.readZeroFilled(offset + static_cast<int64_t>(done), bytes, piece);
        if (!std::equal(bytes, bytes + piece, signature.begin() + static_cast<std::ptrdiff_t>(done))) return false;
        done += piece;
    }
    return true;
}

bool hasVoiceSignature(const uint8_t* data, size_t size) {
    const std::string letters = kindInfo(SoundKind::Voice)->signature;
    return size >= letters.size() && std::equal(letters.begin(), letters.end(), data);
}

SoundDirectory readSoundDirectory(const ByteSource& file) {
    SoundDirectory sounds{};
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        SoundEntry& entry = sounds[static_cast<size_t>(i)];
        const int64_t at = kDirectoryEntrySize * static_cast<int64_t>(i);
        entry.length = /* unsigned: FF FF is 65535 = */ file.u16At(at);
        entry.offset = file.i32At(at + 2);
        if (entry.offset <= 0 || entry.length <= 0) continue;
        for (const SoundKindInfo& info : kSoundKinds) {
            if (!hasSignature(file, entry.offset, info.signature)) continue;
            entry.kind = info.kind;
            break;
        }
    }
    return sounds;
}

ListItems soundItems(const SoundDirectory& sounds) {
    ListItems listed;
    for (int32_t i = 0; i < kSoundEntryCount; ++i)
        if (const SoundKindInfo* info = kindInfo(sounds[static_cast<size_t>(i)].kind))
            listed.push_back({info->listText + std::to_string(i), i});
    return listed;
}

const SoundEntry& soundEntryAt(const SoundDirectory& sounds, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrorKind::BadValue, "Subscript out of range: sound entry " +
                                                       std::to_string(entry) + ".");
    return sounds[static_cast<size_t>(entry)];
}

void requireSoundEntryNumber(int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrorKind::BadValue, "Subscript out of range: sound entry " + std::to_string(entry) +
                                                    " (the directory of " + std::string(kSoundFile) +
                                                    " has entries 0 to " + std::to_string(kSoundEntryCount - 1) +
                                                    ").");
}

Bytes readSoundEntry(const SoundDirectory& sounds, const ByteSource& archive, int32_t entry) {
    requireSoundEntryNumber(entry);
    const SoundEntry& sound = sounds[static_cast<size_t>(entry)];
    return archive.readExact(sound.offset, static_cast<size_t>(sound.length < 0 ? 0 : sound.length),
                             "sound entry " + std::to_string(entry));
}

}  // namespace gf
