// The image archive IMG.<episode>: its layout, its group directory, its column-major images, the
// verdict on each group and the writing of groups and directory.
//
// Damage and its verdict, the same for the viewer, the exports, unpack, pack and the info command:
// - a present group whose image count is 0 (or whose count lies past the end of the file, where
//   it reads as 0): error 9, and the directory cannot be listed;
// - a group whose records would pass the largest 32-bit offset: error 9, likewise;
// - an image with a side of 0 (also a header past the end of the file, which reads as zeros):
//   error 9 for that image; the group is listed and its other images read;
// - an image whose pixels run past the end of the file: error 62 for that image, likewise.
// A file shorter than the tables reads as zeros past its end (absent groups, counts of 0). A
// group's verdict is that of its first damaged image; an alias shares the verdict of its group.
// Unpack takes a group whole or not at all, as pack rebuilds a group's records together: a damaged
// group is not unpacked, even its readable images, and its bytes stay as the game has them, so
// that pack gives back the file byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/ItemVerdict.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"

namespace gf {

// Offset table of 512 signed 32-bit group offsets, then 512 code blocks of 90 bytes, then the
// records: width, height (8-bit), two signed 32-bit values, width * height pixels column by column.
inline constexpr int kGroupTableOffset = 0;
inline constexpr int kCodeTableOffset = 2048;
inline constexpr int kImageRecordHeader = 10;
inline constexpr int kGroupCount = 512;
inline constexpr int kCodeBytes = 90;
inline constexpr int kImageCountCode = 2;  // code byte 2 is the number of images in the group
inline constexpr int kImageDirectorySize = kCodeTableOffset + kCodeBytes * kGroupCount;  // 48128
inline constexpr int kMaxImageSide = 255;

struct ImageEntry {
    int32_t dataOffset = 0;  // the image's first pixel byte
    uint8_t width = 0;
    uint8_t height = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

struct ImageGroup {
    int32_t offset = 0;
    std::array<uint8_t, kCodeBytes> codes{};
    std::vector<ImageEntry> images;
    bool duplicate = false;
};

// The groups of an archive, indexed by group number; group 0 is never read and stays empty.
using ImageDirectory = std::array<ImageGroup, kGroupCount>;

// The codes text of a group: per code byte "0x", two upper-case hex digits and a space
// (90 * 5 = 450 characters, ending in a space).
std::string codesText(const std::array<uint8_t, kCodeBytes>& codes);

// The directory tables as stored, indexed by group number (group 0 included): each group's offset
// and its code bytes, zero past the end of a short archive.
struct ImageDirectoryEntries {
    std::array<int32_t, kGroupCount> offsets;
    std::array<std::array<uint8_t, kCodeBytes>, kGroupCount> codes;
};
ImageDirectoryEntries readDirectoryEntries(const ByteSource& archive);

// Every group of an archive as stored, with its verdict beside it; damage raises nothing here.
// Table entries past the end of a short archive read as zeros.
struct ImageArchiveScan {
    ImageDirectory groups{};
    std::array<ItemVerdict, kGroupCount> verdicts{};  // readable for an absent group
    int32_t unlistable = 0;  // the first group whose damage keeps the directory from being listed; 0: none
};
ImageArchiveScan scanImageArchive(const ByteSource& archive);

// The group directory of the bytes of an image archive: the scan, or the error of its first
// group that cannot be listed (error 9 for a group with no images, which names the end of the
// file when its image count lies past it).
ImageDirectory readImageDirectory(const ByteSource& archive);

// A listed group as unpack and pack take it: its records, the groups right after it that share
// its offset, and its verdict.
struct GroupLayout {
    int32_t number = 0;
    int32_t offset = 0;
    int imageCount = 0;                // code byte 2
    std::vector<int32_t> aliases;      // the groups right after it with the same offset
    std::vector<ImageEntry> images;    // empty unless readable
    ItemVerdict verdict;
    bool readable = false;
    int64_t end = 0;                   // one past its last record (readable groups)
};

// The listed groups of an archive's scan, in group order.
std::vector<GroupLayout> listedGroupLayouts(const ImageArchiveScan& scan);
// The same of the bytes of an archive; name: the archive's name in messages.
std::vector<GroupLayout> readGroupLayout(const Bytes& archive, const std::string& name);

// The pixels of one record, top row first: error 9 for a side of 0, 62 when they run past the end.
IndexedImage readRecordImage(const ByteSource& archive, const ImageEntry& entry, int32_t group, int32_t image);
IndexedImage imageOfRecord(const Bytes& archive, const ImageEntry& entry, const std::string& name);

// The groups to list, "Group n" with data n, in order: every present group that is no alias of
// the one before it. None when the archive lists no group.
ListItems groupItems(const ImageDirectory& groups);

// The pixels of an image of a listed group, top row first. Error 9 for a bad group or image, 62
// when its pixels run past the end of the archive. Where a value read as 0 because its bytes lie
// past the end of the archive, the description says where the file ends and what it lacks.
IndexedImage readImage(const ImageDirectory& groups, const ByteSource& archive, int32_t group, int32_t image);

// An image's width * height pixels as the archive stores them, column by column, each column from
// the top row down, turned into rows, top row first.
IndexedImage rowsFromColumns(const ImageEntry& entry, const uint8_t* columns);

// The pixel bytes of all images of one group, read with one read, for exports that go through
// many images. The group's records lie back to back, so the bytes are one range of at most
// 255 * (10 + 255 * 255) bytes, bounded by the archive. image(k) gives what readImage gives for
// image k of the group, and raises the error readImage would raise for it; those errors are kept
// until the image is asked for, so the images before a bad one still come out. image() only
// reads what the constructor read (the archive, which must outlive it, names the errors): several
// threads may call it at once.
class GroupPixels {
public:
    // Error 9 for a group that is not in the table; 75 when the archive cannot be read.
    GroupPixels(const ByteSource& archive, const ImageDirectory& groups, int32_t group);

