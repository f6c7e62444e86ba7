// Putting edited items back into an archive's bytes: in their old place when they fit it and
// share it with nothing, else behind everything, with the directory pointed at the new place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "image/Image.h"
#include "modding/ArchiveLayout.h"

namespace gf {

// What an edit puts back of one image: its pixels (top row first) and the two values the
// archive keeps beside them.
struct ImageRecordContent {
    IndexedImage image;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

// The records of a group as the archive stores them: width, height, the two values, then the
// pixels column by column. Error 9 for a side outside 1 to 255.
Bytes buildImageRecords(const std::vector<ImageRecordContent>& images, const std::string& name);

// Places the records of group (one of groups, the archive's listed groups) and points the group
// and its aliases at them. freeAt: where appended bytes go; it moves past them. Error 9 when the
// archive would outgrow its 32-bit offsets. name: the archive's name for errors.
void placeGroup(Bytes& archive, const GroupLayout& group, const std::vector<GroupLayout>& groups,
                const Bytes& records, int64_t& freeAt, const std::string& name);

// Writes the cells of map over its record, the file growing (with zeros) where it ended early.
void placeMap(Bytes& archive, int map, const MapCellTable& cells);

// Places entry's new bytes and updates its directory entry. Error 9 for more than 65535 bytes
// or an archive past its 32-bit offsets.
void placeSoundEntry(Bytes& archive, const SoundEntrySpan& entry, const std::vector<SoundEntrySpan>& entries,
                     const Bytes& data, int64_t& freeAt, const std::string& name);

}  // namespace gf
