// The image archive: the group directory of IMG.<episode>, each group's verdict, one image decoded.
#include "gamedata/ImageArchive.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

std::string groupText(int32_t group) { return "group " + std::to_string(group); }

std::string imageText(int32_t group, int32_t image) {
    return groupText(group) + ", image " + std::to_string(image);
}

// Reads the image records of a group from its offset on. Each record is 10 header bytes
// followed by Width x Height pixel bytes; a header past the end of the file reads as zeros. The
// error, when the records would pass the largest offset an archive holds, ends the reading.
std::optional<RuntimeError> readImageEntries(const ByteSource& file, int32_t group, int32_t offset, size_t count,
                                             std::vector<ImageEntry>& images) {
    images.assign(count, ImageEntry{});
    int64_t at = offset;
    for (size_t j = 0; j < count; ++j) {
        ImageEntry& entry = images[j];
        const int64_t dataOffset = at + kImageRecordHeader;
        if (dataOffset > std::numeric_limits<int32_t>::max()) {
            images.resize(j);
            return RuntimeError(ErrorKind::BadValue, file.name() + ": " + imageText(group, static_cast<int32_t>(j)) +
                                                         " would start at offset " + std::to_string(dataOffset) +
                                                         ", beyond the largest offset an archive can hold.");
        }
        std::array<uint8_t, kImageRecordHeader> header{};
        file.readZeroFilled(at, header.data(), header.size());
        entry.width = /* columns = */ header[0];
        entry.height = /* rows = */ header[1];
        entry.extra1 = static_cast<int32_t>(readLe32(&header[2]));
        entry.extra2 = static_cast<int32_t>(readLe32(&header[6]));
        entry.dataOffset = static_cast<int32_t>(dataOffset);
        at = dataOffset + static_cast<int64_t>(entry.width) * entry.height;
    }
    return std::nullopt;
}

void checkGroup(const ByteSource& file, int32_t group) {
    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrorKind::BadValue,
                           file.name() + ": there is no " + groupText(group) + " (groups are 0 to 511).");
}

// Error 9 for an image of no pixels, which names the end of the file when its header lies past it.
std::optional<RuntimeError> shapeError(const ByteSource& file, const ImageEntry& entry, int32_t group, int32_t image) {
    if (entry.width != 0 && entry.height != 0) return std::nullopt;
    const int64_t headerAt = static_cast<int64_t>(entry.dataOffset) - kImageRecordHeader;
    if (!file.holds(headerAt, kImageRecordHeader))
        return RuntimeError(ErrorKind::BadValue, file.name() + " ends at byte " + std::to_string(file.size()) +
                                                     ", before the header of " + imageText(group, image) +
                                                     " (at byte " + std::to_string(headerAt) + ").");
    return RuntimeError(ErrorKind::BadValue, file.name() + ": " + imageText(group, image) + " is " +
                                                 std::to_string(entry.width) + " x " + std::to_string(entry.height) +
                                                 " pixels; an image needs at least one of each.");
}

// The entry of an image of the directory: error 9 for a bad group or image.
const ImageEntry& checkedEntry(const ByteSource& file, const ImageDirectory& groups, int32_t group, int32_t image) {
    checkGroup(file, group);
    const std::vector<ImageEntry>& images = groups[static_cast<size_t>(group)].images;
    if (image < 0 || static_cast<size_t>(image) >= images.size())
        throw RuntimeError(ErrorKind::BadValue, file.name() + ": " + groupText(group) + " has no image " +
                                                       std::to_string(image) + " (it has " +
                                                       std::to_string(images.size()) + ").");
    return images[static_cast<size_t>(image)];
}

size_t pixelCount(const ImageEntry& entry) { return static_cast<size_t>(entry.width) * entry.height; }

// The error reading the image raises, when it is damaged.
std::optional<RuntimeError> imageDamage(const ByteSource& file, const ImageEntry& entry, int32_t group, int32_t image) {
    if (std::optional<RuntimeError> error = shapeError(file, entry, group, image)) return error;
    return file.rangeError(entry.dataOffset, pixelCount(entry), imageText(group, image));
}

// The verdict on a present group of images: that of its first damaged image.
ItemVerdict groupVerdict(const ByteSource& file, const ImageGroup& group, int32_t number) {
    for (size_t k = 0; k < group.images.size(); ++k)
        if (std::optional<RuntimeError> error = imageDamage(file, group.images[k], number, static_cast<int32_t>(k)))
            return ItemVerdict::damaged(*error);
    return {};
}

}  // namespace

