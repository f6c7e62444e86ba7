// The pack sequence: the manifest, the kept game files, every item's file looked at on the export
// engine's workers (new files beside them), the edits placed by their numbers, and the new game
// folder written by the same engine into a staging folder that takes the target's place. The
// status is the same look without the writing.
#include "modding/Pack.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "base/FileBytes.h"
#include "base/FileSource.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"
#include "edit/ArchiveEdits.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"
#include "modding/GroupCodes.h"
#include "modding/ItemImport.h"
#include "modding/ModLayout.h"
#include "modding/ModManifest.h"
#include "modding/PaletteMapping.h"
#include "modding/TmxReader.h"
#include "modding/WavToVoice.h"
#include "picture/PngReader.h"

namespace gf {

namespace {

namespace fs = std::filesystem;

// The files a game folder needs; the manifest of a folder unpack wrote keeps them all.
const std::string kNeededFiles[] = {kPaletteFile, kInterfaceFile, kSoundFile, imageArchiveName(1), mapArchiveName(1)};
// The archives items are cut from, read whole before the items are looked at.
const std::vector<std::string>& kArchiveNames = gameFileNames();

// Rebuilds a set of game files from an unpacked folder. The kept game files are loaded into memory
// and checked against the manifest, then the items are examined in parallel: each one's file is
// compared with its fingerprint and decoded when it differs. After that a single thread places the
// edits into the archives in memory, images by group, then maps, then sounds, and a StagingFolder
// writes the result. The items stand in the order images, maps, sounds, and index arithmetic on
// that order ties each item to its manifest entry and, for sounds, to its span.
std::string inFolder(const char* folder, const std::string& name) { return std::string(folder) + "/" + name; }

// The side of an image of the game is 1 to 255.
constexpr auto kMaxSide = static_cast<uint32_t>(kMaxImageSide);

RuntimeError imageTooLarge(const std::string& path, uint64_t width, uint64_t height) {
    return RuntimeError(ErrorKind::BadValue, path + ": an image of " + std::to_string(width) + " x " +
                                                 std::to_string(height) +
                                                 " pixels; each side of an image of the game is 1 to 255.");
}

const FileLimit kImageFile = {kMaxItemFileBytes, "a PNG file of an image of the game"};
const FileLimit kMapFile = {kMaxMapFileBytes, "a Tiled map of the game"};
const FileLimit kSoundFileLimit = {kMaxItemFileBytes, "a sound file of the game"};
const FileLimit kWaveFile = {kMaxItemFileBytes, "a wave file of a voice of the game"};
const FileLimit kCodesFile = {1 << 16, "the codes of a group"};

// Compares the pictures and not their files, since a PNG that was merely saved again has other
// bytes but the same pixels.
bool sameImage(const IndexedImage& a, const IndexedImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::string groupText(int32_t episode, int32_t group) {
    return "group " + std::to_string(group) + " of " + imageArchiveName(episode);
}
std::string imageText(int32_t episode, int32_t group, int32_t image) {
    return "image " + std::to_string(image) + " of " + groupText(episode, group);
}
std::string mapText(int32_t episode, int32_t map) {
    return "map " + std::to_string(map) + " of " + mapArchiveName(episode);
}
std::string soundText(int32_t entry) { return "sound entry " + std::to_string(entry) + " of " + kSoundFile; }

// The name patterns of the files pack takes, beside the names unpack writes (ModLayout).
const std::regex kImagePattern("Picture ([1-3])-([0-9]{3})-([0-9]{2,3})\\.png");
const std::regex kCodesPattern("Group ([1-3])-([0-9]{3}) codes\\.txt");
const std::regex kMapPattern("Map ([1-3])-([0-9]{2,5})\\.tmx");
const std::regex kMapSavedOtherwise("Map ([1-3])-([0-9]{2,5})\\.(json|tmj|xml|tmx~)");
const std::regex kSoundPattern("(Sound|Song|Bank|Entry) ([0-9]{3})\\.(voc|wav|mid|ibk|bin)");

// The parts of a file name a pattern matched, copied out of the name: [0] the whole, then each group.
using NameParts = std::vector<std::string>;
int32_t numberOf(const NameParts& m, size_t i) { return static_cast<int32_t>(std::stol(m[i])); }

// The kind of a sound file's name, for the names that go together (Sound .voc, Sound .wav, Song
// .mid, Bank .ibk, Entry .bin); nothing for another pairing.
std::optional<SoundKind> soundKindOfName(const std::string& prefix, const std::string& extension) {
    if (prefix == "Sound" && (extension == "voc" || extension == "wav")) return SoundKind::Voice;
    if (prefix == "Song" && extension == "mid") return SoundKind::Midi;
    if (prefix == "Bank" && extension == "ibk") return SoundKind::InstrumentBank;
    if (prefix == "Entry" && extension == "bin") return SoundKind::None;
    return std::nullopt;
}

// The 90 code bytes of a codes file.
std::array<uint8_t, kCodeBytes> readCodes(const std::string& path) {
    const Bytes bytes = readFileBytes(path, kCodesFile);
    return readGroupCodes(std::string(bytes.begin(), bytes.end()), path);
}

struct PackSource {
    std::string dir;
    std::string manifestPath;
    ModManifest manifest;
};

PackSource readPackSource(const std::string& dir) {
    const std::string path = joinPath(dir, kManifestName);
    const Bytes bytes = readFileBytes(path, {kMaxManifestBytes, "a manifest"});
    return {dir, path, readManifest(std::string(bytes.begin(), bytes.end()), path)};
}

// Whether folder holds every file a game needs as the manifest keeps it, size and hash: the game
// the mod came from (or a copy of it), told without the manifest keeping where it lies.
bool holdsTheKeptGame(const std::string& folder, const ModManifest& manifest) {
    std::error_code ec;
    if (!fs::is_directory(toFsPath(folder), ec)) return false;
    for (const std::string& name : kNeededFiles) {
        const auto kept = std::find_if(manifest.originals.begin(), manifest.originals.end(),
                                       [&](const ManifestOriginal& o) { return o.name == name; });
        if (kept == manifest.originals.end()) return false;
        const std::string path = resolveInFolder(folder, name);
        const uintmax_t size = fs::file_size(toFsPath(path), ec);
        if (ec || size != kept->content.size) return false;
        try {
            if (hashBytes(readFileBytes(path)) != kept->content) return false;
        } catch (const RuntimeError&) {
            return false;
        }
    }
    return true;
}

void requireNewGameFolder(const PackSource& source, const std::string& out) {
    // An older manifest names the game folder: that one is refused by its path as well.
    if ((!source.manifest.gameFolder.empty() && sameFolder(out, source.manifest.gameFolder)) ||
        holdsTheKeptGame(out, source.manifest))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the game folder the mod was unpacked from; "
                                                          "pack writes a new game folder, never the game's own.");
    if (sameFolder(out, source.dir))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the unpacked folder itself; name a new folder.");
}

void requireNeededFiles(const PackSource& source) {
    for (const std::string& name : kNeededFiles)
        if (std::none_of(source.manifest.originals.begin(), source.manifest.originals.end(),
                         [&](const ManifestOriginal& o) { return o.name == name; }))
            throw RuntimeError(ErrorKind::BadValue, source.manifestPath + ": the manifest keeps no " + name + ".");
}

// One file of the folder to look at, and what came of it.
struct Item {
    enum class Kind { Image, Map, Sound } kind;
    size_t line;       // of the manifest; 0 for a new file
    std::string path;  // relative to the folder
    ContentHash fingerprint;
    bool added = false;                  // a new file: no fingerprint, always an edit
    const GroupLayout* group = nullptr;  // images of a group the archive has: their group
    int32_t groupNumber = 0;             // images
    int32_t index = 0;                   // images: in the group; maps: the map
    int32_t episode = 0;
    SoundEntrySpan span = {};            // sounds (a new entry: its number and the kind of its name)
    std::string wavePath = {};           // sounds: the wave file given for the voice, when there is one
    std::string newGroupCodes = {};      // images of a new group: where its codes come from
    // What came of looking at it.
    bool edited = false;
    std::vector<std::string> warnings = {};
    std::vector<std::string> ignoredParts = {};
    IndexedImage image = {};
    std::vector<uint16_t> cells = {};  // a MapCellTable's cells
    Bytes sound = {};
};

// A group whose images change: listed (with its images' items), new, or losing its last images.
struct GroupChange {
    int32_t episode = 0;
    int32_t number = 0;
    const GroupLayout* group = nullptr;  // nullptr: a new group
    std::map<int32_t, size_t> items;     // image -> index in items_
    int32_t keep = 0;                    // the images of the archive's group that stay
    std::string codesPath = {};          // a new group's codes file, relative; empty: none
};

// Every item file of the folder looked at (a stretch that leaves no files), then every kept file
// of the game written into the new folder: the archives with the edits placed, the others as kept.
class PackList final : public ExportList {
public:
    PackList(const PackSource& source, const PackOptions& options) : source_(source), options_(options) {
        requireNeededFiles(source_);
        readArchives();
        palette_ = gamePaletteRgb(archives_.at(kPaletteFile));
        listFolder();
        addImages();
        addMaps();
        addSounds();
        noteOtherFiles();
    }

