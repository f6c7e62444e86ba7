// Reading the archives' directories from their bytes, with every value past the end read as 0.
#include "modding/ArchiveLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/ByteReader.h"
#include "base/LittleEndian.h"
#include "gamedata/GameFolder.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// A position before the start or past the end reads as 0, so callers can compute table positions
// without checking them against the file's size. The wider readers below fetch byte by byte
// through it: a value cut by the end keeps its low bytes, so a file ending in 34 12 gives 0x1234
// from i32At.
uint8_t byteAt(const Bytes& b, int64_t at) {
    return at >= 0 && static_cast<uint64_t>(at) < b.size() ? b[static_cast<size_t>(at)] : 0;
}
int32_t i32At(const Bytes& b, int64_t at) {
    // The bytes are combined unsigned because shifting a byte of 0x80 or more by 24 would not fit
    // a signed int. FF FF FF FF comes out as -1, which the offset > 0 tests below treat as no
    // offset.
    const uint32_t v = static_cast<uint32_t>(byteAt(b, at)) | static_cast<uint32_t>(byteAt(b, at + 1)) << 8 |
                       static_cast<uint32_t>(byteAt(b, at + 2)) << 16 | static_cast<uint32_t>(byteAt(b, at + 3)) << 24;
    return static_cast<int32_t>(v);
}
uint16_t u16At(const Bytes& b, int64_t at) {
    return static_cast<uint16_t>(byteAt(b, at) | byteAt(b, at + 1) << 8);
}

// Sides are single bytes, so no record has more than 65025 pixels behind its header. This bound
// stands in for records whose real size cannot be read.
constexpr int64_t kMaxRecord = kImageRecordHeader + 255 * 255;

// Every byte a signature test may compare, past an entry's length too.
size_t longestSignature() {
    size_t longest = 0;
    for (const SoundKindInfo& info : kSoundKinds) longest = std::max(longest, std::strlen(info.signature));
    return longest;
}

}  // namespace

int32_t groupOffsetAt(const Bytes& archive, int32_t group) { return i32At(archive, kGroupTableOffset + 4 * group); }

std::vector<GroupLayout> readGroupLayout(const Bytes& archive) {
    std::vector<GroupLayout> groups;
    const int64_t size = static_cast<int64_t>(archive.size());
    int32_t previous = 0;  // group 0's offset is never read: always 0
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const int32_t offset = groupOffsetAt(archive, g);
        // previous follows the table, not the listed groups. With offsets 500, 500, 0, 500 in
        // groups 1 to 4, group 2 becomes an alias of 1, and group 4 is listed anew because the 0
        // came between.
        const bool listed = offset > 0 && offset != previous;
        previous = offset;
        if (!listed) {
            if (offset > 0 && !groups.empty() && groups.back().offset == offset) groups.back().aliases.push_back(g);
            continue;
        }
        GroupLayout group;
        group.number = g;
        group.offset = offset;
        group.imageCount = byteAt(archive, kCodeTableOffset + kCodeBytes * g + 2);
        int64_t at = offset;
        group.readable = group.imageCount > 0;
        if (!group.readable) group.problem = "it holds no images";
        for (int j = 0; j < group.imageCount && group.readable; ++j) {
            // This test must come before the direct indexing below, which has no zero fill. The
            // arithmetic is signed, so an archive shorter than one header gives a negative limit
            // and fails here too.
            if (at > size - kImageRecordHeader) {
                group.readable = false;
                group.problem = "image " + std::to_string(j + 1) + " runs past the end of the archive";
                break;
            }
            ImageRecordSpan span{at, archive[static_cast<size_t>(at)], archive[static_cast<size_t>(at + 1)],
                                 i32At(archive, at + 2), i32At(archive, at + 6)};
            // The pixel count gives the start of the next record, so one bad record makes the
            // position of all later ones unknown and the loop ends.
            const int64_t pixels = static_cast<int64_t>(span.width) * span.height;
            if (pixels == 0) {
                group.readable = false;
                group.problem = "image " + std::to_string(j + 1) + " has a side of 0";
            } else if (pixels > size - at - kImageRecordHeader) {
                group.readable = false;
                group.problem = "image " + std::to_string(j + 1) + " runs past the end of the archive";
            }
            group.images.push_back(span);
            at += kImageRecordHeader + pixels;
        }
        // The failing record may already be in the list; clearing it means a group offers all its
        // images or none.
        if (!group.readable) group.images.clear();
        group.end = at;
        groups.push_back(std::move(group));
    }
    return groups;
}

IndexedImage imageOfRecord(const Bytes& archive, const ImageRecordSpan& span, const std::string& name) {
    // The pixels are read in place, not copied first: unpack turns every image of the game.
    ByteReader reader(archive.data(), archive.size(), name);
    // A negative position becomes a skip longer than any archive, so it ends in the reader's error
    // instead of wrapping to some other place.
    reader.skip(span.at < 0 ? SIZE_MAX : static_cast<size_t>(span.at), "the start of an image record");
    reader.skip(kImageRecordHeader, "an image record's header");
    const uint8_t* columns = reader.take(static_cast<size_t>(span.width) * span.height, "an image record's pixels");
    return rowsFromColumns(ImageEntry{0, span.width, span.height, span.extra1, span.extra2}, columns);
}