IndexedImage rowsFromColumns(const ImageEntry& entry, const uint8_t* columns) {
    const size_t width = entry.width;
    const size_t height = entry.height;
    IndexedImage result;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    Bytes& rows = result.pixels;
    rows.resize(width * height);
    for (size_t x = 0; x < width; ++x)
        for (size_t y = 0; y < height; ++y) rows[width * y + x] = columns[height * x + y];
    return result;
}

ImageDirectoryEntries readDirectoryEntries(const ByteSource& file) {
    // Each table with one read rather than one per group: the code blocks lie back to back.
    static_assert(sizeof(ImageDirectoryEntries::codes) == static_cast<size_t>(kCodeBytes) * kGroupCount);
    ImageDirectoryEntries entries;
    std::array<uint8_t, 4 * kGroupCount> offsets;
    file.readZeroFilled(kGroupTableOffset, offsets.data(), offsets.size());
    for (size_t i = 0; i < kGroupCount; ++i) entries.offsets[i] = static_cast<int32_t>(readLe32(&offsets[4 * i]));
    file.readZeroFilled(kCodeTableOffset, entries.codes.data(), sizeof(entries.codes));
    return entries;
}

ImageArchiveScan scanImageArchive(const ByteSource& file) {
    ImageArchiveScan scan;
    ImageDirectory& groups = scan.groups;
    const ImageDirectoryEntries entries = readDirectoryEntries(file);
    // Group 0 is never read; its offset stays 0, so group 1 is always compared with 0. Table
    // entries past the end of a short file read as zeros.
    for (int32_t i = 1; i < kGroupCount; ++i) {
        ImageGroup& group = groups[static_cast<size_t>(i)];
        ItemVerdict& verdict = scan.verdicts[static_cast<size_t>(i)];
        group.offset = entries.offsets[static_cast<size_t>(i)];
        group.codes = entries.codes[static_cast<size_t>(i)];
        if (group.offset <= 0) continue;

        // A group repeating the offset of the group directly before it is an alias, not a new
        // group; an offset seen two or more groups earlier is listed again.
        group.duplicate = group.offset == groups[static_cast<size_t>(i - 1)].offset;
        const size_t count = group.codes[kImageCountCode];
        std::optional<RuntimeError> unlistable;
        if (count == 0) {
            // A count that lies past the end of the file read as 0: the file is cut short, which
            // is what the message has to say.
            const int64_t countAt = kCodeTableOffset + kCodeBytes * static_cast<int64_t>(i) + kImageCountCode;
            if (!file.holds(countAt, 1))
                unlistable = RuntimeError(ErrorKind::BadValue,
                                          file.name() + " ends at byte " + std::to_string(file.size()) +
                                              ", before the directory entry of " + groupText(i) +
                                              " (its image count at byte " + std::to_string(countAt) + ").");
            else
                unlistable = RuntimeError(ErrorKind::BadValue, file.name() + ": " + groupText(i) + " at offset " +
                                                                   std::to_string(group.offset) +
                                                                   " has an image count of 0.");
        } else {
            unlistable = readImageEntries(file, i, group.offset, count, group.images);
        }
        if (unlistable) {
            verdict = ItemVerdict::damaged(*unlistable);
            if (scan.unlistable == 0) scan.unlistable = i;
        } else {
            verdict = groupVerdict(file, group, i);
        }
    }
    return scan;
}

ImageDirectory readImageDirectory(const ByteSource& file) {
    ImageArchiveScan scan = scanImageArchive(file);
    if (scan.unlistable != 0) throw *scan.verdicts[static_cast<size_t>(scan.unlistable)].damage;
    return std::move(scan.groups);
}

