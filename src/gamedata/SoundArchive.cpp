// The sound archive: the directory of SND.DAT, its entries' kinds and verdicts, the sound list, writing.
#include "gamedata/SoundArchive.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"

namespace gf {

// Turns the 960-byte directory at the start of a sound archive into entries, and puts changed
// entries back. Reading takes length and offset from each record, then tests the bytes at the
// offset against this table, whose first match gives the kind; lists, layouts and verdicts are
// built on that directory. Writing works on the whole archive in memory: the layout and the free
// space are taken first, then each placement writes data and record and moves the shared free
// position on.
const SoundKindInfo kSoundKinds[3] = {
    {SoundKind::InstrumentBank, "IBK", "InstBank "},
    {SoundKind::Midi, "MThd", "MIDI "},
    {SoundKind::Voice, "Creative Voice File", "VOC "},
};

namespace {

// The signature test of an entry reads this far, whatever its length.
constexpr int64_t kLongestSignature = 19;

std::string entryText(int32_t entry) { return "sound entry " + std::to_string(entry); }

// Null for SoundKind::None, which has no row in the table; callers that pass a directory's kind
// must test for it.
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
    // An empty signature matches once the file holds the offset.
    if (signature.empty()) return true;
    // The signatures are short; a longer one is read in pieces of the buffer's size.
    char bytes[32];
    // A signature of 40 letters would be compared as 32 and then 8; the table's longest, 19, takes
    // one pass.
    for (size_t done = 0; done < signature.size();) {
        const size_t piece = std::min(sizeof bytes, signature.size() - done);
        file.readZeroFilled(offset + static_cast<int64_t>(done), bytes, piece);
        if (!std::equal(bytes, bytes + piece, signature.begin() + static_cast<std::ptrdiff_t>(done))) return false;
        done += piece;
    }
    return true;
}

// The size is tested first, so data shorter than 19 bytes is not read at all. The Voice row is in
// the table, so the lookup needs no null test.
bool hasVoiceSignature(const uint8_t* data, size_t size) {
    const std::string letters = kindInfo(SoundKind::Voice)->signature;
    return size >= letters.size() && std::equal(letters.begin(), letters.end(), data);
}

SoundDirectory readSoundDirectory(const ByteSource& file) {
    SoundDirectory sounds{};
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        SoundEntry& entry = sounds[static_cast<size_t>(i)];
        // Entry 3 has its record at byte 18: the length at 18, the offset at 20.
        const int64_t at = kSoundDirectoryEntrySize * static_cast<int64_t>(i);
        entry.length = /* unsigned: FF FF is 65535 = */ file.u16At(at);
        entry.offset = file.i32At(at + 2);
        // An absent entry keeps SoundKind::None. Without this test an offset of 0 would compare
        // the directory's own bytes with the signatures.
        if (!soundEntryPresent(entry)) continue;
        for (const SoundKindInfo& info : kSoundKinds) {
            if (!hasSignature(file, entry.offset, info.signature)) continue;
            entry.kind = info.kind;
            break;
        }
    }
    return sounds;
}

// Unrecognised entries are skipped but numbers are not closed up: if only entries 2 and 7 are
// voices, the list shows "VOC 2" and "VOC 7" with data 2 and 7.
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
    // A directory read from a file has lengths of 0 to 65535; one filled by hand might hold a
    // negative length, which the cast to size_t would turn into a huge count.
    return archive.readExact(sound.offset, static_cast<size_t>(sound.length < 0 ? 0 : sound.length),
                             entryText(entry));
}

bool soundEntryPresent(const SoundEntry& entry) { return entry.offset > 0 && entry.length > 0; }

// The data is treated as a file of its own with the signature at offset 0, so data too short for a
// signature does not match it.
SoundKind soundKindOf(const uint8_t* data, size_t size) {
    const MemorySource bytes(data, size, {});
    for (const SoundKindInfo& info : kSoundKinds)
        if (hasSignature(bytes, 0, info.signature)) return info.kind;
    return SoundKind::None;
}

// A number outside the directory and an absent entry both get the default verdict; unlike
// readSoundEntry, this raises no error for the number.
ItemVerdict soundEntryVerdict(const SoundDirectory& sounds, const ByteSource& archive, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount) return {};
    const SoundEntry& sound = sounds[static_cast<size_t>(entry)];
    if (!soundEntryPresent(sound)) return {};
    if (std::optional<RuntimeError> error =
            archive.rangeError(sound.offset, static_cast<uint64_t>(sound.length), entryText(entry)))
        return ItemVerdict::damaged(*error);
    return {};
}