    size_t size() const override { return items_.size() + source_.manifest.originals.size(); }
    std::string name(size_t i) const override {
        return i < items_.size() ? items_[i].path : source_.manifest.originals[i - items_.size()].name;
    }
    bool makesFile(size_t i) const override { return i >= items_.size(); }
    // The new archives are built once every item has been looked at.
    size_t prepare(size_t begin) override {
        if (begin < items_.size()) return items_.size();
        finish();
        gf::placeEdits(archives_, edits_, names_);
        return size();
    }
    void produce(size_t i, ByteSink& sink) const override {
        if (i < items_.size()) return examine(items_[i]);
        const ManifestOriginal& kept = source_.manifest.originals[i - items_.size()];
        const auto archive = archives_.find(kept.name);
        if (archive != archives_.end()) return sink.write(archive->second);
        copyKept(kept, sink);
    }

    size_t itemCount() const { return items_.size(); }
    void examineItem(size_t i) const { examine(items_[i]); }

    // Once every item is looked at: the edits and what the run does. With exact a warning is an
    // error.
    void finish() {
        buildEdits();
        status_ = PackStatus{};
        PackStatus& s = status_;
        s.warnings = linksLeadingOut();
        for (const Item& item : items_) {
            const std::string what = itemWhat(item);
            if (item.added) s.added.push_back({item.path, what});
            else if (item.edited) s.edited.push_back({item.path, what});
            for (const std::string& w : item.warnings) s.warnings.push_back(w);
            for (const std::string& part : item.ignoredParts) {
                s.ignored.push_back({item.path, part.substr(joinPath(source_.dir, item.path).size() + 2)});
                s.warnings.push_back(part);
            }
        }
        for (const PackStatusLine& line : removed_) {
            s.removed.push_back(line);
            s.warnings.push_back(joinPath(source_.dir, line.file) + " is gone: " + line.what +
                                 " is removed (items are numbered by their place, so only the last ones can go).");
        }
        for (const auto& [line, warn] : ignored_) {
            s.ignored.push_back(line);
            if (warn) s.warnings.push_back(joinPath(source_.dir, line.file) + ": " + line.what);
        }
        const std::vector<std::string> changed = edits_.changedFiles();
        for (const ManifestOriginal& o : source_.manifest.originals)
            if (std::find(changed.begin(), changed.end(), o.name) == changed.end()) s.unchanged.push_back(o.name);
        if (options_.exact && !s.warnings.empty())
            throw RuntimeError(ErrorKind::BadValue, s.warnings.front() + " (--exact makes every warning an error.)");
    }

