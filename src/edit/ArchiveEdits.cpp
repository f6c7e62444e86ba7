// Placing edits into archive bytes: image groups, maps and sound entries, each by its owner's rules.
#include "edit/ArchiveEdits.h"

#include <algorithm>
#include <limits>

#include "base/FileBytes.h"
#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// Applies a set of edits to archive files held in memory, leaving alone the items that already
// match. editedContents loads each changed file, narrows the edits to that file and calls
// placeEdits, which hands the bytes to placeGroups, placeMaps or placeSounds. Groups and sounds
// work from a layout read before the first edit and from a free position, freeAt, that is passed
// along from item to item. Problems are reported by throwing RuntimeError, and groupContentOf
// reads a single group back without changing anything.
const GroupLayout* findGroup(const std::vector<GroupLayout>& layout, int32_t number) {
    const auto it = std::find_if(layout.begin(), layout.end(), [&](const GroupLayout& g) { return g.number == number; });
    return it == layout.end() ? nullptr : &*it;
}

// Reads a group into the form edits use, so that the two can be compared with ==. Both callers
// check first that the group is readable, since its image records are decoded here.
GroupContent contentOf(const Bytes& archive, const GroupLayout& group, const std::string& name) {
    const MemorySource source(archive, name);
    GroupContent content;
    content.codes = readDirectoryEntries(source).codes[static_cast<size_t>(group.number)];
    for (const ImageEntry& entry : group.images)
        content.images.push_back({imageOfRecord(archive, entry, name), entry.extra1, entry.extra2});
    return content;
}

// The table holds one 4-byte little-endian offset per group, so group 3's lies 12 bytes into it.
int32_t groupOffset(const Bytes& archive, int32_t group) {
    return static_cast<int32_t>(readLe32(&archive[static_cast<size_t>(kGroupTableOffset + 4 * group)]));
}

// Handles the edits of one episode. A group may be removed, left as it is, given new codes only,
// given new records, or added.
void placeGroups(Bytes& archive, int32_t episode, const GameEdits& edits, const EditNames& names) {
    const std::string name = imageArchiveName(episode);
    const std::vector<GroupLayout> layout = readGroupLayout(archive, name);
    int64_t freeAt = imageArchiveFreeSpace(archive);
    for (const auto& [key, content] : edits.groups) {
        if (key.first != episode) continue;
        const int32_t number = key.second;
        const auto named = names.groups.find(key);
        const std::string itemName =
            named != names.groups.end() ? named->second : "group " + std::to_string(number) + " of " + name;
        // Group 0 is refused as well. The check comes before the number is used as an index into
        // the tables.
        if (number < 1 || number >= kGroupCount)
            throw RuntimeError(ErrorKind::BadValue, itemName + ": groups are numbered 1 to " + std::to_string(kGroupCount - 1) + ".");
        // The count is stored in a single code byte, where 256 would wrap to 0.
        if (content->images.size() > static_cast<size_t>(std::numeric_limits<uint8_t>::max()))
            throw RuntimeError(ErrorKind::BadValue, itemName + ": a group holds at most 255 images.");
        const GroupLayout* group = findGroup(layout, number);
        std::array<uint8_t, kCodeBytes> codes = content->codes;
        // The stored count comes from the images themselves, whatever count the edited codes
        // carry.
        codes[kImageCountCode] = static_cast<uint8_t>(content->images.size());
        // No images means the group is removed: its entry gets offset 0 and blank codes. A group
        // the archive does not list needs no change.
        if (content->images.empty()) {
            if (group != nullptr) writeGroupEntry(archive, number, 0, {});
            continue;
        }
        if (group != nullptr && group->readable) {
            const GroupContent now = contentOf(archive, *group, name);
            if (now == *content) continue;
            // Pairing both image lists with blank codes compares the images alone. When only codes
            // differ, the records stay untouched and just the directory entry is rewritten below.
            const bool sameImages = GroupContent{now.images, {}} == GroupContent{content->images, {}};
            if (!sameImages) placeGroup(archive, *group, layout, buildImageRecords(content->images, itemName), freeAt, name);
        } else if (group != nullptr) {
            // An unreadable group cannot be compared with the edit, so its records are replaced
            // without a comparison.
            placeGroup(archive, *group, layout, buildImageRecords(content->images, itemName), freeAt, name);
        } else {
            const Bytes records = buildImageRecords(content->images, itemName);
            // Offsets are 32-bit signed, so the end of the new records must not pass 2147483647:
            // records of 1000 bytes may start at 2147482647 at the latest.
            if (freeAt > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(records.size()))
                throw RuntimeError(ErrorKind::BadValue, name + ": the edits do not fit, the archive would grow past 2 GB.");
            // The free space may begin before the end of the archive, so it grows only by what is
            // lacking: with 5000 bytes, freeAt 4800 and 500 bytes of records, it becomes 5300. The
            // copy needs that room to exist.
            if (static_cast<int64_t>(archive.size()) < freeAt + static_cast<int64_t>(records.size()))
                archive.resize(static_cast<size_t>(freeAt) + records.size(), 0);
            std::copy(records.begin(), records.end(), archive.begin() + freeAt);
            writeGroupEntry(archive, number, static_cast<int32_t>(freeAt), codes);
            freeAt += static_cast<int64_t>(records.size());
            // group is null on this path, and the code after the branches dereferences it.
            continue;
        }
        // The offset is read from the archive again, not taken from layout, so that one changed by
        // placeGroup is kept.
        writeGroupEntry(archive, number, groupOffset(archive, number), codes);
        // The groups sharing its records count its images too.
        for (int32_t alias : group->aliases) {
            // Read afresh on each pass, because an earlier edit in this loop may have changed the
            // alias's codes. Only the count byte is replaced, and the rest remain the alias's own.
            std::array<uint8_t, kCodeBytes> aliasCodes = readDirectoryEntries(MemorySource(archive, name)).codes[static_cast<size_t>(alias)];
            aliasCodes[kImageCountCode] = codes[kImageCountCode];
            writeGroupEntry(archive, alias, groupOffset(archive, alias), aliasCodes);
        }
    }
}

