// The map archive: the list of an episode's maps and the reading of one map's cells.
#include "gamedata/MapArchive.h"

#include <string>

#include "base/RuntimeError.h"

namespace gf {

int32_t readMapCount(const ByteSource& file) { return file.i16At(kMapCountOffset); }

MapDirectory readMapDirectory(const ByteSource& file) {
    // The count is signed: FF FF is -1. The 512 bytes behind it are not used; the maps follow
    // them back to back, so their offsets come from their index alone.
    const int32_t mapCount = readMapCount(file);
    // Without a map the directory cannot be sized and nothing is listed.
    if (mapCount < 1)
        throw RuntimeError(ErrorKind::BadValue, file.name() + ": the map count is " + std::to_string(mapCount) +
                                                    "; an archive holds at least one map.");
    MapDirectory maps(static_cast<size_t>(mapCount));
    for (int32_t i = 0; i < mapCount; ++i)
        maps[static_cast<size_t>(i)] = {kFirstMapOffset + kMapRecordSize * i, kMapRecordSize};
    return maps;
}

ListItems mapItems(const MapDirectory& maps) {
    ListItems listed;
    for (size_t i = 0; i < maps.size(); ++i) listed.push_back({"Map " + std::to_string(i), static_cast<int32_t>(i)});
    return listed;
}

MapCellTable readMap(const MapDirectory& maps, const ByteSource& file, int mapIndex) {
    const int k = mapIndex;
    if (k < 0 || static_cast<size_t>(k) >= maps.size())
        throw RuntimeError(ErrorKind::BadValue,
                           file.name() + ": " +
                               (k < 0 ? std::string("no map is selected.")
                                      : "there is no map " + std::to_string(k) + " (the archive lists " +
                                            std::to_string(maps.size()) + ")."));

    // One block read of the whole record straight into the cells: each cell is two bytes, plane 0
    // then plane 1, which is how a little-endian 16-bit value holds them. Cells the file does not
    // hold read as 0 (empty on both planes), so a map cut short is still drawn.
    static_assert(sizeof(MapCellTable) == kMapRecordSize, "a cell is two bytes");
    MapCellTable cells{};
    file.readZeroFilled(maps[static_cast<size_t>(k)].offset, cells.data(), kMapRecordSize);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (uint16_t& cell : cells) cell = static_cast<uint16_t>((cell >> 8) | (cell << 8));
#endif
    return cells;
}

}  // namespace gf