std::vector<GroupLayout> listedGroupLayouts(const ImageArchiveScan& scan) {
    std::vector<GroupLayout> layouts;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = scan.groups[static_cast<size_t>(g)];
        if (group.offset <= 0) continue;
        if (group.duplicate) {
            if (!layouts.empty() && layouts.back().offset == group.offset) layouts.back().aliases.push_back(g);
            continue;
        }
        GroupLayout layout;
        layout.number = g;
        layout.offset = group.offset;
        layout.imageCount = group.codes[kImageCountCode];
        layout.verdict = scan.verdicts[static_cast<size_t>(g)];
        layout.readable = layout.verdict.readable();
        if (layout.readable) {
            layout.images = group.images;
            const ImageEntry& last = group.images.back();
            layout.end = static_cast<int64_t>(last.dataOffset) + static_cast<int64_t>(pixelCount(last));
        }
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

std::vector<GroupLayout> readGroupLayout(const Bytes& archive, const std::string& name) {
    const MemorySource file(archive, name);
    return listedGroupLayouts(scanImageArchive(file));
}

IndexedImage readRecordImage(const ByteSource& file, const ImageEntry& entry, int32_t group, int32_t image) {
    if (std::optional<RuntimeError> error = shapeError(file, entry, group, image)) throw *error;
    // The pixels are read whole, never invented past the end of the file.
    const Bytes columns = file.readExact(entry.dataOffset, pixelCount(entry), imageText(group, image));
    return rowsFromColumns(entry, columns.data());
}

IndexedImage imageOfRecord(const Bytes& archive, const ImageEntry& entry, const std::string& name) {
    // The pixels are read in place, not copied first: unpack turns every image of the game.
    const MemorySource file(archive, name);
    if (std::optional<RuntimeError> error = file.rangeError(entry.dataOffset, pixelCount(entry), "an image record's pixels"))
        throw *error;
    return rowsFromColumns(entry, archive.data() + entry.dataOffset);
}

ListItems groupItems(const ImageDirectory& groups) {
    ListItems listed;
    for (int32_t i = 1; i < kGroupCount; ++i) {
        const ImageGroup& group = groups[static_cast<size_t>(i)];
        if (group.offset > 0 && !group.duplicate) listed.push_back({"Group " + std::to_string(i), i});
    }
    return listed;
}

IndexedImage readImage(const ImageDirectory& groups, const ByteSource& file, int32_t group, int32_t image) {
    return readRecordImage(file, checkedEntry(file, groups, group, image), group, image);
}

GroupPixels::GroupPixels(const ByteSource& file, const ImageDirectory& groups, int32_t group)
    : archive_(file), group_(group) {
    checkGroup(file, group);
    images_ = groups[static_cast<size_t>(group)].images;
    whole_.assign(images_.size(), false);
    if (images_.empty()) return;
    // A group the list shows starts past the directory; the clamp only matters for one it hides.
    base_ = images_.front().dataOffset < 0 ? 0 : images_.front().dataOffset;
    const ImageEntry& last = images_.back();
    const int64_t end = static_cast<int64_t>(last.dataOffset) + static_cast<int64_t>(pixelCount(last));
    // Only the part inside the file is read; the images that reach past it fail on their own.
    const uint64_t size = file.size();
    const int64_t readEnd = static_cast<uint64_t>(end) < size ? end : static_cast<int64_t>(size);
    if (readEnd > base_) {
        bytes_.resize(static_cast<size_t>(readEnd - base_));
        file.readZeroFilled(base_, bytes_.data(), bytes_.size());
    }
    // Which images read whole; the error of one that does not is only made when it is asked for,
    // as a damaged archive may hold thousands of them.
    for (size_t k = 0; k < images_.size(); ++k) {
        const ImageEntry& entry = images_[k];
        whole_[k] = entry.width != 0 && entry.height != 0 && file.holds(entry.dataOffset, pixelCount(entry));
    }
}

IndexedImage GroupPixels::image(int32_t k) const {
    if (k < 0 || static_cast<size_t>(k) >= images_.size())
        throw RuntimeError(ErrorKind::BadValue, groupText(group_) + " has no image " + std::to_string(k) +
                                                       " (it has " + std::to_string(images_.size()) + ").");
    const ImageEntry& entry = images_[static_cast<size_t>(k)];
    if (!whole_[static_cast<size_t>(k)]) {
        if (std::optional<RuntimeError> error = shapeError(archive_, entry, group_, k)) throw *error;
        archive_.requireRange(entry.dataOffset, pixelCount(entry), imageText(group_, k));
    }
    return rowsFromColumns(entry, bytes_.data() + (entry.dataOffset - base_));
}

std::string codesText(const std::array<uint8_t, kCodeBytes>& codes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(codes.size() * 5);
    for (uint8_t b : codes) {
        text += "0x";
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
        text += ' ';
    }
    return text;
}

}  // namespace gf