int64_t imageArchiveFreeSpace(const Bytes& archive) {
    const int64_t size = static_cast<int64_t>(archive.size());
    // Starting no lower than the end of the code table keeps appended bytes out of the tables even
    // when the file is cut short inside them.
    int64_t free = std::max<int64_t>(size, kCodeTableOffset + kCodeBytes * kGroupCount);
    // Groups are taken straight from the table, not from readGroupLayout, so unreadable ones and
    // aliases count as well.
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const int32_t offset = groupOffsetAt(archive, g);
        if (offset <= 0) continue;
        const int count = byteAt(archive, kCodeTableOffset + kCodeBytes * g + 2);
        // Walk the records while they lie in the file; past its end, any record might be as long
        // as the largest.
        int64_t at = offset;
        int j = 0;
        for (; j < count && at <= size - kImageRecordHeader; ++j)
            at += kImageRecordHeader + static_cast<int64_t>(archive[static_cast<size_t>(at)]) *
                                           archive[static_cast<size_t>(at + 1)];
        // j records were measured; the rest are charged at the largest size. If a group of 3
        // leaves the file after its first record, 2 * kMaxRecord is added.
        at += static_cast<int64_t>(count - j) * kMaxRecord;
        free = std::max(free, at);
    }
    return free;
}

int mapCountOf(const Bytes& archive) {
    // The 16 bits are taken as signed, so 0x8000 and above are negative and give 0 maps.
    const int16_t count = static_cast<int16_t>(u16At(archive, kMapCountOffset));
    return count < 1 ? 0 : count;
}

// map counts from 0. Passing the map count itself gives the position just behind the last record,
// which readerReach relies on.
int64_t mapRecordOffset(int map) { return kFirstMapOffset + static_cast<int64_t>(kMapRecordSize) * map; }

MapCellTable mapCellsAt(const Bytes& archive, int map) {
    MapCellTable cells{};
    const int64_t base = mapRecordOffset(map);
    for (int i = 0; i < kMapCellCount; ++i) cells[static_cast<size_t>(i)] = u16At(archive, base + 2 * i);
    return cells;
}

SoundKind soundKindOf(const uint8_t* data, size_t size) {
    for (const SoundKindInfo& info : kSoundKinds) {
        // The length test keeps memcmp inside the given bytes. The first match in table order
        // decides.
        const size_t n = std::strlen(info.signature);
        if (n <= size && std::memcmp(data, info.signature, n) == 0) return info.kind;
    }
    return SoundKind::None;
}

std::vector<SoundEntrySpan> readSoundLayout(const ByteSource& archive) {
    std::vector<SoundEntrySpan> entries;
    const uint64_t size = archive.size();
    const size_t signatureBytes = longestSignature();
    std::vector<uint8_t> start(signatureBytes);
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        SoundEntrySpan e;
        e.entry = i;
        // A directory entry is 6 bytes, a 16-bit length and then a 32-bit offset: entry 3 has its
        // length at 18 and its offset at 20. Absent entries are skipped, so a position in the
        // result is not an entry number; use the entry field.
        e.length = archive.u16At(6 * i);
        e.offset = archive.i32At(6 * i + 2);
        if (e.offset <= 0 || e.length <= 0) continue;
        const uint64_t offset = static_cast<uint64_t>(e.offset);
        // The signature is compared past the entry's length, as the viewer compares it.
        if (offset < size) e.kind = soundKindOf(start.data(), archive.readZeroFilled(e.offset, start.data(), start.size()));
        // offset <= size is tested first because the unsigned subtraction would wrap otherwise. In
        // a file of 1000 bytes, offset 900 with length 100 is whole and with 101 is not; an entry
        // that is not whole stays listed.
        e.whole = offset <= size && static_cast<uint64_t>(e.length) <= size - offset;
        entries.push_back(e);
    }
    return entries;
}

std::vector<SoundEntrySpan> readSoundLayout(const Bytes& archive) {
    return readSoundLayout(MemorySource(archive, kSoundFile));
}

int64_t soundArchiveFreeSpace(const Bytes& archive) {
    const auto kLongestSignature = static_cast<int64_t>(longestSignature());
    int64_t free = std::max<int64_t>(static_cast<int64_t>(archive.size()), 6 * kSoundEntryCount);
    for (int32_t i = 0; i < kSoundEntryCount; ++i) {
        const int32_t offset = i32At(archive, 6 * i + 2);
        // Entries of length 0 count too, and a short entry reserves at least the longest
        // signature, since the signature test reads past the entry's length.
        if (offset > 0) free = std::max(free, offset + std::max<int64_t>(u16At(archive, 6 * i), kLongestSignature));
    }
    return free;
}

uint64_t readerReach(const std::string& name, const ByteSource& file) {
    int64_t reach = 0;
    if (name == kPaletteFile) {
        reach = kPaletteOffset + 3 * 256;
    } else if (name.rfind("IMG.", 0) == 0) {
        // A group's records may reach as far as its count of the largest record.
        reach = kCodeTableOffset + kCodeBytes * kGroupCount;
        for (int32_t g = 1; g < kGroupCount; ++g) {
            const int32_t offset = file.i32At(kGroupTableOffset + 4 * g);
            if (offset > 0) reach = std::max(reach, offset + file.u8At(kCodeTableOffset + kCodeBytes * g + 2) * kMaxRecord);
        }
    } else if (name.rfind("MAP.", 0) == 0) {
        const auto count = static_cast<int16_t>(file.u16At(kMapCountOffset));
        reach = mapRecordOffset(count < 1 ? 0 : count);
    }
    // The reach is a worst case and often lies past the end, so it is cut to the file's size.
    // Names matched by no branch keep 0.
    return std::min<uint64_t>(static_cast<uint64_t>(reach), file.size());
}

}  // namespace gf
