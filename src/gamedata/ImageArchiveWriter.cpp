// Writing the image archive: records, directory entries, and edited groups put back so that bytes
// nothing changed are never moved or rewritten; and how far its readers reach.
#include <algorithm>
#include <cstring>
#include <limits>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/ImageArchive.h"

namespace gf {

namespace {

constexpr int64_t kMaxRecord = kImageRecordHeader + kMaxImageSide * kMaxImageSide;

void growTo(Bytes& b, int64_t size) {
    if (static_cast<int64_t>(b.size()) < size) b.resize(static_cast<size_t>(size), 0);
}

// Two byte ranges [a, aEnd) and [b, bEnd) share a byte.
bool overlaps(int64_t a, int64_t aEnd, int64_t b, int64_t bEnd) { return a < bEnd && b < aEnd; }

}  // namespace

void appendImageRecord(Bytes& out, const ImageRecordContent& r) {
    const IndexedImage& im = r.image;
    const size_t width = static_cast<size_t>(std::clamp(im.width, 0, kMaxImageSide));
    const size_t height = static_cast<size_t>(std::clamp(im.height, 0, kMaxImageSide));
    const size_t at = out.size();
    out.resize(at + kImageRecordHeader + width * height);
    out[at] = static_cast<uint8_t>(width);
    out[at + 1] = static_cast<uint8_t>(height);
    writeLe32(&out[at + 2], static_cast<uint32_t>(r.extra1));
    writeLe32(&out[at + 6], static_cast<uint32_t>(r.extra2));
    // Column by column, each column from the top row down; pixels the image lacks are 0.
    uint8_t* column = out.data() + at + kImageRecordHeader;
    for (size_t x = 0; x < width; ++x)
        for (size_t y = 0; y < height; ++y) {
            const size_t index = y * static_cast<size_t>(im.width) + x;
            *column++ = index < im.pixels.size() ? im.pixels[index] : 0;
        }
}

Bytes buildImageRecords(const std::vector<ImageRecordContent>& images, const std::string& name) {
    Bytes out;
    for (const ImageRecordContent& r : images) {
        const IndexedImage& im = r.image;
        if (im.width < 1 || im.width > kMaxImageSide || im.height < 1 || im.height > kMaxImageSide)
            throw RuntimeError(ErrorKind::BadValue, name + ": an image of " + std::to_string(im.width) + " x " +
                                                        std::to_string(im.height) +
                                                        " pixels; each side must be 1 to 255 pixels.");
        appendImageRecord(out, r);
    }
    return out;
}

Bytes emptyImageArchive() { return Bytes(kImageDirectorySize, 0); }

void writeGroupOffset(Bytes& archive, int32_t group, int32_t offset) {
    growTo(archive, kImageDirectorySize);
    writeLe32(&archive[static_cast<size_t>(kGroupTableOffset + 4 * group)], static_cast<uint32_t>(offset));
}

void writeGroupEntry(Bytes& archive, int32_t group, int32_t offset, const std::array<uint8_t, kCodeBytes>& codes) {
    writeGroupOffset(archive, group, offset);
    std::copy(codes.begin(), codes.end(), archive.begin() + kCodeTableOffset + kCodeBytes * static_cast<ptrdiff_t>(group));
}

uint64_t imageArchiveReach(const ByteSource& file) {
    int64_t reach = kImageDirectorySize;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const int32_t offset = file.i32At(kGroupTableOffset + 4 * g);
        if (offset > 0)
            reach = std::max(reach, offset + file.u8At(kCodeTableOffset + kCodeBytes * g + kImageCountCode) * kMaxRecord);
    }
    return std::min<uint64_t>(static_cast<uint64_t>(reach), file.size());
}

int64_t imageArchiveFreeSpace(const Bytes& archive) {
    return imageArchiveFreeSpace(scanImageArchive(MemorySource(archive, {})), archive.size());
}

int64_t imageArchiveFreeSpace(const ImageArchiveScan& scan, uint64_t archiveSize) {
    const int64_t size = static_cast<int64_t>(archiveSize);
    int64_t free = std::max<int64_t>(size, kImageDirectorySize);
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = scan.groups[static_cast<size_t>(g)];
        if (group.offset <= 0) continue;
        // Walk the records while their headers lie in the file; past its end, any record might be
        // as long as the largest.
        const size_t count = group.codes[kImageCountCode];
        int64_t at = group.offset;
        size_t j = 0;
        for (; j < group.images.size() && at <= size - kImageRecordHeader; ++j) {
            const ImageEntry& entry = group.images[j];
            at = static_cast<int64_t>(entry.dataOffset) + static_cast<int64_t>(entry.width) * entry.height;
        }
        at += static_cast<int64_t>(count - j) * kMaxRecord;
        // Never at a group's own offset, not even one of no records: a group placed there would
        // become its alias and drop out of the list.
        free = std::max(free, std::max<int64_t>(at, static_cast<int64_t>(group.offset) + 1));
    }
    return free;
}

void placeGroup(Bytes& archive, const GroupLayout& group, const std::vector<GroupLayout>& groups,
                const Bytes& records, int64_t& freeAt, const std::string& name) {
    bool inPlace = group.readable && static_cast<int64_t>(records.size()) == group.end - group.offset;
    for (const GroupLayout& other : groups) {
        if (!inPlace) break;
        if (other.number == group.number) continue;
        // A group that does not read whole might reach anywhere behind its offset.
        const int64_t otherEnd = other.readable ? other.end : std::numeric_limits<int64_t>::max();
        if (overlaps(group.offset, group.end, other.offset, otherEnd)) inPlace = false;
    }
    int64_t at = group.offset;
    if (!inPlace) {
        at = freeAt;
        if (at > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(records.size()))
            throw RuntimeError(ErrorKind::BadValue, name + ": the edits do not fit, the archive would grow past 2 GB.");
        freeAt = at + static_cast<int64_t>(records.size());
    }
    growTo(archive, at + static_cast<int64_t>(records.size()));
    std::memcpy(archive.data() + at, records.data(), records.size());
    if (at == group.offset) return;
    writeGroupOffset(archive, group.number, static_cast<int32_t>(at));
    for (int32_t alias : group.aliases) writeGroupOffset(archive, alias, static_cast<int32_t>(at));
}

}  // namespace gf