    int32_t group() const { return group_; }
    int32_t imageCount() const { return static_cast<int32_t>(images_.size()); }
    // The rows of image k, top row first; error 9 for no such image or one of no pixels, 62 for
    // pixels past the end of the archive.
    IndexedImage image(int32_t k) const;
    // How many bytes the group's pixels take in memory.
    size_t byteCount() const { return bytes_.size(); }

private:
    const ByteSource& archive_;
    int32_t group_;
    std::vector<ImageEntry> images_;
    std::vector<bool> whole_;  // per image: its pixels lie in the archive
    int64_t base_ = 0;                        // archive offset of bytes_[0]
    Bytes bytes_;
};

// Writing. What an edit or a builder puts into one record: its pixels (top row first) and the two
// values the archive keeps beside them.
struct ImageRecordContent {
    IndexedImage image;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

// Appends the record of content to records as the archive stores it (any side of 0 to 255).
void appendImageRecord(Bytes& records, const ImageRecordContent& content);
// The records of a group, back to back. Error 9 for a side outside 1 to 255; name: for errors.
Bytes buildImageRecords(const std::vector<ImageRecordContent>& images, const std::string& name);

// An archive of no group: the two tables, all zeros.
Bytes emptyImageArchive();
// Sets the offset table entry and the code block of group.
void writeGroupEntry(Bytes& archive, int32_t group, int32_t offset, const std::array<uint8_t, kCodeBytes>& codes);
// Points group at offset, leaving its codes.
void writeGroupOffset(Bytes& archive, int32_t group, int32_t offset);

// How far from its start the archive's readers may read: the tables, and from each present
// group's offset its count of the largest record (never past the end of the file).
uint64_t imageArchiveReach(const ByteSource& archive);

// The furthest byte any group of the archive might reach, however its records read: where new
// bytes may be placed without changing how any group reads.
int64_t imageArchiveFreeSpace(const Bytes& archive);
// The same from a scan of those bytes already made, for a caller that also needs their layout:
// size is the archive's length in bytes.
int64_t imageArchiveFreeSpace(const ImageArchiveScan& scan, uint64_t size);

// Places the records of group (one of groups, the archive's listed groups): in its old place when
// it is readable, the records fit it and it shares it with nothing, else at freeAt, which moves
// past them; the group and its aliases point at the new place. Error 9 when the archive would
// outgrow its 32-bit offsets. name: the archive's name for errors.
void placeGroup(Bytes& archive, const GroupLayout& group, const std::vector<GroupLayout>& groups,
                const Bytes& records, int64_t& freeAt, const std::string& name);

}  // namespace gf