std::vector<SoundEntrySpan> readSoundLayout(const Bytes& archive, const std::string& name) {
    return readSoundLayout(MemorySource(archive, name));
}

std::vector<SoundEntrySpan> readSoundLayout(const ByteSource& file) {
    const SoundDirectory sounds = readSoundDirectory(file);
    std::vector<SoundEntrySpan> entries;
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& sound = sounds[static_cast<size_t>(i)];
        if (!soundEntryPresent(sound)) continue;
        // A damaged entry stays in the layout with whole false and its error in the verdict; only
        // absent ones are dropped.
        SoundEntrySpan e{i, sound.offset, sound.length, sound.kind, false, soundEntryVerdict(sounds, file, i)};
        e.whole = e.verdict.readable();
        entries.push_back(std::move(e));
    }
    return entries;
}

// Zeroed records have offset 0 and length 0, so all 160 entries read as absent.
Bytes emptySoundArchive() { return Bytes(kSoundDirectorySize, 0); }

void writeSoundEntry(Bytes& archive, int32_t entry, uint16_t length, int32_t offset) {
    // A short archive is first filled up to the full directory, so the record of any entry from 0
    // to 159 has its six bytes.
    if (archive.size() < static_cast<size_t>(kSoundDirectorySize)) archive.resize(kSoundDirectorySize, 0);
    const size_t record = kSoundDirectoryEntrySize * static_cast<size_t>(entry);
    writeLe16(&archive[record], length);
    writeLe32(&archive[record + 2], static_cast<uint32_t>(offset));
}

int64_t soundArchiveFreeSpace(const Bytes& archive) {
    const SoundDirectory sounds = readSoundDirectory(MemorySource(archive, {}));
    // Starting no lower than 960 keeps new data off the directory, even for a shorter archive.
    int64_t free = std::max<int64_t>(static_cast<int64_t>(archive.size()), kSoundDirectorySize);
    // Entries that run past the end count too: one at 5000 of length 100 in a 2000-byte archive
    // gives 5100, so appended data does not land in its range.
    for (const SoundEntry& sound : sounds)
        if (sound.offset > 0) free = std::max(free, sound.offset + std::max<int64_t>(sound.length, kLongestSignature));
    return free;
}

void placeSoundEntry(Bytes& archive, const SoundEntrySpan& entry, const std::vector<SoundEntrySpan>& entries,
                     const Bytes& data, int64_t& freeAt, const std::string& name) {
    if (data.empty() || data.size() > kMaxSoundEntryLength)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(data.size()) +
                                                    " bytes; an entry of the sound archive holds 1 to 65535.");
    // Summed in 64 bits, since an offset near the 32-bit limit plus a length would overflow.
    const int64_t end = static_cast<int64_t>(entry.offset) + entry.length;
    // Only data of exactly the old length stays in place. An entry of length 5 at 1000 guards
    // bytes up to 1019 for its signature test, so a neighbour at 1010 is moved.
    bool inPlace = entry.whole && static_cast<int64_t>(data.size()) == entry.length;
    // Another entry's bytes, or the bytes its signature test reads, must not change.
    for (const SoundEntrySpan& other : entries)
        if (inPlace && other.entry != entry.entry &&
            static_cast<int64_t>(other.offset) < end &&
            entry.offset < static_cast<int64_t>(other.offset) + std::max<int64_t>(other.length, kLongestSignature))
            inPlace = false;
    int64_t at = entry.offset;
    if (!inPlace) {
        at = freeAt;
        // The subtraction keeps the end of the data within 2147483647: for 100 bytes the last
        // position allowed is 2147483547.
        if (at > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(data.size()))
            throw RuntimeError(ErrorKind::BadValue, name + ": the edits do not fit, the archive would grow past 2 GB.");
        freeAt = at + static_cast<int64_t>(data.size());
    }
    // The archive only grows, with zeros in any gap; a moved entry's old bytes stay where they
    // were.
    if (static_cast<int64_t>(archive.size()) < at + static_cast<int64_t>(data.size()))
        archive.resize(static_cast<size_t>(at) + data.size(), 0);
    std::memcpy(archive.data() + at, data.data(), data.size());
    // Both casts keep their values, as the size and position were checked above.
    writeSoundEntry(archive, entry.entry, static_cast<uint16_t>(data.size()), static_cast<int32_t>(at));
}

}  // namespace gf