void placeMaps(Bytes& archive, int32_t episode, const GameEdits& edits) {
    const auto count = edits.mapCounts.find(episode);
    // The count is set before any cells are placed, so maps it adds can be filled in the same
    // call. With 3 maps raised to 5, edits of maps 3 and 4 are placed.
    if (count != edits.mapCounts.end() && count->second != mapCountOf(archive)) {
        if (count->second < 1 || count->second > kMaxMapCount)
            throw RuntimeError(ErrorKind::BadValue, mapArchiveName(episode) + ": an archive holds 1 to " +
                                                        std::to_string(kMaxMapCount) + " maps, not " +
                                                        std::to_string(count->second) + ".");
        setMapCount(archive, count->second);
    }
    const int maps = mapCountOf(archive);
    // Edits of maps beyond the final count are skipped without an error: with the count lowered to
    // 2, an edit of map 2 has no effect.
    for (const auto& [key, cells] : edits.maps)
        if (key.first == episode && key.second >= 0 && key.second < maps && mapCellsAt(archive, key.second) != *cells)
            placeMap(archive, key.second, *cells);
}

void placeSounds(Bytes& archive, const GameEdits& edits, const EditNames& names) {
    const std::vector<SoundEntrySpan> entries = readSoundLayout(archive);
    int64_t freeAt = soundArchiveFreeSpace(archive);
    for (const auto& [number, bytes] : edits.sounds) {
        const int32_t entry = number;  // a name a lambda can take: C++17 lambdas capture no structured binding
        requireSoundEntryNumber(entry);
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const SoundEntrySpan& e) { return e.entry == entry; });
        // For an entry missing from the layout, the span keeps its defaults apart from the entry
        // number.
        SoundEntrySpan span;
        span.entry = entry;
        if (it != entries.end()) span = *it;
        // whole and the length are tested first because std::equal reads bytes->size() bytes from
        // the archive, starting at the entry's offset.
        if (span.whole && static_cast<size_t>(span.length) == bytes->size() &&
            std::equal(bytes->begin(), bytes->end(), archive.begin() + span.offset))
            continue;
        const auto named = names.sounds.find(entry);
        placeSoundEntry(archive, span, entries, *bytes, freeAt,
                        named != names.sounds.end() ? named->second
                                                    : "sound entry " + std::to_string(entry) + " of " + kSoundFile);
    }
}

