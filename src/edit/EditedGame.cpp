// Reading the items of a game under its edits: an edited item from the edits, any other from disk.
#include "edit/EditedGame.h"

#include <algorithm>

#include "base/RuntimeError.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// The count read from the archive can be negative; it is raised to 0 here, so callers can use the
// result as the end of the range of map numbers.
int32_t mapCountOnDisk(const GameFolder& folder, int32_t episode) {
    const std::unique_ptr<ByteSource> archive = openGameFile(folder.asOnDisk(), kMapFileTemplate, episode);
    return std::max(0, readMapCount(*archive));
}

}  // namespace

// A count in the edits wins outright, and then the archive is not opened at all.
int32_t editedMapCount(const EditedGame& game, int32_t episode) {
    const auto count = game.edits.mapCounts.find(episode);
    return count != game.edits.mapCounts.end() ? count->second : mapCountOnDisk(game.folder, episode);
}

MapCellTable mapOnDisk(const GameFolder& folder, int32_t episode, int32_t map) {
    const std::unique_ptr<ByteSource> archive = openGameFile(folder.asOnDisk(), kMapFileTemplate, episode);
    const MapDirectory maps = scanMapArchive(*archive).maps;
    // A number outside the directory gives empty cells rather than an error. editedMap relies on
    // this for a map added past the archive's count, and checks the range itself beforehand.
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return MapCellTable{};
    return readMap(maps, *archive, map);
}

MapCellTable editedMap(const EditedGame& game, int32_t episode, int32_t map) {
    // The range comes from the count under the edits, not the archive's. With 2 maps on disk and
    // an edited count of 3, map 2 passes and map 3 raises. Checking before the lookup also refuses
    // a map whose cells are still in the edits but whose number is past a lowered count.
    const int32_t count = editedMapCount(game, episode);
    if (map < 0 || map >= count)
        throw RuntimeError(ErrorKind::BadValue, "map " + std::to_string(map) + " is not a map of " +
                                                    mapArchiveName(episode) + " (it holds " + std::to_string(count) + ").");
    const auto edited = game.edits.maps.find({episode, map});
    // This returns a copy of the cells, so a caller can change them without touching the table
    // that other copies of the edits share.
    if (edited != game.edits.maps.end()) return *edited->second;
    // A map added past the archive's count is empty until it is edited.
    return mapOnDisk(game.folder, episode, map);
}

std::string groupName(int32_t episode, int32_t group) {
    return "group " + std::to_string(group) + " of " + imageArchiveName(episode);
}

std::shared_ptr<const GroupContent> editedGroup(const EditedGame& game, int32_t episode, int32_t group) {
    // Besides refusing group 0, this check keeps the number valid as an index into the scan's
    // groups and verdicts below.
    if (group < 1 || group >= kGroupCount)
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + ": groups are numbered 1 to " +
                                                    std::to_string(kGroupCount - 1) + ".");
    const auto edited = game.edits.groups.find({episode, group});
    if (edited != game.edits.groups.end())
        return edited->second->images.empty() ? nullptr : edited->second;
    const std::unique_ptr<ByteSource> archive = openGameFile(game.folder.asOnDisk(), kImageFileTemplate, episode);
    const ImageArchiveScan scan = scanImageArchive(*archive);
    const ImageGroup& stored = scan.groups[static_cast<size_t>(group)];
    if (stored.offset <= 0) return nullptr;
    // This and the next refusal apply only to a group read from disk; one already in the edits was
    // returned above.
    if (stored.duplicate)
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) +
                                                    " shares the images of the group before it; edit that group.");
    const ItemVerdict& verdict = scan.verdicts[static_cast<size_t>(group)];
    // An edit stores the group whole, so starting from a partly read one would drop the images
    // that could not be read.
    if (!verdict.readable())
        throw RuntimeError(ErrorKind::BadValue, groupName(episode, group) + " cannot be read whole, so it cannot be edited.");
    auto content = std::make_shared<GroupContent>();
    content->codes = stored.codes;
    // The two extra values travel with each image, so an edit that changes only pixels or codes
    // hands them back as the archive had them.
    for (size_t k = 0; k < stored.images.size(); ++k) {
        const ImageEntry& entry = stored.images[k];
        content->images.push_back(
            {readRecordImage(*archive, entry, group, static_cast<int32_t>(k)), entry.extra1, entry.extra2});
    }
    return content;
}

std::shared_ptr<const Bytes> editedSound(const EditedGame& game, int32_t entry) {
    requireSoundEntryNumber(entry);
    const auto edited = game.edits.sounds.find(entry);
    // The edits' own pointer is returned, with no copy of the bytes; the path below builds a new
    // buffer on every call.
    if (edited != game.edits.sounds.end()) return edited->second;
    const std::unique_ptr<ByteSource> archive = openGameFile(game.folder.asOnDisk(), kSoundFile);
    const SoundDirectory sounds = readSoundDirectory(*archive);
    if (!soundEntryPresent(sounds[static_cast<size_t>(entry)])) return nullptr;
    return std::make_shared<const Bytes>(readSoundEntry(sounds, *archive, entry));
}

}  // namespace gf
