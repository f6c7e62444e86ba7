// The archive editors: bytes that nothing changed are never moved or rewritten.
#include "modding/ArchiveEditing.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/ImageArchive.h"

namespace gf {

namespace {

// Writes edited image groups, maps and sounds back into the bytes of an archive. Groups and sounds
// stay where they are when the new data has exactly the old size and shares no byte with another
// entry; otherwise they are appended at freeAt and their table entry is pointed there, while the
// old bytes stay behind unused. Calls that edit one archive must hand on the same freeAt, or two
// appended blocks would land on each other. Maps have fixed places and need no freeAt. Numbers are
// stored lowest byte first.
void putI32(Bytes& b, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<uint8_t>(u >> (8 * k));
}

// Never shrinks; new bytes are zero. Growing may move the buffer, so pointers into it must be
// taken afterwards.
void growTo(Bytes& b, int64_t size) {
    if (static_cast<int64_t>(b.size()) < size) b.resize(static_cast<size_t>(size), 0);
}

// The signature test of an entry reads this far, whatever its length.
constexpr int64_t kLongestSignature = 19;

// Two byte ranges [a, aEnd) and [b, bEnd) share a byte.
bool overlaps(int64_t a, int64_t aEnd, int64_t b, int64_t bEnd) { return a < bEnd && b < aEnd; }

// Where count bytes go behind everything; freeAt moves past them.
int64_t appendPlace(int64_t& freeAt, size_t count, const std::string& name) {
    const int64_t at = freeAt;
    // The count is subtracted from the limit so that the end also fits a signed 32-bit offset:
    // 1000 bytes may start at 2147482647 at the latest. On an error freeAt has not moved.
    if (at > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(count))
        throw RuntimeError(ErrorKind::BadValue, name + ": the edits do not fit, the archive would grow past 2 GB.");
    freeAt = at + static_cast<int64_t>(count);
    return at;
}

}  // namespace

Bytes buildImageRecords(const std::vector<ImageRecordContent>& images, const std::string& name) {
    Bytes out;
    for (const ImageRecordContent& r : images) {
        const IndexedImage& im = r.image;
        // Each side is stored in a single byte, hence the limit of 255.
        if (im.width < 1 || im.width > 255 || im.height < 1 || im.height > 255)
            throw RuntimeError(ErrorKind::BadValue, name + ": an image of " + std::to_string(im.width) + " x " +
                                                        std::to_string(im.height) +
                                                        " pixels; each side must be 1 to 255 pixels.");
        const size_t at = out.size();
        out.resize(at + kImageRecordHeader + static_cast<size_t>(im.width) * static_cast<size_t>(im.height));
        out[at] = static_cast<uint8_t>(im.width);
        out[at + 1] = static_cast<uint8_t>(im.height);
        putI32(out, at + 2, r.extra1);
        putI32(out, at + 6, r.extra2);
        // Taken only after the resize, which may have moved the buffer.
        uint8_t* column = out.data() + at + kImageRecordHeader;
        // The source pixels lie row by row but the record holds columns: a 3 x 2 image with pixels
        // 0 to 5 is written as 0, 3, 1, 4, 2, 5. The image must hold width * height pixels.
        for (int x = 0; x < im.width; ++x)
            for (int y = 0; y < im.height; ++y) *column++ = im.pixels[static_cast<size_t>(y) * im.width + x];
    }
    return out;
}

void placeGroup(Bytes& archive, const GroupLayout& group, const std::vector<GroupLayout>& groups,
                const Bytes& records, int64_t& freeAt, const std::string& name) {
    // Smaller records move too, as only an exact fit stays in place. A group that could not be
    // read whole has no reliable end and is always appended.
    bool inPlace = group.readable && static_cast<int64_t>(records.size()) == group.end - group.offset;
    for (const GroupLayout& other : groups) {
        if (!inPlace) break;
        if (other.number == group.number) continue;
        // A group that does not read whole might reach anywhere behind its offset.
        const int64_t otherEnd = other.readable ? other.end : std::numeric_limits<int64_t>::max();
        // With this group at 100 to 200, an unreadable group at 150 forces a move, while one at
        // 200 does not.
        if (overlaps(group.offset, group.end, other.offset, otherEnd)) inPlace = false;
    }
    // The size error is raised here, before the archive has been changed.
    const int64_t at = inPlace ? group.offset : appendPlace(freeAt, records.size(), name);
    growTo(archive, at + static_cast<int64_t>(records.size()));
    std::memcpy(archive.data() + at, records.data(), records.size());
    // The table already holds this offset, for the group and its aliases alike.
    if (at == group.offset) return;
    growTo(archive, kCodeTableOffset);
    // Four bytes for each group number: group 3 has its offset at bytes 12 to 15.
    putI32(archive, static_cast<size_t>(4 * group.number), static_cast<int32_t>(at));
    // Aliases are other numbers for the same records; left alone, they would still lead to the old
    // bytes.
    for (int32_t alias : group.aliases) putI32(archive, static_cast<size_t>(4 * alias), static_cast<int32_t>(at));
}

void placeMap(Bytes& archive, int map, const MapCellTable& cells) {
    const int64_t at = mapRecordOffset(map);
    growTo(archive, at + kMapRecordSize);
    for (size_t i = 0; i < cells.size(); ++i) {
        // The low byte, plane 0, comes first: cell 0x0512 is stored as 12 05.
        archive[static_cast<size_t>(at) + 2 * i] = static_cast<uint8_t>(cells[i] & 0xFF);
        archive[static_cast<size_t>(at) + 2 * i + 1] = static_cast<uint8_t>(cells[i] >> 8);
    }
}

void placeSoundEntry(Bytes& archive, const SoundEntrySpan& entry, const std::vector<SoundEntrySpan>& entries,
                     const Bytes& data, int64_t& freeAt, const std::string& name) {
    // The table keeps the length in two bytes, so 65535 is the most it can express.
    if (data.empty() || data.size() > 65535)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(data.size()) +
                                                    " bytes; an entry of the sound archive holds 1 to 65535.");
    const int64_t end = static_cast<int64_t>(entry.offset) + entry.length;
    bool inPlace = entry.whole && static_cast<int64_t>(data.size()) == entry.length;
    // A short neighbour is taken as at least 19 bytes long: one at 990 with length 5 reaches 1009
    // and so blocks an in-place write at 1000. Otherwise new bytes here could change how that
    // neighbour's signature reads.
    for (const SoundEntrySpan& other : entries)
        if (inPlace && other.entry != entry.entry &&
            overlaps(entry.offset, end, other.offset,
                     static_cast<int64_t>(other.offset) + std::max<int64_t>(other.length, kLongestSignature)))
            inPlace = false;
    const int64_t at = inPlace ? entry.offset : appendPlace(freeAt, data.size(), name);
    growTo(archive, at + static_cast<int64_t>(data.size()));
    std::memcpy(archive.data() + at, data.data(), data.size());
    growTo(archive, 6 * 160);
    const size_t record = 6 * static_cast<size_t>(entry.entry);
    // A record is two bytes of length, then four of offset: entry 10 starts at byte 60, and a
    // length of 300 is stored as 2C 01. After an in-place write this puts back the same values.
    archive[record] = static_cast<uint8_t>(data.size() & 0xFF);
    archive[record + 1] = static_cast<uint8_t>(data.size() >> 8);
    putI32(archive, record + 2, static_cast<int32_t>(at));
}

}  // namespace gf
