// Two game folders compared archive by archive and item by item.
#include "modpack/GameDiff.h"

#include <algorithm>
#include <set>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "modpack/ModItems.h"

namespace gf {

namespace {

// Maps are compared up to the edited game's count. Those beyond it get no edit of their own; the
// lower count alone stands for their removal.
void diffMaps(const Bytes& was, const Bytes& now, int32_t episode, GameEdits& edits) {
    const int before = mapCountOf(was);
    const int after = mapCountOf(now);
    if (after < 1)
        throw RuntimeError(ErrorKind::BadValue, mapArchiveName(episode) + " of the edited game lists no map.");
    if (before != after) edits.mapCounts[episode] = after;
    const MapCellTable empty{};
    for (int m = 0; m < after; ++m) {
        const MapCellTable cells = mapCellsAt(now, m);
        // With 10 maps before and 12 after, maps 0 to 9 are compared with their old cells and maps
        // 10 and 11 with an all-zero table. A new map that is all zero is thus covered by the
        // count alone.
        if (m < before ? cells == mapCellsAt(was, m) : cells == empty) continue;
        edits.maps[{episode, m}] = std::make_shared<const MapCellTable>(cells);
    }
}

// Goes through the groups listed in either archive, so added and removed groups are both seen.
void diffGroups(const Bytes& was, const Bytes& now, int32_t episode, GameEdits& edits) {
    const std::string name = imageArchiveName(episode);
    const ArchiveGroups before(was, name);
    const ArchiveGroups after(now, name);
    std::set<int32_t> numbers;
    for (int32_t g : before.listed()) numbers.insert(g);
    for (int32_t g : after.listed()) numbers.insert(g);
    for (int32_t g : numbers) {
        // A quick way out that spares decoding. A false result does not prove a difference, since
        // it is also given for absent or unreadable groups; the tests below decide.
        if (before.sameBytes(after, g)) continue;
        const ArchiveGroup a = before.group(g);
        const ArchiveGroup b = after.group(g);
        const std::string item = "group " + std::to_string(g) + " of " + name;
        if (a.listed && !a.readable) {
            if (b.listed && !b.readable && a.content.codes == b.content.codes) continue;
            throw RuntimeError(ErrorKind::BadValue, item + " cannot be read in the original game (" + a.damage +
                                                        "), so a mod cannot say what it changes there.");
        }
        if (b.listed && !b.readable)
            throw RuntimeError(ErrorKind::BadValue, item + " cannot be read in the edited game (" + b.damage + ").");
        // An absent group has no images; a group removed is given none.
        if (!b.listed && !a.listed) continue;
        GroupContent content = b.content;
        // The edited archive can still hold code bytes for a group it no longer lists; they are
        // dropped together with the images.
        if (!b.listed) content = GroupContent{};
        std::array<uint8_t, kCodeBytes> codesA = a.content.codes, codesB = content.codes;
        // The count byte is cleared in these copies only, as the number of images is compared by
        // itself. The content that goes into the edit keeps its byte.
        codesA[kImageCountCode] = codesB[kImageCountCode] = 0;
        // Catches groups whose stored bytes differ or lie differently but decode to the same
        // images and codes. Both sides get the same empty codes, so this equality judges the
        // images alone.
        if (a.content.images.size() == content.images.size() && codesA == codesB &&
            GroupContent{a.content.images, {}} == GroupContent{content.images, {}})
            continue;
        edits.groups[{episode, g}] = std::make_shared<const GroupContent>(std::move(content));
    }
}

// Entries are matched by number, not by place, so a sound that only moved within the archive makes
// no edit.
void diffSounds(const Bytes& was, const Bytes& now, GameEdits& edits) {
    const std::vector<SoundEntrySpan> before = readSoundLayout(was);
    const std::vector<SoundEntrySpan> after = readSoundLayout(now);
    auto find = [](const std::vector<SoundEntrySpan>& spans, int32_t entry) -> const SoundEntrySpan* {
        const auto it = std::find_if(spans.begin(), spans.end(), [&](const SoundEntrySpan& s) { return s.entry == entry; });
        return it == spans.end() ? nullptr : &*it;
    };
    // Only for whole entries: the span of any other would take the iterators past the end of the
    // archive.
    auto bytesOf = [](const Bytes& archive, const SoundEntrySpan& s) {
        return Bytes(archive.begin() + s.offset, archive.begin() + s.offset + s.length);
    };
    // Removals are looked for first, before any sound edit is recorded.
    for (const SoundEntrySpan& s : before)
        if (find(after, s.entry) == nullptr)
            throw RuntimeError(ErrorKind::BadValue, "sound entry " + std::to_string(s.entry) + " of " + kSoundFile +
                                                        " is absent from the edited game; a mod changes entries and adds them, it removes none.");
    for (const SoundEntrySpan& s : after) {
        const SoundEntrySpan* old = find(before, s.entry);
        const std::string item = "sound entry " + std::to_string(s.entry) + " of " + kSoundFile;
        if (!s.whole) {
            if (old != nullptr && !old->whole && old->offset == s.offset && old->length == s.length) continue;
            throw RuntimeError(ErrorKind::BadValue, item + " runs past the end of the edited game's " + kSoundFile + ".");
        }
        Bytes bytes = bytesOf(now, s);
        if (old != nullptr && old->whole && bytesOf(was, *old) == bytes) continue;
        if (old != nullptr && !old->whole)
            throw RuntimeError(ErrorKind::BadValue, item + " cannot be read in the original game, so a mod cannot say what it changes there.");
        // Reached for an entry whose bytes changed and for one the original lacks, where old is
        // null.
        edits.sounds[s.entry] = std::make_shared<const Bytes>(std::move(bytes));
    }
}

}  // namespace

// Takes the known archive names in turn, settles presence and equality first, and hands only
// archives that differ to the function for their kind. The first error ends the comparison, and no
// edits are returned.
GameEdits diffGameFolders(const GameFolder& original, const GameFolder& edited) {
    GameEdits edits;
    for (const std::string& name : gameFileNames()) {
        // Contents held by the folder count as much as a file on disk, the same rule
        // gameArchiveBytes reads by.
        const bool inOriginal = fileExists(gamePath(original, name)) || original.contentsOf(name) != nullptr;
        const bool inEdited = fileExists(gamePath(edited, name)) || edited.contentsOf(name) != nullptr;
        if (!inOriginal && !inEdited) continue;
        if (inOriginal != inEdited)
            throw RuntimeError(ErrorKind::BadValue, name + " is in " + (inOriginal ? original.path() : edited.path()) + " but not in " +
                                                        (inOriginal ? edited.path() : original.path()) +
                                                        ": a mod changes the items of the game's archives, not which files the game has.");
        const Bytes was = gameArchiveBytes(original, name);
        const Bytes now = gameArchiveBytes(edited, name);
        // Has to come before the palette and interface test, which would otherwise refuse those
        // files even when both games share them. It also spares parsing archives that did not
        // change.
        if (was == now) continue;
        if (name == kPaletteFile || name == kInterfaceFile)
            throw RuntimeError(ErrorKind::BadValue, name + " differs between " + original.path() + " and " + edited.path() +
                                                        ": a mod carries maps, images, code bytes and sound entries only.");
        if (name == kSoundFile) {
            diffSounds(was, now, edits);
            continue;
        }
        // The episode is not parsed out of the name; the names for episodes 1 to 3 are built and
        // compared with it.
        for (int32_t e = 1; e <= 3; ++e) {
            if (name == mapArchiveName(e)) diffMaps(was, now, e, edits);
            if (name == imageArchiveName(e)) diffGroups(was, now, e, edits);
        }
    }
    return edits;
}

}  // namespace gf
