// The image archive IMG.<episode>: its group directory and its column-major images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"

namespace gf {

inline constexpr int kGroupTableOffset = 0;
inline constexpr int kCodeTableOffset = 2048;
inline constexpr int kImageRecordHeader = 10;
inline constexpr int kGroupCount = 512;
inline constexpr int kCodeBytes = 90;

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

// The group directory of the bytes of an image archive. Table entries past the end of a short
// archive read as zeros. Error 9 for a group with no images, which names the end of the file when
// its image count lies past it.
ImageDirectory readImageDirectory(const ByteSource& archive);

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

}  // namespace gf
