// The map archive: the list of an episode's maps and its verdict, one map's cells read and written.
#include "gamedata/MapArchive.h"

#include <algorithm>
#include <string>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"

namespace gf {

int32_t readMapCount(const ByteSource& file) { return file.i16At(kMapCountOffset); }

MapArchiveScan scanMapArchive(const ByteSource& file) {
    // The count is signed: FF FF is -1. The 512 bytes behind it are not used; the maps follow
    // them back to back, so their offsets come from their index alone.
    MapArchiveScan scan;
    const int32_t mapCount = readMapCount(file);
    // Without a map the directory cannot be sized and nothing is listed.
    if (mapCount < 1) {
        scan.verdict = ItemVerdict::damaged(RuntimeError(
            ErrorKind::BadValue,
            file.name() + ": the map count is " + std::to_string(mapCount) + "; an archive holds at least one map."));
        return scan;
    }
    scan.maps.resize(static_cast<size_t>(mapCount));
    for (int32_t i = 0; i < mapCount; ++i)
        scan.maps[static_cast<size_t>(i)] = {static_cast<int32_t>(mapRecordOffset(i)), kMapRecordSize};
    return scan;
}

MapDirectory readMapDirectory(const ByteSource& file) {
    MapArchiveScan scan = scanMapArchive(file);
    if (scan.verdict.damage) throw *scan.verdict.damage;
    return std::move(scan.maps);
}

ItemVerdict mapVerdict(const MapDirectory& maps, const ByteSource& file, int mapIndex) {
    ItemVerdict verdict;
    if (mapIndex < 0 || static_cast<size_t>(mapIndex) >= maps.size()) return verdict;
    const MapEntry& map = maps[static_cast<size_t>(mapIndex)];
    if (file.holds(map.offset, static_cast<uint64_t>(map.size))) return verdict;
    const int64_t inFile = std::max<int64_t>(0, static_cast<int64_t>(file.size()) - map.offset) / 2;
    verdict.note = "the file ends at byte " + std::to_string(file.size()) + ", so " +
                   std::to_string(kMapCellCount - inFile) + " of its 4096 cells read as empty";
    return verdict;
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

int64_t mapRecordOffset(int map) { return kFirstMapOffset + static_cast<int64_t>(kMapRecordSize) * map; }

int mapCountOf(const Bytes& archive) {
    return static_cast<int>(scanMapArchive(MemorySource(archive, {})).maps.size());
}

MapCellTable mapCellsAt(const Bytes& archive, int map) {
    const MemorySource file(archive, {});
    MapDirectory maps(static_cast<size_t>(map) + 1);
    maps[static_cast<size_t>(map)] = {static_cast<int32_t>(mapRecordOffset(map)), kMapRecordSize};
    return readMap(maps, file, map);
}

uint64_t mapArchiveReach(const ByteSource& file) {
    const int32_t count = readMapCount(file);
    return std::min<uint64_t>(static_cast<uint64_t>(mapRecordOffset(count < 1 ? 0 : count)), file.size());
}

Bytes emptyMapArchive(int16_t count) {
    Bytes archive(static_cast<size_t>(kFirstMapOffset), 0);
    writeLe16(&archive[kMapCountOffset], static_cast<uint16_t>(count));
    if (count > 0) archive.resize(static_cast<size_t>(mapRecordOffset(count)), 0);
    return archive;
}

void setMapCount(Bytes& archive, int count) {
    if (archive.size() < static_cast<size_t>(kFirstMapOffset)) archive.resize(static_cast<size_t>(kFirstMapOffset), 0);
    const int64_t end = mapRecordOffset(count);
    const int before = mapCountOf(archive);
    writeLe16(&archive[kMapCountOffset], static_cast<uint16_t>(count));
    if (count < before && static_cast<int64_t>(archive.size()) > end) archive.resize(static_cast<size_t>(end));
    if (static_cast<int64_t>(archive.size()) < end) archive.resize(static_cast<size_t>(end), 0);
}

void placeMap(Bytes& archive, int map, const MapCellTable& cells) {
    const int64_t at = mapRecordOffset(map);
    if (static_cast<int64_t>(archive.size()) < at + kMapRecordSize)
        archive.resize(static_cast<size_t>(at + kMapRecordSize), 0);
    for (size_t i = 0; i < cells.size(); ++i) writeLe16(&archive[static_cast<size_t>(at) + 2 * i], cells[i]);
}

}  // namespace gf
