// The map archive MAP.<episode>: its layout, the map list, the reading and writing of one map's
// cells, and the verdicts on the list and on each map.
//
// Damage and its verdict, the same for the viewer, unpack, pack and the info command:
// - a map count below 1 (0, or FF FF, which is -1): error 9, nothing is listed; unpack writes
//   no map and keeps the archive as the game has it;
// - a map record that runs past the end of the file: listed and readable, the cells the file
//   lacks read as 0 (empty on both planes); pack writes an edited one whole.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/ItemVerdict.h"
#include "gamedata/ListItem.h"

namespace gf {

// A signed 16-bit count, 512 bytes no reader uses, then the maps of 8192 bytes back to back.
inline constexpr int kMapCountOffset = 0;
inline constexpr int kFirstMapOffset = 514;
inline constexpr int kMapSide = 64;
inline constexpr int kMapCellCount = kMapSide * kMapSide;
inline constexpr int kMapRecordSize = 2 * kMapCellCount;  // 8192
using MapCellTable = std::array<uint16_t, kMapCellCount>;  // low byte plane 0, high byte plane 1

struct MapEntry {
    int32_t offset = 0;
    int32_t size = 0;
};

// The maps of an archive, in file order.
using MapDirectory = std::vector<MapEntry>;

// The signed map count at the start of the bytes of a map archive (FF FF is -1).
int32_t readMapCount(const ByteSource& archive);

// The map directory of the bytes of a map archive with its verdict: one entry per map of its
// signed count, each placed by its index alone; none, and error 9, when the count is below 1.
struct MapArchiveScan {
    MapDirectory maps;
    ItemVerdict verdict;  // of the list
};
MapArchiveScan scanMapArchive(const ByteSource& archive);

// The map directory of the scan, or its error 9 when the count is below 1.
MapDirectory readMapDirectory(const ByteSource& archive);

// The verdict on map mapIndex of the directory: readable, with a note when the file ends inside it.
ItemVerdict mapVerdict(const MapDirectory& maps, const ByteSource& archive, int mapIndex);

// The maps to list, "Map i" with data i, in order.
ListItems mapItems(const MapDirectory& maps);

// The cells of map mapIndex, read with one block read of 8192 bytes. Cells past the end of the
// archive read as 0. Error 9 when mapIndex is no listed map (-1: nothing is selected).
MapCellTable readMap(const MapDirectory& maps, const ByteSource& archive, int mapIndex);

// For unpack and pack, on the archive's bytes: the number of maps listed (0 when the list is
// damaged), where map m lies, and its cells (0 past the end of the file).
int mapCountOf(const Bytes& archive);
int64_t mapRecordOffset(int map);
MapCellTable mapCellsAt(const Bytes& archive, int map);

// How far from its start the map list and the listed maps reach (never past the end of the file).
uint64_t mapArchiveReach(const ByteSource& archive);

// Writing: an archive of count maps, all cells 0; a map's cells over its record, the file growing
// (with zeros) where it ended early.
inline constexpr int kMaxMapCount = 32767;
Bytes emptyMapArchive(int16_t count);
// A new map count (1 to 32767): maps added are empty; the records of maps removed leave the file,
// as maps are numbered by their place and only the last ones can go.
void setMapCount(Bytes& archive, int count);
void placeMap(Bytes& archive, int map, const MapCellTable& cells);

}  // namespace gf
