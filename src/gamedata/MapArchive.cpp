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

    // One block read of the whole record; cells the file does not hold read as 0 (empty on
    // both planes), so a map cut short is still drawn.
    std::array<uint8_t, kMapRecordSize> record{};
    file.readZeroFilled(maps[static_cast<size_t>(k)].offset, record.data(), record.size());
    MapCellTable cells{};
    for (size_t c = 0; c < cells.size(); ++c)
        cells[c] = static_cast<uint16_t>(/* plane 0 = */ record[2 * c] | /* plane 1 = */ (record[2 * c + 1] << 8));
    return cells;
}

}  // namespace gf
