// The map archive: the list of an episode's maps and the reading of one map's cells.
#include "gamedata/MapArchive.h"

#include <array>
#include <string>

#include "base/GameFile.h"
#include "gamedata/GameFolder.h"
#include "base/RuntimeError.h"

namespace gf {

ListItems loadMapList(GameSession& session) {
    // A missing archive fails before the map directory is touched.
    GameFile file(requireGameFile(session, kMapFileTemplate));

    // The count is signed: FF FF is -1. The 512 bytes behind it are not used; the maps follow
    // them back to back, so their offsets come from their index alone.
    const int16_t mapCount = file.i16(kMapCountOffset);
    // Without a map the directory cannot be sized: it keeps what it held and nothing is listed.
    if (mapCount < 1)
        throw RuntimeError(ErrorKind::BadValue, file.path() + ": the map count is " +
                                                       std::to_string(mapCount) +
                                                       "; an archive holds at least one map.");

    ListItems listed;
    session.mapEntries.assign(static_cast<size_t>(mapCount), MapEntry{});
    for (int32_t i = 0; i < mapCount; ++i) {
        session.mapEntries[static_cast<size_t>(i)] = {kFirstMapOffset + kMapRecordSize * i, kMapRecordSize};
        listed.push_back({"Map " + std::to_string(i), i});
    }
    return listed;
}

MapCellTable readMap(const GameSession& session, int mapIndex) {
    GameFile file(requireGameFile(session, kMapFileTemplate));
    const int k = mapIndex;
    if (k < 0 || static_cast<size_t>(k) >= session.mapEntries.size())
        throw RuntimeError(ErrorKind::BadValue,
                           file.path() + ": " +
                               (k < 0 ? std::string("no map is selected.")
                                      : "there is no map " + std::to_string(k) + " (the archive lists " +
                                            std::to_string(session.mapEntries.size()) + ")."));

    // One block read of the whole record; cells the file does not hold read as 0 (empty on
    // both planes), so a map cut short is still drawn.
    std::array<uint8_t, kMapRecordSize> record{};
    file.readZeroFilled(session.mapEntries[static_cast<size_t>(k)].offset, record.data(), record.size());
    MapCellTable cells{};
    for (size_t c = 0; c < cells.size(); ++c)
        cells[c] = static_cast<uint16_t>(/* plane 0 = */ record[2 * c] | /* plane 1 = */ (record[2 * c + 1] << 8));
    return cells;
}

}  // namespace gf