    const PackStatus& status() const { return status_; }

private:
    [[noreturn]] void failAt(size_t line, const std::string& what) const {
        throw RuntimeError(ErrorKind::BadValue, source_.manifestPath + ", line " + std::to_string(line) + ": " + what);
    }

    std::string full(const std::string& relative) const { return joinPath(source_.dir, relative); }
    bool present(const std::string& relative) const { return files_.count(relative) != 0; }
    // A file of the folder taken by an item, so it is not listed as ignored.
    void claim(const std::string& relative) { files_.erase(relative); }
    void ignore(const std::string& relative, const std::string& why, bool warn) {
        ignored_.push_back({{relative, why}, warn});
        claim(relative);
    }

    std::string keptPath(const ManifestOriginal& kept) const { return full(inFolder(kOriginalFolder, kept.name)); }
    [[noreturn]] void keptChanged(const ManifestOriginal& kept) const {
        throw RuntimeError(ErrorKind::BadValue, keptPath(kept) + ": the game's file has changed since it was unpacked; "
                                                                 "unpack the game again.");
    }

    // A kept archive as unpack found it, or the error that it changed. A file of another size has
    // changed: it is not read to learn so.
    Bytes readKept(const ManifestOriginal& kept) const {
        std::error_code ec;
        const uintmax_t size = fs::file_size(toFsPath(keptPath(kept)), ec);
        if (!ec && size != kept.content.size) keptChanged(kept);
        Bytes bytes = readFileBytes(keptPath(kept));
        if (hashBytes(bytes) != kept.content) keptChanged(kept);
        return bytes;
    }

    // Any other kept file copied a piece at a time, whatever its size; one that changed fails the
    // run, and its copy goes with the staging folder.
    void copyKept(const ManifestOriginal& kept, ByteSink& sink) const {
        const std::string path = keptPath(kept);
        const FileSource source(path, openInputFile(path));
        if (source.size() != kept.content.size) keptChanged(kept);
        if (copyPiecewise(source, sink) != kept.content) keptChanged(kept);
    }

    void readArchives() {
        for (const ManifestOriginal& kept : source_.manifest.originals)
            if (std::find(std::begin(kArchiveNames), std::end(kArchiveNames), kept.name) != std::end(kArchiveNames))
                archives_[kept.name] = readKept(kept);
        for (int32_t e = 1; e <= 3; ++e)
            if (archives_.count(imageArchiveName(e))) layouts_[e] = readGroupLayout(archives_.at(imageArchiveName(e)), imageArchiveName(e));
    }

