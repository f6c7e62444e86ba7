// The map archive MAP.<episode>: the map list and the reading of one map's cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/ByteSource.h"
#include "gamedata/ListItem.h"

namespace gf {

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

// The map directory of the bytes of a map archive: one entry per map of its signed count, each
// placed by its index alone. Error 9 when the count is below 1.
MapDirectory readMapDirectory(const ByteSource& archive);

// The maps to list, "Map i" with data i, in order.
ListItems mapItems(const MapDirectory& maps);

// The cells of map mapIndex, read with one block read of 8192 bytes. Cells past the end of the
// archive read as 0. Error 9 when mapIndex is no listed map (-1: nothing is selected).
MapCellTable readMap(const MapDirectory& maps, const ByteSource& archive, int mapIndex);

}  // namespace gf
