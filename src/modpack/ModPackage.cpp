// Building a mod package from edits of a game, and reading one back with every entry checked.
#include "modpack/ModPackage.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/FileBytes.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "gamedata/Game.h"
#include "modpack/ModItems.h"
#include "modpack/Sha256.h"
#include "modpack/ZipArchive.h"
#include "picture/PngFile.h"
#include "picture/PngReader.h"

namespace gf {

namespace {

// Turns edits of a game into a mod package, and a package's bytes back into the same structure.
// buildModPackage sends each changed archive through addSounds, addMaps or addGroups, which hash
// an item's old and new bytes and pass the items that differ to one shared Builder. packageBytes
// and readModPackage mirror each other: both work out an entry's name from its manifest item, so
// the two are matched by name alone. The manifest's items and the package's contents are parallel
// lists read by the same index. A failure is thrown as RuntimeError, so a caller gets no
// half-built package.
std::string hashOf(const Bytes& bytes) { return sha256Text(bytes); }

// Appends an item and its contents together, which is what keeps the two lists of the package
// parallel. Pushing to one of them elsewhere would pair every later item with the wrong contents.
class Builder {
public:
    explicit Builder(ModPackage& package) : package_(package) {}
    // Count items are added without contents; the empty default still takes a place in the list,
    // so the indices after it stay right.
    void add(ModItem item, ModItemContent content = {}) {
        package_.manifest.items.push_back(std::move(item));
        package_.contents.push_back(std::move(content));
    }

private:
    // Held by reference: the package must outlive the builder.
    ModPackage& package_;
};

// Compares the edited maps of one episode with the archive in the game. The count is settled
// first, because the new count decides which of the edited maps still belong to the episode.
void addMaps(Builder& out, const GameFolder& original, int32_t episode, const GameEdits& edits) {
    const std::string name = mapArchiveName(episode);
    const Bytes archive = gameArchiveBytes(original, name);
    const int32_t before = mapCountOf(archive);
    int32_t after = before;
    // An edit that sets the count the archive already has makes no item, and after then stays
    // equal to before.
    if (const auto count = edits.mapCounts.find(episode); count != edits.mapCounts.end() && count->second != before) {
        after = count->second;
        ModItem item;
        item.kind = ModItemKind::MapCount;
        item.episode = episode;
        item.countBefore = before;
        item.countAfter = after;
        out.add(item);
    }
    for (const auto& [key, cells] : edits.maps) {
        // Edited maps past the new count are dropped without an error. With a count going from 10
        // to 8, edits of maps 8 and 9 are skipped and map 7 is kept.
        if (key.first != episode || key.second < 0 || key.second >= after) continue;
        ModItem item;
        item.kind = ModItemKind::Map;
        item.episode = episode;
        item.number = key.second;
        // Only numbers below the old count are looked up in the archive. With 10 maps before and
        // 12 after, maps 10 and 11 get the no-item mark in place of a hash.
        item.before = key.second < before ? hashOf(mapItemBytes(mapCellsAt(archive, key.second))) : kNoItem;
        item.after = hashOf(mapItemBytes(*cells));
        if (item.before == item.after) continue;
        ModItemContent content;
        content.map = cells;
        out.add(item, content);
    }
}

// Compares the edited groups of one episode with the image archive, giving up to three sorts of
// item per group: its image count, each image that differs, and its code bytes.
void addGroups(Builder& out, const GameFolder& original, int32_t episode, const GameEdits& edits) {
    const std::string name = imageArchiveName(episode);
    const Bytes archive = gameArchiveBytes(original, name);
    const ArchiveGroups groups(archive, name);
    for (const auto& [key, content] : edits.groups) {
        if (key.first != episode) continue;
        const int32_t number = key.second;
        if (number < 1 || number >= kGroupCount)
            throw RuntimeError(ErrorKind::BadValue, "group " + std::to_string(number) + " of " + name +
                                                        ": groups are numbered 1 to " + std::to_string(kGroupCount - 1) + ".");
        // An unlisted group comes back with no images, so its old count is 0 and every image given
        // to it counts as new.
        const ArchiveGroup was = groups.group(number);
        // Without the old images there is nothing to hash for the before side, so the whole build
        // stops here instead of leaving the group out.
        if (was.listed && !was.readable)
            throw RuntimeError(ErrorKind::BadValue, "group " + std::to_string(number) + " of " + name + " cannot be read in " +
                                                        original.path() + " (" + was.damage +
                                                        "), so a mod cannot say what it changes there.");
        const auto& images = content->images;
        if (images.size() > 255)
            throw RuntimeError(ErrorKind::BadValue, "group " + std::to_string(number) + " of " + name + ": a group holds at most 255 images.");
        const auto oldCount = static_cast<int32_t>(was.content.images.size());
        const auto newCount = static_cast<int32_t>(images.size());
        // The count item goes in ahead of the group's images. An image count that falls from 5 to
        // 3 is recorded here alone: images 3 and 4 get no items of their own.
        if (oldCount != newCount) {
            ModItem item;
            item.kind = ModItemKind::ImageCount;
            item.episode = episode;
            item.number = number;
            item.countBefore = oldCount;
            item.countAfter = newCount;
            out.add(item);
        }
        for (int32_t j = 0; j < newCount; ++j) {
            const ImageRecordContent& image = images[static_cast<size_t>(j)];
            // Checked before hashing, because the hashed bytes keep each side in a single byte and
            // a larger side would not fit.
            if (image.image.width < 1 || image.image.width > kMaxImageSide || image.image.height < 1 ||
                image.image.height > kMaxImageSide)
                throw RuntimeError(ErrorKind::BadValue, "image " + std::to_string(j) + " of group " + std::to_string(number) + " of " +
                                                            name + " is " + std::to_string(image.image.width) + " x " +
                                                            std::to_string(image.image.height) + " pixels; a side is 1 to 255.");
            ModItem item;
            item.kind = ModItemKind::Image;
            item.episode = episode;
            item.number = number;
            item.image = j;
            // An index past the old count had no image before. With 2 old images and 4 new ones,
            // images 0 and 1 are compared with the game and 2 and 3 are marked as new.
            item.before = j < oldCount ? hashOf(imageItemBytes(was.content.images[static_cast<size_t>(j)])) : kNoItem;
            item.after = hashOf(imageItemBytes(image));
            if (item.before == item.after) continue;
            // The size and the two extra values travel in the manifest line. readModPackage checks
            // the PNG's size against it and takes the extra values from it.
            item.width = image.image.width;
            item.height = image.image.height;
            item.extra1 = image.extra1;
            item.extra2 = image.extra2;
            ModItemContent c;
            c.image = image;
            out.add(item, c);
        }
        // A group given no images leaves the archive: its codes go with it.
        if (newCount == 0) continue;
        ModItem item;
        item.kind = ModItemKind::Codes;
        item.episode = episode;
        item.number = number;
        // This works for an unlisted group too, since its codes are then the ones the table
        // stores. A codes item therefore has a real hash on both sides.
        item.before = hashOf(codesItemBytes(was.content.codes));
        item.after = hashOf(codesItemBytes(content->codes));
        if (item.before == item.after) continue;
        ModItemContent c;
        c.codes = content->codes;
        // The count byte is cleared to match what was hashed and what packageBytes writes. The
        // image-count item carries that number, so codes that differ in this byte alone make no
        // item.
        c.codes[kImageCountCode] = 0;
        out.add(item, c);
    }
}

// Compares edited sound entries with the sound file. Entries are found by their number in the
// layout, not by position, and one that the layout does not list is treated as new.
void addSounds(Builder& out, const GameFolder& original, const GameEdits& edits) {
    const Bytes archive = gameArchiveBytes(original, kSoundFile);
    const std::vector<SoundEntrySpan> entries = readSoundLayout(archive);
    for (const auto& [number, bytes] : edits.sounds) {
        const int32_t entry = number;  // a lambda may not capture a structured binding before C++20
        requireSoundEntryNumber(entry);
        const auto was = std::find_if(entries.begin(), entries.end(), [&](const SoundEntrySpan& e) { return e.entry == entry; });
        const std::string itemName = "sound entry " + std::to_string(entry) + " of " + kSoundFile;
        // An entry that is listed but not whole has no complete old bytes to hash, so it is an
        // error and not a new entry.
        if (was != entries.end() && !was->whole)
            throw RuntimeError(ErrorKind::BadValue, itemName + " cannot be read in " + original.path() +
                                                        ", so a mod cannot say what it changes there.");
        if (bytes->empty() || bytes->size() > kMaxSoundEntryLength)
            throw RuntimeError(ErrorKind::BadValue, itemName + ": an entry holds 1 to 65535 bytes, not " +
                                                        std::to_string(bytes->size()) + ".");
        ModItem item;
        item.kind = ModItemKind::Sound;
        item.number = entry;
        // Hashes the old entry where it lies in the archive, without copying it out first. The
        // whole check above must come before this, as offset and length are used directly.
        item.before = was != entries.end() ? sha256Text(archive.data() + was->offset, static_cast<size_t>(was->length)) : kNoItem;
        item.after = hashOf(*bytes);
        if (item.before == item.after) continue;
        ModItemContent c;
        // Shares the edit's bytes; the sound is not copied into the package.
        c.sound = bytes;
        out.add(item, c);
    }
}

// What each kind of entry may inflate to; 0: no entry of a package.
uint64_t maxEntryBytes(const std::string& name) {
    // readZip is given this function as its limit per entry, so the bound follows from the entry's
    // name alone, before the manifest has been read.
    if (name == kPackageManifestName) return kMaxPackageManifestBytes;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    if (name.rfind("maps/", 0) == 0) return kMapRecordSize;
    // An indexed PNG of 255 x 255 pixels with its palette, stored even without compression.
    if (name.rfind("images/", 0) == 0) return uint64_t{1} << 20;
    if (name.rfind("codes/", 0) == 0) return kCodeBytes;
    if (name.rfind("sounds/", 0) == 0) return kMaxSoundEntryLength;
    return 0;
}

// The kinds readModPackage tries when it looks for a sound's entry. A sound line in the manifest
// does not say the kind, so the name has to be found by trying each.
const SoundKind kEntryKinds[] = {SoundKind::Voice, SoundKind::Midi, SoundKind::InstrumentBank, SoundKind::None};

const char* kindText(SoundKind kind) {
    switch (kind) {
        case SoundKind::Voice: return "a voice";
        case SoundKind::Midi: return "a MIDI song";
        case SoundKind::InstrumentBank: return "an instrument bank";
        case SoundKind::None: return "an entry of no recognised kind";
    }
    return "";
}

}  // namespace

ModPackage buildModPackage(const GameFolder& original, const GameEdits& edits, const ModInfo& info, const std::string& version) {
    ModPackage package;
    package.name = info.title;
    package.manifest.title = info.title;
    package.manifest.author = info.author;
    package.manifest.description = info.description;
    package.manifest.program = version;
    // The file digests below are taken from the files at their paths, so the items are compared
    // through the on-disk view as well. Using original there could mix in contents that stand in
    // for a file, and the hashes would then describe two different games.
    const GameFolder onDisk = original.asOnDisk();
    for (const std::string& name : gameFileNames()) {
        const std::string path = gamePath(onDisk, name);
        // A game file the folder lacks simply gets no line in the manifest.
        if (!fileExists(path)) continue;
        const FileDigest digest = fileDigest(path);
        package.manifest.files.push_back({name, digest.size, digest.sha256, 0});
    }
    Builder out(package);
    const std::vector<std::string> changed = edits.changedFiles();
    // Only archives the edits touch are read and compared. The digests above still cover each game
    // file that is present, changed or not.
    auto changes = [&](const std::string& name) { return std::count(changed.begin(), changed.end(), name) != 0; };
    if (changes(kSoundFile)) addSounds(out, onDisk, edits);
    for (int32_t e = 1; e <= 3; ++e) {
        if (changes(mapArchiveName(e))) addMaps(out, onDisk, e, edits);
        if (changes(imageArchiveName(e))) addGroups(out, onDisk, e, edits);
    }
    // Reached when there are no edits, and also when each edit turned out to give its item as it
    // already was.
    if (package.manifest.items.empty())
        throw RuntimeError(ErrorKind::BadValue, "the edits change no item of " + original.path() + ": there is no mod to make.");
    return package;
}

Bytes packageBytes(const ModPackage& package, const Palette& palette) {
    std::vector<ZipEntry> entries;
    // The manifest is the first entry. It is pushed empty and filled afterwards, because its text
    // has to be converted from a string to bytes.
    entries.push_back({kPackageManifestName, {}});
    const std::string text = writePackageManifest(package.manifest);
    entries.back().data.assign(text.begin(), text.end());
    for (size_t k = 0; k < package.manifest.items.size(); ++k) {
        const ModItem& item = package.manifest.items[k];
        const ModItemContent& content = package.contents[k];
        switch (item.kind) {
            case ModItemKind::Map: entries.push_back({packageMapEntry(item.episode, item.number), mapItemBytes(*content.map)}); break;
            case ModItemKind::Image:
                // The palette serves only to make the PNG viewable: the item's hash covers palette
                // indices, not colours, so it does not depend on the palette passed in.
                entries.push_back({packageImageEntry(item.episode, item.number, item.image), pngFile(content.image.image, palette)});
                break;
            case ModItemKind::Codes:
                entries.push_back({packageCodesEntry(item.episode, item.number), codesItemBytes(content.codes)});
                break;
            case ModItemKind::Sound:
                // The name follows the kind found in the bytes themselves, which is the same test
                // readModPackage makes, so an entry written here passes it.
                entries.push_back({packageSoundEntry(item.number, soundKindOf(content.sound->data(), content.sound->size())),
                                   *content.sound});
                break;
            // Counts have no entry of their own; the manifest line says all there is.
            case ModItemKind::MapCount:
            case ModItemKind::ImageCount: break;
        }
    }
    return writeZip(entries);
}

ModPackage readModPackage(const Bytes& bytes, const std::string& name) {
    ZipLimits limits;
    limits.maxEntries = kMaxPackageEntries;
    limits.maxTotalBytes = kMaxPackageInflatedBytes;
    limits.maxEntryBytes = maxEntryBytes;
    std::vector<ZipEntry> entries = readZip(bytes, name, limits);
    // The pointers lead into entries, which must not be changed or moved while this map is in use.
    std::map<std::string, const Bytes*> byName;
    for (const ZipEntry& e : entries) byName[e.name] = &e.data;
    const auto manifestEntry = byName.find(kPackageManifestName);
    if (manifestEntry == byName.end())
        throw RuntimeError(ErrorKind::Unsupported, name + ": the package holds no " + kPackageManifestName + ".");
    ModPackage package;
    package.name = name;
    const Bytes& text = *manifestEntry->second;
    package.manifest = readPackageManifest(std::string(text.begin(), text.end()), name + ": " + kPackageManifestName);
    // Starts with the manifest's own name, since no item refers to it and the last loop would
    // otherwise refuse it.
    std::set<std::string> used{kPackageManifestName};
    for (const ModItem& item : package.manifest.items) {
        const std::string line = name + ": " + kPackageManifestName + " line " + std::to_string(item.line) + ": " + modItemName(item);
        // Finds an item's entry and marks it as used in one step. The marks are what the check for
        // stray entries at the end relies on, so lookups should go through here.
        auto entryOf = [&](const std::string& entry) -> const Bytes& {
            const auto it = byName.find(entry);
            if (it == byName.end()) throw RuntimeError(ErrorKind::NotFound, line + ": the package has no entry " + entry + ".");
            used.insert(entry);
            return *it->second;
        };
        // Takes the item's bytes and not the entry's, as the two differ for an image: there the
        // hash covers size, extra values and pixels, not the PNG file.
        auto requireHash = [&](const std::string& entry, const Bytes& itemBytes) {
            if (sha256Text(itemBytes) != item.after)
                throw RuntimeError(ErrorKind::BadValue, name + ": " + entry + " is not the item line " + std::to_string(item.line) +
                                                            " of " + kPackageManifestName +
                                                            " gives (its SHA-256 differs): the package is damaged or was changed.");
        };
        ModItemContent content;
        switch (item.kind) {
            case ModItemKind::Map: {
                const std::string entry = packageMapEntry(item.episode, item.number);
                const Bytes& data = entryOf(entry);
                // The exact size is needed before the cells are read, as the loop below indexes
                // the data without checks.
                if (data.size() != static_cast<size_t>(kMapRecordSize))
                    throw RuntimeError(ErrorKind::BadValue, name + ": " + entry + " holds " + std::to_string(data.size()) +
                                                                " bytes; a map is " + std::to_string(kMapRecordSize) + ".");
                requireHash(entry, data);
                auto cells = std::make_shared<MapCellTable>();
                // Puts each cell together from two bytes, low byte first: 0x34 followed by 0x12
                // gives 0x1234.
                for (int c = 0; c < kMapCellCount; ++c)
                    (*cells)[static_cast<size_t>(c)] = static_cast<uint16_t>(data[2 * c] | (data[2 * c + 1] << 8));
                content.map = std::move(cells);
                break;
            }
            case ModItemKind::Image: {
                const std::string entry = packageImageEntry(item.episode, item.number, item.image);
                const Bytes& data = entryOf(entry);
                const std::string shown = name + ": " + entry;
                // The size in the PNG header is compared with the manifest line before decoding,
                // so a picture of the wrong size is refused without unpacking its pixels.
                const auto size = pngHeaderSize(data);
                if (!size) throw RuntimeError(ErrorKind::Unsupported, shown + ": this is no PNG file.");
                if (size->width != static_cast<uint32_t>(item.width) || size->height != static_cast<uint32_t>(item.height))
                    throw RuntimeError(ErrorKind::BadValue, shown + " is " + std::to_string(size->width) + " x " +
                                                                std::to_string(size->height) + " pixels; line " + std::to_string(item.line) +
                                                                " of " + kPackageManifestName + " gives " + std::to_string(item.width) +
                                                                " x " + std::to_string(item.height) + ".");
                const DecodedPicture picture = decodePng(data, shown, kMaxImageSide);
                if (!picture.indexed)
                    throw RuntimeError(ErrorKind::Unsupported, shown + " is no indexed PNG: a package holds images as the game's palette indices.");
                content.image.image.width = picture.width;
                content.image.image.height = picture.height;
                content.image.image.pixels = picture.pixels;
                content.image.extra1 = item.extra1;
                content.image.extra2 = item.extra2;
                // The extra values just copied from the line are part of the hashed bytes, so a
                // manifest line whose extra values were altered fails here even when the PNG is
                // intact.
                requireHash(entry, imageItemBytes(content.image));
                break;
            }
            case ModItemKind::Codes: {
                const std::string entry = packageCodesEntry(item.episode, item.number);
                const Bytes& data = entryOf(entry);
                if (data.size() != static_cast<size_t>(kCodeBytes))
                    throw RuntimeError(ErrorKind::BadValue, name + ": " + entry + " holds " + std::to_string(data.size()) +
                                                                " bytes; a group has " + std::to_string(kCodeBytes) + " code bytes.");
                // The entry's bytes are hashed as they stand, count byte included, while the build
                // side hashes them with that byte as 0.
                requireHash(entry, data);
                std::copy(data.begin(), data.end(), content.codes.begin());
                break;
            }
            case ModItemKind::Sound: {
                std::string entry;
                SoundKind named = SoundKind::None;
                for (SoundKind kind : kEntryKinds) {
                    const std::string candidate = packageSoundEntry(item.number, kind);
                    // Looked up here directly, because entryOf throws when an entry is absent and
                    // absence is normal while the names are being tried.
                    if (byName.count(candidate) == 0) continue;
                    // Two entries for one sound, under the names of different kinds, leave no way
                    // to choose between them.
                    if (!entry.empty())
                        throw RuntimeError(ErrorKind::BadValue, name + ": both " + entry + " and " + candidate + " give " + modItemName(item) + ".");
                    entry = candidate;
                    named = kind;
                }
                if (entry.empty())
                    throw RuntimeError(ErrorKind::NotFound, line + ": the package has no entry " +
                                                                packageSoundEntry(item.number, SoundKind::Voice) + " (nor a song, bank or .bin of that entry).");
                const Bytes& data = entryOf(entry);
                const SoundKind found = soundKindOf(data.data(), data.size());
                if (found != named)
                    throw RuntimeError(ErrorKind::Unsupported, name + ": " + entry + " is named as " + kindText(named) + " but holds " +
                                                                   kindText(found) + ".");
                if (data.empty()) throw RuntimeError(ErrorKind::BadValue, name + ": " + entry + " is empty.");
                requireHash(entry, data);
                // The bytes are copied because entries is local to this function, while the
                // package returned goes on using the sound.
                content.sound = std::make_shared<const Bytes>(data);
                break;
            }
            case ModItemKind::MapCount:
            case ModItemKind::ImageCount: break;
        }
        package.contents.push_back(std::move(content));
    }
    // Runs after all items, when the used set is complete. Anything left over is refused instead
    // of ignored.
    for (const ZipEntry& e : entries)
        if (used.count(e.name) == 0)
            throw RuntimeError(ErrorKind::BadValue, name + ": entry \"" + e.name + "\" is named by no item of " + kPackageManifestName + ".");
    return package;
}

// The path doubles as the package's name, so messages and the name field show the file as it was
// given.
ModPackage readModPackageFile(const std::string& path) {
    return readModPackage(readFileBytes(path, {kMaxPackageBytes, "a mod package"}), path);
}

}  // namespace gf