Bytes& archiveOf(std::map<std::string, Bytes>& archives, const std::string& name) {
    const auto it = archives.find(name);
    // Indexing the map with [] would quietly add an empty archive for a missing name, so the
    // lookup throws instead.
    if (it == archives.end()) throw RuntimeError(ErrorKind::NotFound, name + " not found.");
    return it->second;
}

}  // namespace

// archives must hold each file the edits change; others may be absent. The bytes are changed in
// place, so an exception can leave some edits applied, and callers should pass copies they can
// discard.
void placeEdits(std::map<std::string, Bytes>& archives, const GameEdits& edits, const EditNames& names) {
    for (int32_t e = 1; e <= 3; ++e) {
        const std::vector<std::string> changed = edits.changedFiles();
        if (std::count(changed.begin(), changed.end(), imageArchiveName(e)) != 0)
            placeGroups(archiveOf(archives, imageArchiveName(e)), e, edits, names);
        if (std::count(changed.begin(), changed.end(), mapArchiveName(e)) != 0)
            placeMaps(archiveOf(archives, mapArchiveName(e)), e, edits);
    }
    if (!edits.sounds.empty()) placeSounds(archiveOf(archives, kSoundFile), edits, names);
}

// With nothing in previous, no file can be reused, so each changed file is built from disk.
GameFileContents editedContents(const GameFolder& folder, const GameEdits& edits) {
    return editedContents(folder, edits, GameEdits{}, GameFileContents{});
}

GameFileContents editedContents(const GameFolder& folder, const GameEdits& edits, const GameEdits& before,
                                const GameFileContents& previous) {
    const GameFolder onDisk = folder.asOnDisk();
    GameFileContents contents;
    for (const std::string& name : edits.changedFiles()) {
        const auto kept = previous.find(name);
        // A file is reused only if its edits are the same as in before; its bytes are then shared,
        // not copied. The disk is not read for it, so previous must have been built from the same
        // folder with the edits in before.
        if (kept != previous.end() && edits.sameEditsOf(before, name)) {
            contents[name] = kept->second;
            continue;
        }
        std::map<std::string, Bytes> archives;
        // Starting from the file's own bytes, not from previous, drops edits that have since been
        // withdrawn.
        archives[name] = readFileBytes(requireGameFile(onDisk, name));
        // archives holds this one file, and placeEdits throws NotFound for a changed file it
        // lacks, so it must not see the edits of other files.
        GameEdits own;  // the edits of this file alone
        own.sounds = name == kSoundFile ? edits.sounds : decltype(edits.sounds){};
        for (int32_t e = 1; e <= 3; ++e) {
            if (name == imageArchiveName(e))
                for (const auto& item : edits.groups)
                    if (item.first.first == e) own.groups.insert(item);
            if (name == mapArchiveName(e)) {
                for (const auto& item : edits.maps)
                    if (item.first.first == e) own.maps.insert(item);
                if (edits.mapCounts.count(e) != 0) own.mapCounts[e] = edits.mapCounts.at(e);
            }
        }
        // No names are passed, so error messages fall back to wording such as "group 4 of IMG.1".
        placeEdits(archives, own);
        contents[name] = std::make_shared<const Bytes>(std::move(archives[name]));
    }
    return contents;
}

// Throws BadValue both for a group the archive does not list and for one whose records cannot be
// read.
GroupContent groupContentOf(const Bytes& archive, int32_t group, const std::string& name) {
    const std::vector<GroupLayout> layout = readGroupLayout(archive, name);
    const GroupLayout* listed = findGroup(layout, group);
    if (listed == nullptr || !listed->readable)
        throw RuntimeError(ErrorKind::BadValue, "group " + std::to_string(group) + " is not a readable group of " + name + ".");
    return contentOf(archive, *listed, name);
}

}  // namespace gf
