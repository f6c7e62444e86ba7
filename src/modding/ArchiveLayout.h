// Where the items of the image, map and sound archives lie in their bytes, read as the game's
// readers read them, for a round trip that keeps every byte it does not replace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/FileSystem.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"

namespace gf {

struct ImageRecordSpan {
    int64_t at = 0;  // the record's first byte (width)
    uint8_t width = 0;
    uint8_t height = 0;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

// A group the viewer lists (offset > 0, not repeating the offset of the group before it).
struct GroupLayout {
    int32_t number = 0;
    int32_t offset = 0;
    int imageCount = 0;                  // code byte 2
    std::vector<int32_t> aliases;        // the groups right after it with the same offset
    std::vector<ImageRecordSpan> images;  // empty unless readable
    bool readable = false;               // every record lies whole in the file, no side is 0
    std::string problem;                 // why it is not readable
    int64_t end = 0;                     // one past its last record (readable groups)
};

// The listed groups of an image archive, in group order. Table bytes past the end of the file
// read as 0, as the viewer reads them.
std::vector<GroupLayout> readGroupLayout(const Bytes& archive);

// The pixels of a record of the layout, top row first. Error 62 naming the archive when they do
// not lie in its bytes.
IndexedImage imageOfRecord(const Bytes& archive, const ImageRecordSpan& span, const std::string& name);

// The offset table entry and code block of group g as stored (0 past the end of the file).
int32_t groupOffsetAt(const Bytes& archive, int32_t group);

// The furthest byte any group of the archive might reach, however its records read: where new
// bytes may be placed without changing how any group reads.
int64_t imageArchiveFreeSpace(const Bytes& archive);

// A map count below 1 lists no map.
int mapCountOf(const Bytes& archive);
int64_t mapRecordOffset(int map);
// The cells of a map; cells past the end of the file read as 0.
MapCellTable mapCellsAt(const Bytes& archive, int map);

struct SoundEntrySpan {
    int32_t entry = 0;
    int32_t offset = 0;
    int32_t length = 0;
    SoundKind kind = SoundKind::None;
    bool whole = false;  // its bytes lie in the file
};

// The present entries (offset > 0, length > 0) of a sound archive, in entry order; their kind by
// the signature at their offset.
std::vector<SoundEntrySpan> readSoundLayout(const ByteSource& archive);
std::vector<SoundEntrySpan> readSoundLayout(const Bytes& archive);
// Behind every byte any entry or signature test may reach.
int64_t soundArchiveFreeSpace(const Bytes& archive);
// The kind the signature at the start of bytes gives.
SoundKind soundKindOf(const uint8_t* data, size_t size);

// How far from its start the readers of a game file (GAME.PAL, UIF.DAT, SND.DAT, IMG.e, MAP.e)
// may read in it: the bytes unpack holds in memory, while the rest is only copied. Everything
// the layouts above give is the same for those bytes as for the whole file. 0 for UIF.DAT, which
// nothing cuts, and for SND.DAT, whose entries are read by its directory.
uint64_t readerReach(const std::string& name, const ByteSource& file);

}  // namespace gf