    // Every entry of the folder but the manifest and the four folders, by its path relative to the
    // folder ("maps/Map 1-00.tmx"): a folder under an item's name is looked at as that item's
    // file, so it is an error, not passed over.
    void listFolder() {
        std::error_code ec;
        const fs::path root = toFsPath(source_.dir);
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string relative = it->path().lexically_relative(root).generic_string();
            const bool folder = relative == kOriginalFolder || relative == kImagesFolder || relative == kMapsFolder ||
                                relative == kSoundsFolder;
            if (relative != kManifestName && !folder) files_.insert(relative);
        }
        for (const ManifestOriginal& o : source_.manifest.originals) claim(inFolder(kOriginalFolder, o.name));
    }

    // The files of a folder whose names match pattern, with the parts matched.
    std::vector<std::pair<std::string, NameParts>> named(const char* folder, const std::regex& pattern) const {
        std::vector<std::pair<std::string, NameParts>> out;
        const std::string prefix = std::string(folder) + "/";
        for (const std::string& file : files_) {
            if (file.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string leaf = file.substr(prefix.size());
            std::smatch m;
            if (!std::regex_match(leaf, m, pattern)) continue;
            NameParts parts;
            for (const auto& part : m) parts.push_back(part.str());
            out.push_back({file, std::move(parts)});
        }
        return out;
    }

    Item& newItem(Item::Kind kind, size_t line, const std::string& path, const ContentHash& fingerprint, bool added) {
        Item item{kind, line, path, fingerprint};
        item.added = added;
        items_.push_back(std::move(item));
        claim(path);
        return items_.back();
    }

    // Each image line names an image of a readable listed group, and a group listed at all is
    // listed whole: its records are rebuilt from the items by their numbers. The last images' files
    // gone remove them; new files after the last add images; files of an empty slot add a group.
    void addImages() {
        struct Listed {
            const GroupLayout* group;
            std::vector<const ManifestImage*> lines;
        };
        std::map<EpisodeItem, Listed> listed;
        for (const ManifestImage& m : source_.manifest.images) {
            const std::vector<GroupLayout>& groups = layouts_.at(m.episode);
            const auto g = std::find_if(groups.begin(), groups.end(), [&](const GroupLayout& x) { return x.number == m.group; });
            if (g == groups.end() || !g->readable || static_cast<size_t>(m.image) >= g->images.size())
                failAt(m.line, "image " + std::to_string(m.image) + " of group " + std::to_string(m.group) +
                                   " is not an image of " + imageArchiveName(m.episode) + ".");
            listed.insert({{m.episode, m.group}, Listed{&*g, {}}}).first->second.lines.push_back(&m);
        }
        for (auto& [key, of] : listed) {
            if (of.lines.size() != of.group->images.size())
                failAt((*std::min_element(of.lines.begin(), of.lines.end(),
                                          [](const ManifestImage* a, const ManifestImage* b) { return a->line < b->line; }))->line,
                       "group " + std::to_string(of.group->number) + " of " + imageArchiveName(key.first) + " has " +
                           std::to_string(of.group->images.size()) + " images, the manifest lists " +
                           std::to_string(of.lines.size()) + " of them.");
            std::sort(of.lines.begin(), of.lines.end(), [](const ManifestImage* a, const ManifestImage* b) { return a->image < b->image; });
        }
        // The new image files of each group, by image.
        std::map<EpisodeItem, std::map<int32_t, std::string>> found;
        for (const auto& [file, m] : named(kImagesFolder, kImagePattern)) {
            const int32_t image = numberOf(m, 3) - 1;
            if (image >= 0 && file == inFolder(kImagesFolder, modImageName(numberOf(m, 1), numberOf(m, 2), image)))
                found[{numberOf(m, 1), numberOf(m, 2)}][image] = file;
        }
        for (const auto& [key, of] : listed) {
            GroupChange change{key.first, key.second, of.group, {}, static_cast<int32_t>(of.group->images.size())};
            // The last images' files gone: those images go.
            while (change.keep > 0 && !present(inFolder(kImagesFolder, modImageName(key.first, key.second, change.keep - 1))))
                --change.keep;
            if (change.keep == 0 && !of.group->images.empty()) change.keep = static_cast<int32_t>(of.group->images.size());  // none left: an error below
            for (const ManifestImage* m : of.lines) {
                const std::string path = inFolder(kImagesFolder, modImageName(m->episode, m->group, m->image));
                if (m->image >= change.keep) {
                    removed_.push_back({path, imageText(m->episode, m->group, m->image)});
                    continue;
                }
                Item& item = newItem(Item::Kind::Image, m->line, path, m->content, false);
                item.group = of.group;
                item.groupNumber = m->group;
                item.index = m->image;
                item.episode = m->episode;
                change.items[m->image] = items_.size() - 1;
            }
            const auto more = found.find(key);
            if (more != found.end()) addImageFiles(change, more->second, change.keep < static_cast<int32_t>(of.group->images.size()));
            changes_.push_back(std::move(change));
        }
        for (const auto& [slot, images] : found) {
            const EpisodeItem key = slot;  // a name the lambdas below can take
            if (listed.count(key) != 0) continue;
            const auto layout = layouts_.find(key.first);
            const bool emptySlot = layout != layouts_.end() && key.second >= 1 && key.second < kGroupCount &&
                                   readDirectoryEntries(MemorySource(archives_.at(imageArchiveName(key.first)), imageArchiveName(key.first)))
                                           .offsets[static_cast<size_t>(key.second)] == 0 &&
                                   std::none_of(layout->second.begin(), layout->second.end(), [&](const GroupLayout& g) {
                                       return g.number == key.second ||
                                              std::count(g.aliases.begin(), g.aliases.end(), key.second) != 0;
                                   });
            if (!emptySlot) {
                const std::string why =
                    layout == layouts_.end() ? "the game has no " + imageArchiveName(key.first) + "; its images are not packed."
                    : key.second < 1 || key.second >= kGroupCount
                        ? "groups are numbered 1 to " + std::to_string(kGroupCount - 1) + "."
                        : groupText(key.first, key.second) +
                              " was not unpacked (it is damaged or shares another group's images); it stays as the game has it.";
                for (const auto& [image, file] : images) ignore(file, why, true);
                continue;
            }
            GroupChange change{key.first, key.second, nullptr, {}, 0};
            const std::string codes = inFolder(kImagesFolder, modGroupCodesName(key.first, key.second));
            if (present(codes)) {
                change.codesPath = codes;
                claim(codes);
            }
            addImageFiles(change, images, false);
            for (const auto& [image, at] : change.items)
                items_[at].newGroupCodes = change.codesPath.empty() ? "zeros" : "from " + change.codesPath;
            if (!change.items.empty()) changes_.push_back(std::move(change));
        }
        // A codes file of a group that is not new changes nothing.
        for (const auto& [file, m] : named(kImagesFolder, kCodesPattern))
            ignore(file, "a group the game has keeps its codes; only a new group takes them from a codes file.", true);
    }

    // The image files numbered right after the change's images (from change.keep), one after
    // another, as new items; the others are ignored. After a removal none is added.
    void addImageFiles(GroupChange& change, const std::map<int32_t, std::string>& images, bool removing) {
        int32_t next = change.keep;
        for (const auto& [image, file] : images) {
            if (image < change.keep) continue;  // the group's own
            if (removing || image != next) {
                ignore(file, removing ? "the group loses its last images; a new image is not added at the same time."
                                      : "beyond the images of " + groupText(change.episode, change.number) +
                                            "; a new image is numbered right after the last, as " +
                                            modImageName(change.episode, change.number, next) + ".",
                       true);
                continue;
            }
            Item& item = newItem(Item::Kind::Image, 0, file, {}, true);
            item.group = change.group;
            item.groupNumber = change.number;
            item.index = image;
            item.episode = change.episode;
            change.items[image] = items_.size() - 1;
            ++next;
        }
    }

    // Every map line names a map of the archive; the last maps' files gone remove them, new files
    // after the last add maps.
    void addMaps() {
        std::map<int32_t, int32_t> kept;  // episode -> the maps that stay
        for (const ManifestMap& m : source_.manifest.maps)
            if (m.map >= mapCountOf(archives_.at(mapArchiveName(m.episode))))
                failAt(m.line, "map " + std::to_string(m.map) + " is not a map of " + mapArchiveName(m.episode) + ".");
        for (int32_t e = 1; e <= 3; ++e) {
            if (archives_.count(mapArchiveName(e)) == 0) continue;
            int32_t keep = mapCountOf(archives_.at(mapArchiveName(e)));
            const auto listedMap = [&](int32_t map) {
                return std::any_of(source_.manifest.maps.begin(), source_.manifest.maps.end(),
                                   [&](const ManifestMap& m) { return m.episode == e && m.map == map; });
            };
            while (keep > 1 && listedMap(keep - 1) && !present(inFolder(kMapsFolder, modMapName(e, keep - 1)))) --keep;
            kept[e] = keep;
        }
        for (const ManifestMap& m : source_.manifest.maps) {
            const std::string path = inFolder(kMapsFolder, modMapName(m.episode, m.map));
            if (m.map >= kept.at(m.episode)) {
                removed_.push_back({path, mapText(m.episode, m.map)});
                continue;
            }
            Item& item = newItem(Item::Kind::Map, m.line, path, m.content, false);
            item.index = m.map;
            item.episode = m.episode;
        }
        std::map<int32_t, std::map<int32_t, std::string>> found;
        for (const auto& [file, m] : named(kMapsFolder, kMapPattern))
            if (file == inFolder(kMapsFolder, modMapName(numberOf(m, 1), numberOf(m, 2)))) found[numberOf(m, 1)][numberOf(m, 2)] = file;
        for (const auto& [e, maps] : found) {
            const auto keep = kept.find(e);
            if (keep == kept.end()) {
                for (const auto& [map, file] : maps) ignore(file, "the game has no " + mapArchiveName(e) + "; its maps are not packed.", true);
                continue;
            }
            const int32_t count = mapCountOf(archives_.at(mapArchiveName(e)));
            int32_t next = count;
            for (const auto& [map, file] : maps) {
                if (map < count) continue;
                if (keep->second < count || map != next || map >= kMaxMapCount) {
                    ignore(file, keep->second < count ? "the episode loses its last maps; a new map is not added at the same time."
                                                      : "beyond the maps of " + mapArchiveName(e) +
                                                            "; a new map is numbered right after the last, as " + modMapName(e, next) + ".",
                           true);
                    continue;
                }
                Item& item = newItem(Item::Kind::Map, 0, file, {}, true);
                item.index = map;
                item.episode = e;
                ++next;
            }
            if (next != keep->second) edits_.mapCounts[e] = next;
        }
        if (kept.size() != 0)
            for (const auto& [e, keep] : kept)
                if (keep != mapCountOf(archives_.at(mapArchiveName(e))) && edits_.mapCounts.count(e) == 0) edits_.mapCounts[e] = keep;
        for (const auto& [file, m] : named(kMapsFolder, kMapSavedOtherwise))
            ignore(file, "pack reads a map from its .tmx file only; save it in Tiled as " + modMapName(numberOf(m, 1), numberOf(m, 2)) + ".", true);
        for (int32_t e = 1; e <= 3; ++e)
            for (int plane = 0; plane < 2; ++plane)
                for (const std::string& file : {inFolder(kMapsFolder, modTilesetName(e, plane)), inFolder(kMapsFolder, modTileSheetName(e, plane))})
                    if (present(file)) ignore(file, "a tileset shows the symbols in Tiled; pack takes nothing from it.", false);
    }

    void addSounds() {
        entries_ = readSoundLayout(archives_.at(kSoundFile));
        for (const ManifestSound& m : source_.manifest.sounds) {
            const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SoundEntrySpan& e) { return e.entry == m.entry; });
            if (it == entries_.end() || !it->whole)
                failAt(m.line, "sound entry " + std::to_string(m.entry) + " is not an entry of SND.DAT that unpack writes.");
            Item& item = newItem(Item::Kind::Sound, m.line, inFolder(kSoundsFolder, modSoundName(m.entry, it->kind)), m.content, false);
            item.span = *it;
            const std::string wav = inFolder(kSoundsFolder, modVoiceWavName(m.entry));
            if (it->kind == SoundKind::Voice && present(wav)) {
                item.wavePath = wav;
                claim(wav);
            }
        }
        for (const auto& [file, m] : named(kSoundsFolder, kSoundPattern)) {
            if (!present(file)) continue;  // claimed by an entry above
            const int32_t entry = numberOf(m, 2);
            const std::optional<SoundKind> kind = soundKindOfName(m[1], m[3]);
            const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SoundEntrySpan& e) { return e.entry == entry; });
            const std::string wav = inFolder(kSoundsFolder, modVoiceWavName(entry));
            if (it != entries_.end())
                ignore(file, it->whole ? soundText(entry) + " is unpacked as " + modSoundName(entry, it->kind) + "; edit that file."
                                       : soundText(entry) + " was not unpacked (it is damaged); it stays as the game has it.",
                       true);
            else if (entry >= kSoundEntryCount)
                ignore(file, "the sound archive has the entries 0 to " + std::to_string(kSoundEntryCount - 1) + ".", true);
            else if (!kind || *kind == SoundKind::None)
                ignore(file, "an empty entry is filled with a voice (Sound nnn.voc or .wav), a song (Song nnn.mid) or a bank (Bank nnn.ibk).", true);
            else if (m[3] == "voc" && present(wav))
                throw RuntimeError(ErrorKind::BadValue, full(wav) + ": the voice " + file + " is given too; keep one of the two.");
            else {
                Item& item = newItem(Item::Kind::Sound, 0, file, {}, true);
                item.span.entry = entry;
                item.span.kind = *kind;
                if (m[3] == "wav") item.wavePath = file;
            }
        }
    }

    // What is left in the folder changes nothing: a word for each.
    void noteOtherFiles() {
        const std::vector<std::string> left(files_.begin(), files_.end());
        for (const std::string& file : left) {
            const std::string folder = file.substr(0, file.find('/'));
            const bool itemFolder = folder == kImagesFolder || folder == kMapsFolder || folder == kSoundsFolder;
            ignore(file, folder == kOriginalFolder ? "not a game file the manifest keeps."
                         : itemFolder            ? "not the name of an item pack reads."
                                                 : "not part of an unpacked game.",
                   false);
        }
    }

    // The edits of the items looked at, by their numbers: a group with an edited, new or removed
    // image is given whole, its other images as the archive has them; maps; sound entries.
    void buildEdits() {
        edits_.maps.clear();
        edits_.groups.clear();
        edits_.sounds.clear();
        names_ = {};
        for (const Item& item : items_) {
            if (item.kind == Item::Kind::Map && item.edited) {
                MapCellTable cells{};
                std::copy(item.cells.begin(), item.cells.end(), cells.begin());
                edits_.maps[{item.episode, item.index}] = std::make_shared<const MapCellTable>(cells);
            }
            if (item.kind == Item::Kind::Sound && item.edited) {
                edits_.sounds[item.span.entry] = std::make_shared<const Bytes>(item.sound);
                names_.sounds[item.span.entry] = full(item.path);
            }
        }
        for (const GroupChange& change : changes_) {
            const bool lost = change.group != nullptr && change.keep < static_cast<int32_t>(change.group->images.size());
            const bool changed = lost || change.group == nullptr ||
                                 std::any_of(change.items.begin(), change.items.end(),
                                             [&](const auto& i) { return items_[i.second].edited; });
            if (!changed) continue;
            const std::string name = imageArchiveName(change.episode);
            const Bytes& archive = archives_.at(name);
            auto content = std::make_shared<GroupContent>();
            if (change.group != nullptr)
                content->codes = readDirectoryEntries(MemorySource(archive, name)).codes[static_cast<size_t>(change.number)];
            else if (!change.codesPath.empty())
                content->codes = readCodes(full(change.codesPath));
            for (const auto& [index, at] : change.items) {
                const Item& item = items_[at];
                if (item.added || item.group == nullptr) {
                    content->images.push_back({item.image, 0, 0});
                    continue;
                }
                const ImageEntry& span = item.group->images[static_cast<size_t>(index)];
                content->images.push_back({item.edited ? item.image : imageOfRecord(archive, span, name), span.extra1, span.extra2});
            }
            if (content->images.empty())
                throw RuntimeError(ErrorKind::BadValue, full(inFolder(kImagesFolder, modImageName(change.episode, change.number, 0))) +
                                                            " is gone with every image of " + groupText(change.episode, change.number) +
                                                            "; a group keeps at least one image.");
            const EpisodeItem key{change.episode, change.number};
            edits_.groups[key] = std::move(content);
            names_.groups[key] = full(change.items.empty() ? inFolder(kImagesFolder, modImageName(change.episode, change.number, 0))
                                                           : items_[change.items.begin()->second].path);
        }
    }

    std::string itemWhat(const Item& item) const {
        switch (item.kind) {
        case Item::Kind::Image:
            return imageText(item.episode, item.groupNumber, item.index) + (item.added ? ", new" : "") +
                   (item.newGroupCodes.empty() ? "" : ", of a new group, its codes " + item.newGroupCodes);
        case Item::Kind::Map: return mapText(item.episode, item.index) + (item.added ? ", new" : "");
        case Item::Kind::Sound:
            return soundText(item.span.entry) + (item.added ? ", filled" : "") +
                   (!item.wavePath.empty() ? ", from " + item.wavePath : "");
        }
        return {};
    }

    // On a worker: whether the item's file still holds what unpack wrote, and if not, the edit.
    void examine(Item& item) const {
        const std::string path = full(item.path);
        if (item.kind == Item::Kind::Sound && !item.wavePath.empty()) return examineWave(item);
        const Bytes bytes = readFileBytes(path, item.kind == Item::Kind::Image ? kImageFile
                                                : item.kind == Item::Kind::Map ? kMapFile
                                                                               : kSoundFileLimit);
        if (!item.added && hashBytes(bytes) == item.fingerprint) return;
        if (item.kind == Item::Kind::Image) {
            // The header tells the size before any pixel is decoded.
            const std::optional<PngSize> size = pngHeaderSize(bytes);
            if (size && (size->width > kMaxSide || size->height > kMaxSide))
                throw imageTooLarge(path, size->width, size->height);
            const std::string name = imageArchiveName(item.episode);
            std::optional<IndexedImage> before;
            if (!item.added) before = imageOfRecord(archives_.at(name), item.group->images[static_cast<size_t>(item.index)], name);
            ImportedImage mapped = mapPicture(decodePng(bytes, path, kMaxSide), path, palette_, options_.exact, before ? &*before : nullptr);
            for (std::string& w : mapped.warnings) item.warnings.push_back(std::move(w));
            item.image = std::move(mapped.image);
            item.edited = item.added || !sameImage(item.image, *before);
        } else if (item.kind == Item::Kind::Map) {
            TmxMap map = readTmxMapNoting(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path, item.episode);
            item.cells.assign(map.cells.begin(), map.cells.end());
            item.ignoredParts = std::move(map.ignored);
            item.edited = item.added || map.cells != mapCellsAt(archives_.at(mapArchiveName(item.episode)), item.index);
        } else {
            item.sound = checkedSound(bytes, item.span.kind, path, item.warnings);
            const Bytes& archive = archives_.at(kSoundFile);
            item.edited = item.added || item.sound.size() != static_cast<size_t>(item.span.length) ||
                          !std::equal(item.sound.begin(), item.sound.end(), archive.begin() + item.span.offset);
        }
    }

    // A wave file takes the voice's place; beside a .voc of the entry, only when that is unedited.
    void examineWave(Item& item) const {
        const std::string wavPath = full(item.wavePath);
        if (!item.added) {
            const std::string vocPath = full(item.path);
            std::error_code ec;
            if (fs::exists(toFsPath(vocPath), ec) && hashBytes(readFileBytes(vocPath, kSoundFileLimit)) != item.fingerprint)
                throw RuntimeError(ErrorKind::BadValue, wavPath + ": the voice " + item.path + " is edited too; keep one of the two.");
        }
        item.sound = voiceOfWaveFile(readFileBytes(wavPath, kWaveFile), wavPath, options_.resample, item.warnings);
        item.edited = true;
    }

    // The links in the folder that lead out of it, one warning each, by path: pack reads the files
    // they lead to, so a shared folder cannot pull in a file from elsewhere without a word.
    std::vector<std::string> linksLeadingOut() const {
        std::error_code ec;
        const fs::path root = fs::weakly_canonical(toFsPath(source_.dir), ec);
        std::vector<std::string> warnings;
        for (fs::recursive_directory_iterator it(toFsPath(source_.dir), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code linkError;
            if (!it->is_symlink(linkError)) continue;
            const fs::path target = fs::weakly_canonical(it->path(), linkError);
            const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
            if (rootEnd == root.end()) continue;
            warnings.push_back(it->path().string() + ": a link to " + target.string() +
                               ", outside the folder; pack reads the file it leads to.");
        }
        std::sort(warnings.begin(), warnings.end());
        return warnings;
    }

    const PackSource& source_;
    const PackOptions options_;
    std::map<std::string, Bytes> archives_;  // the kept archives, the edits placed once looked at
    std::map<int32_t, std::vector<GroupLayout>> layouts_;
    std::vector<SoundEntrySpan> entries_;
    PaletteRgb palette_{};
    std::set<std::string> files_;  // the folder's files no item has taken yet
    std::vector<GroupChange> changes_;
    std::vector<PackStatusLine> removed_;
    std::vector<std::pair<PackStatusLine, bool>> ignored_;  // and whether it is a warning
    GameEdits edits_;
    EditNames names_;
    PackStatus status_;
    // Each item is looked at once, by one worker; the run reads it only after its workers end.
    mutable std::vector<Item> items_;
};

}  // namespace

PackStatus packStatus(const std::string& dir, const PackOptions& options) {
    const PackSource source = readPackSource(dir);
    PackList list(source, options);
    const size_t total = list.itemCount();
    PackStatus stopped;
    stopped.cancelled = true;
    const auto goOn = [&](size_t done, const std::string& name) {
        return !(options.cancel != nullptr && options.cancel->load()) && (!options.progress || options.progress({done, total, name}));
    };
    if (!goOn(0, {})) return stopped;
    for (size_t i = 0; i < total; ++i) {
        list.examineItem(i);
        if (!goOn(i + 1, list.name(i))) return stopped;
    }
    list.finish();
    return list.status();
}

PackResult packGame(const std::string& dir, const std::string& out, const PackOptions& options) {
    const PackSource source = readPackSource(dir);
    requireNewGameFolder(source, out);
    StagingFolder staging(out);
    PackList list(source, options);
    PackResult result;
    static_cast<ExportAllResult&>(result) = writeIntoTarget(list, staging, {options.progress, options.threads, options.cancel, {}});
    if (result.cancelled) return result;
    result.status = list.status();
    result.warnings = result.status.warnings;
    return result;
}

}  // namespace gf
