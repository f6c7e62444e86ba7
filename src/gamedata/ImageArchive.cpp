// The image archive: the group directory of IMG.<episode> and the decoding of one image.
#include "gamedata/ImageArchive.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "gamedata/GameFile.h"
#include "gamedata/GameFolder.h"
#include "gamedata/LittleEndian.h"
#include "gamedata/RuntimeError.h"
#include "picture/modAddBMPHeader.h"

namespace gf {

namespace {

constexpr size_t kImageCountCode = 2;  // code byte 2 is the number of images in the group

std::string GroupText(int32_t group) { return "group " + std::to_string(group); }

std::string ImageText(int32_t group, int32_t image) {
    return GroupText(group) + ", image " + std::to_string(image);
}

// Reads the image records of a group from its offset on. Each record is 10 header bytes
// followed by Width x Height pixel bytes; a header past the end of the file reads as zeros.
std::vector<ImageEntry> ReadImageEntries(GameFile& file, int32_t group, int32_t offset, size_t count) {
    std::vector<ImageEntry> images(count);
    int64_t at = offset;
    for (size_t j = 0; j < count; ++j) {
        ImageEntry& entry = images[j];
        const int64_t dataOffset = at + kImageRecordHeader;
        if (dataOffset > std::numeric_limits<int32_t>::max())
            throw RuntimeError(ErrSubscriptOutOfRange,
                               file.Path() + ": " + ImageText(group, static_cast<int32_t>(j)) +
                                   " would start at offset " + std::to_string(dataOffset) +
                                   ", beyond the largest offset an archive can hold.");
        std::array<uint8_t, kImageRecordHeader> header{};
        file.ReadZeroFilled(at, header.data(), header.size());
        entry.Width = /* columns = */ header[0];
        entry.Height = /* rows = */ header[1];
        entry.Extra1 = static_cast<int32_t>(GetLE32(&header[2]));
        entry.Extra2 = static_cast<int32_t>(GetLE32(&header[6]));
        entry.DataOffset = static_cast<int32_t>(dataOffset);
        at = dataOffset + static_cast<int64_t>(entry.Width) * entry.Height;
    }
    return images;
}

}  // namespace

bool LoadImageGroups(GameState& state, ListBox& lstGroup) {
    lstGroup.Clear();
    GameFile file(RequireGameFile(state, kImageFileTemplate));

    // Group 0 is never loaded; its offset stays 0, so group 1 is always compared with 0. Table
    // entries past the end of a short file read as zeros.
    for (int32_t i = 1; i < kGroupCount; ++i) {
        ImageGroup& group = state.Groups[static_cast<size_t>(i)];
        group.Offset = file.I32(kGroupTableOffset + 4 * static_cast<int64_t>(i));
        file.ReadZeroFilled(kCodeTableOffset + kCodeBytes * static_cast<int64_t>(i), group.Codes.data(),
                            group.Codes.size());

        // An absent group keeps what an earlier load left in it; nothing reads that.
        if (group.Offset <= 0) continue;

        const size_t count = group.Codes[kImageCountCode];
        if (count == 0)
            throw RuntimeError(ErrSubscriptOutOfRange,
                               file.Path() + ": " + GroupText(i) + " at offset " + std::to_string(group.Offset) +
                                   " has an image count of 0.");
        group.Images = ReadImageEntries(file, i, group.Offset, count);

        // A group repeating the offset of the group directly before it is an alias, not a new
        // group; an offset seen two or more groups earlier is listed again.
        group.Duplicate = group.Offset == state.Groups[static_cast<size_t>(i - 1)].Offset;
        if (!group.Duplicate) lstGroup.AddItem("Group " + std::to_string(i), i);
    }

    if (lstGroup.Count() == 0) return false;
    lstGroup.Select(0);
    return true;
}

Bytes LoadImage(const GameState& state, int32_t group, int32_t image) {
    GameFile file(RequireGameFile(state, kImageFileTemplate));

    if (group < 0 || group >= kGroupCount)
        throw RuntimeError(ErrSubscriptOutOfRange,
                           file.Path() + ": there is no " + GroupText(group) + " (groups are 0 to 511).");
    const std::vector<ImageEntry>& images = state.Groups[static_cast<size_t>(group)].Images;
    if (image < 0 || static_cast<size_t>(image) >= images.size())
        throw RuntimeError(ErrSubscriptOutOfRange, file.Path() + ": " + GroupText(group) + " has no image " +
                                                       std::to_string(image) + " (it has " +
                                                       std::to_string(images.size()) + ").");
    const ImageEntry& entry = images[static_cast<size_t>(image)];
    if (entry.Width == 0 || entry.Height == 0)
        throw RuntimeError(ErrSubscriptOutOfRange, file.Path() + ": " + ImageText(group, image) + " is " +
                                                       std::to_string(entry.Width) + " x " +
                                                       std::to_string(entry.Height) +
                                                       " pixels; an image needs at least one of each.");

    const size_t width = entry.Width;
    const size_t height = entry.Height;
    // The pixels are stored column by column, each column from the top row down; they are read
    // whole (never invented past the end of the file) and turned into rows, top row first.
    const Bytes columns = file.ReadExact(entry.DataOffset, width * height, ImageText(group, image));
    Bytes rows(width * height);
    for (size_t x = 0; x < width; ++x)
        for (size_t y = 0; y < height; ++y) rows[width * y + x] = columns[height * x + y];

    AddBMPHeader(static_cast<int32_t>(width), static_cast<int32_t>(height), rows);
    return rows;
}

}  // namespace gf
