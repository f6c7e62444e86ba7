// The image archive IMG.<episode>: its group directory and its column-major images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <exception>
#include <vector>

#include "base/GameFile.h"
#include "gamedata/GameSession.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"

namespace gf {

inline constexpr int kGroupTableOffset = 0;
inline constexpr int kCodeTableOffset = 2048;
inline constexpr int kImageRecordHeader = 10;

// The codes text of a group: per code byte "0x", two upper-case hex digits and a space
// (90 * 5 = 450 characters, ending in a space).
std::string codesText(const std::array<uint8_t, kCodeBytes>& codes);

// Fills session.groups from the current episode's archive and returns the groups to list,
// "Group n" with data n, in order; none when the archive lists no group. Error 9 for a group with
// no images, which names the end of the file when its image count lies past it.
ListItems loadImageGroups(GameSession& session);

// The pixels of an image of a listed group, top row first. Error 9 for a bad group or image, 53
// for a missing archive, 62 when its pixels run past the end of the archive. Where a value read
// as 0 because its bytes lie past the end of the archive, the description says where the file
// ends and what it lacks.
IndexedImage readImage(const GameSession& session, int32_t group, int32_t image);

// The pixel bytes of all images of one group, read from an archive kept open with one read, for
// exports that go through many images. The group's records lie back to back, so the bytes are
// one range of at most 255 * (10 + 255 * 255) bytes, bounded by the file. image(k) gives what
// readImage gives for image k of the group, and raises the error readImage would raise for it;
// those errors are kept until the image is asked for, so the images before a bad one still come
// out. image() only reads what the constructor read: several threads may call it at once.
class GroupPixels {
public:
    // Error 9 for a group that is not in the table; 75 when the archive cannot be read.
    GroupPixels(GameFile& file, const GameSession& session, int32_t group);

    int32_t group() const { return group_; }
    int32_t imageCount() const { return static_cast<int32_t>(images_.size()); }
    // The rows of image k, top row first; error 9 for no such image or one of no pixels, 62 for
    // pixels past the end of the archive.
    IndexedImage image(int32_t k) const;
    // How many bytes the group's pixels take in memory.
    size_t byteCount() const { return bytes_.size(); }

private:
    int32_t group_;
    std::vector<ImageEntry> images_;
    std::vector<std::exception_ptr> errors_;  // per image; null when it reads whole
    int64_t base_ = 0;                        // archive offset of bytes_[0]
    Bytes bytes_;
};

}  // namespace gf
