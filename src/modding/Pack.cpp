// The pack sequence: the manifest, the kept game files, every item's file looked at on the export
// engine's workers, the edits placed by their numbers, and the new game folder written by the same
// engine into a staging folder that takes the target's place.
#include "modding/Pack.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "base/FileBytes.h"
#include "base/FileSource.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"
#include "edit/ArchiveEdits.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"
#include "modding/ModLayout.h"
#include "modding/ItemImport.h"
#include "modding/ModManifest.h"
#include "modding/PaletteMapping.h"
#include "modding/TmxReader.h"
#include "modding/WavToVoice.h"
#include "picture/PngReader.h"

namespace gf {

namespace {

// The files a game folder needs; the manifest of a folder unpack wrote keeps them all.
const std::string kNeededFiles[] = {kPaletteFile, kInterfaceFile, kSoundFile, imageArchiveName(1), mapArchiveName(1)};
// The archives items are cut from, read whole before the items are looked at.
const std::vector<std::string>& kArchiveNames = gameFileNames();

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

bool sameImage(const IndexedImage& a, const IndexedImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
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

void requireNewGameFolder(const PackSource& source, const std::string& out) {
    if (sameFolder(out, source.manifest.gameFolder))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the game folder the mod was unpacked from; "
                                                          "pack writes a new game folder, never the game's own.");
    if (sameFolder(out, source.dir))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the unpacked folder itself; name a new folder.");
    for (const std::string& name : kNeededFiles)
        if (std::none_of(source.manifest.originals.begin(), source.manifest.originals.end(),
                         [&](const ManifestOriginal& o) { return o.name == name; }))
            throw RuntimeError(ErrorKind::BadValue, source.manifestPath + ": the manifest keeps no " + name + ".");
}

// One file of the folder to look at, and what came of it.
struct Item {
    enum class Kind { Image, Map, Sound } kind;
    size_t line;       // of the manifest
    std::string path;  // relative to the folder
    ContentHash fingerprint;
    const GroupLayout* group = nullptr;  // images: their group
    int32_t index = 0;                   // images: in the group; maps: the map
    int32_t episode = 0;
    SoundEntrySpan span = {};            // sounds
    // What came of looking at it.
    bool edited = false;
    std::string warning = {};
    IndexedImage image = {};
    std::vector<uint16_t> cells = {};  // a MapCellTable's cells
    Bytes sound = {};
};

// Every item file of the folder looked at (a stretch that leaves no files), then every kept file
// of the game written into the new folder: the archives with the edits placed, the others as kept.
class PackList final : public ExportList {
public:
    PackList(const PackSource& source, bool exact) : source_(source), exact_(exact) {
        readArchives();
        palette_ = gamePaletteRgb(archives_.at(kPaletteFile));
        addImages();
        addMaps();
        addSounds();
    }

    size_t size() const override { return items_.size() + source_.manifest.originals.size(); }
    std::string name(size_t i) const override {
        return i < items_.size() ? items_[i].path : source_.manifest.originals[i - items_.size()].name;
    }
    bool makesFile(size_t i) const override { return i >= items_.size(); }
    // The new archives are built once every item has been looked at.
    size_t prepare(size_t begin) override {
        if (begin < items_.size()) return items_.size();
        placeEdits();
        return size();
    }
    void produce(size_t i, ByteSink& sink) const override {
        if (i < items_.size()) return examine(items_[i]);
        const ManifestOriginal& kept = source_.manifest.originals[i - items_.size()];
        const auto archive = archives_.find(kept.name);
        if (archive != archives_.end()) return sink.write(archive->second);
        copyKept(kept, sink);
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const Item& item : items_)
            if (!item.warning.empty()) out.push_back(item.warning);
        return out;
    }

private:
    [[noreturn]] void failAt(size_t line, const std::string& what) const {
        throw RuntimeError(ErrorKind::BadValue, source_.manifestPath + ", line " + std::to_string(line) + ": " + what);
    }

    std::string keptPath(const ManifestOriginal& kept) const {
        return joinPath(source_.dir, inFolder(kOriginalFolder, kept.name));
    }
    [[noreturn]] void keptChanged(const ManifestOriginal& kept) const {
        throw RuntimeError(ErrorKind::BadValue, keptPath(kept) + ": the game's file has changed since it was unpacked; "
                                                                 "unpack the game again.");
    }

    // A kept archive as unpack found it, or the error that it changed. A file of another size has
    // changed: it is not read to learn so.
    Bytes readKept(const ManifestOriginal& kept) const {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(toFsPath(keptPath(kept)), ec);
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

    // Each image line names an image of a readable listed group, and a group listed at all is
    // listed whole: its records are rebuilt from the items by their numbers.
    void addImages() {
        struct Listed {
            const GroupLayout* group;
            std::vector<size_t> lines;
        };
        std::map<std::pair<int32_t, int32_t>, Listed> listed;  // by (episode, group)
        for (const ManifestImage& m : source_.manifest.images) {
            const std::vector<GroupLayout>& groups = layouts_.at(m.episode);
            const auto g = std::find_if(groups.begin(), groups.end(), [&](const GroupLayout& x) { return x.number == m.group; });
            if (g == groups.end() || !g->readable || static_cast<size_t>(m.image) >= g->images.size())
                failAt(m.line, "image " + std::to_string(m.image) + " of group " + std::to_string(m.group) +
                                   " is not an image of " + imageArchiveName(m.episode) + ".");
            Listed& of = listed.insert({{m.episode, m.group}, Listed{&*g, {}}}).first->second;
            of.lines.push_back(m.line);
            Item item{Item::Kind::Image, m.line, inFolder(kImagesFolder, modImageName(m.episode, m.group, m.image)),
                      m.content};
            item.group = &*g;
            item.index = m.image;
            item.episode = m.episode;
            items_.push_back(std::move(item));
        }
        for (const auto& [key, of] : listed)
            if (of.lines.size() != of.group->images.size())
                failAt(*std::min_element(of.lines.begin(), of.lines.end()),
                       "group " + std::to_string(of.group->number) + " of " + imageArchiveName(key.first) + " has " +
                           std::to_string(of.group->images.size()) + " images, the manifest lists " +
                           std::to_string(of.lines.size()) + " of them.");
    }

    void addMaps() {
        for (const ManifestMap& m : source_.manifest.maps) {
            if (m.map >= mapCountOf(archives_.at(mapArchiveName(m.episode))))
                failAt(m.line, "map " + std::to_string(m.map) + " is not a map of " + mapArchiveName(m.episode) + ".");
            Item item{Item::Kind::Map, m.line, inFolder(kMapsFolder, modMapName(m.episode, m.map)), m.content};
            item.index = m.map;
            item.episode = m.episode;
            items_.push_back(std::move(item));
        }
    }

    void addSounds() {
        entries_ = readSoundLayout(archives_.at(kSoundFile));
        for (const ManifestSound& m : source_.manifest.sounds) {
            const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SoundEntrySpan& e) { return e.entry == m.entry; });
            if (it == entries_.end() || !it->whole)
                failAt(m.line, "sound entry " + std::to_string(m.entry) + " is not an entry of SND.DAT that unpack writes.");
            Item item{Item::Kind::Sound, m.line, inFolder(kSoundsFolder, modSoundName(m.entry, it->kind)), m.content};
            item.span = *it;
            items_.push_back(std::move(item));
        }
    }

    // On a worker: whether the item's file still holds what unpack wrote, and if not, the edit.
    void examine(Item& item) const {
        const std::string path = joinPath(source_.dir, item.path);
        if (item.kind == Item::Kind::Sound && examineWave(item, path)) return;
        const Bytes bytes = readFileBytes(path, item.kind == Item::Kind::Image ? kImageFile
                                                : item.kind == Item::Kind::Map ? kMapFile
                                                                               : kSoundFileLimit);
        if (hashBytes(bytes) == item.fingerprint) return;
        if (item.kind == Item::Kind::Image) {
            // The header tells the size before any pixel is decoded.
            const std::optional<PngSize> size = pngHeaderSize(bytes);
            if (size && (size->width > kMaxSide || size->height > kMaxSide))
                throw imageTooLarge(path, size->width, size->height);
            const MappedImage mapped = mapToGamePalette(decodePng(bytes, path, kMaxSide), palette_);
            if (mapped.inexactPixels > 0) {
                const std::string text = path + ": " + std::to_string(mapped.inexactPixels) +
                                         " pixels have colours the game's palette lacks";
                if (exact_) throw RuntimeError(ErrorKind::BadValue, text + " (--exact allows none).");
                item.warning = text + "; they were given the nearest.";
            }
            item.image = mapped.image;
            const std::string name = imageArchiveName(item.episode);
            item.edited = !sameImage(item.image, imageOfRecord(archives_.at(name),
                                                               item.group->images[static_cast<size_t>(item.index)], name));
        } else if (item.kind == Item::Kind::Map) {
            const MapCellTable cells = readTmxMap(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
            item.cells.assign(cells.begin(), cells.end());
            item.edited = cells != mapCellsAt(archives_.at(mapArchiveName(item.episode)), item.index);
        } else {
            requireSoundKind(bytes, item.span.kind, path);
            item.sound = bytes;
            const Bytes& archive = archives_.at(kSoundFile);
            item.edited = bytes.size() != static_cast<size_t>(item.span.length) ||
                          !std::equal(bytes.begin(), bytes.end(), archive.begin() + item.span.offset);
        }
    }

    // A wave file of a voice's name takes the voice's place.
    bool examineWave(Item& item, const std::string& path) const {
        const std::string wavPath = joinPath(source_.dir, inFolder(kSoundsFolder, modVoiceWavName(item.span.entry)));
        // Whatever stands at that name is looked at, so a folder or a pipe there is an error, not
        // a wave file quietly passed over.
        std::error_code ec;
        if (item.span.kind != SoundKind::Voice || !std::filesystem::exists(toFsPath(wavPath), ec)) return false;
        if (hashBytes(readFileBytes(path, kSoundFileLimit)) != item.fingerprint)
            throw RuntimeError(ErrorKind::BadValue, wavPath + ": the voice " + item.path + " is edited too; keep one of the two.");
        const ConvertedVoice voice = convertWavToVoice(readFileBytes(wavPath, kWaveFile), wavPath);
        if (voice.voiceRate != voice.wavRate)
            item.warning = wavPath + ": " + std::to_string(voice.wavRate) + " Hz is stored as " +
                           std::to_string(voice.voiceRate) + " Hz, the nearest rate a voice holds.";
        item.sound = voice.voice;
        requireSoundKind(item.sound, item.span.kind, wavPath);
        item.edited = true;
        return true;
    }

    // The edits into the archives, by their numbers: a group listed with an edited image is given
    // whole, its other images as the archive has them; maps; sound entries.
    void placeEdits() {
        GameEdits edits;
        EditNames names;
        std::map<EpisodeItem, std::map<int32_t, const Item*>> groups;  // (episode, group) -> images
        for (const Item& item : items_) {
            if (item.kind == Item::Kind::Image) groups[{item.episode, item.group->number}][item.index] = &item;
            if (item.kind == Item::Kind::Map && item.edited) {
                MapCellTable cells{};
                std::copy(item.cells.begin(), item.cells.end(), cells.begin());
                edits.maps[{item.episode, item.index}] = std::make_shared<const MapCellTable>(cells);
            }
            if (item.kind == Item::Kind::Sound && item.edited) {
                edits.sounds[item.span.entry] = std::make_shared<const Bytes>(item.sound);
                names.sounds[item.span.entry] = item.path;
            }
        }
        for (const auto& [key, images] : groups) {
            if (std::none_of(images.begin(), images.end(), [](const auto& i) { return i.second->edited; })) continue;
            const std::string name = imageArchiveName(key.first);
            const Bytes& archive = archives_.at(name);
            auto content = std::make_shared<GroupContent>();
            content->codes = readDirectoryEntries(MemorySource(archive, name)).codes[static_cast<size_t>(key.second)];
            for (const auto& [index, item] : images) {
                const ImageEntry& span = item->group->images[static_cast<size_t>(index)];
                content->images.push_back({item->edited ? item->image : imageOfRecord(archive, span, name), span.extra1, span.extra2});
            }
            edits.groups[key] = std::move(content);
            names.groups[key] = images.begin()->second->path;
        }
        gf::placeEdits(archives_, edits, names);
    }

    const PackSource& source_;
    const bool exact_;
    std::map<std::string, Bytes> archives_;  // the kept archives, the edits placed once looked at
    std::map<int32_t, std::vector<GroupLayout>> layouts_;
    std::vector<SoundEntrySpan> entries_;
    PaletteRgb palette_{};
    // Each item is looked at once, by one worker; the run reads it only after its workers end.
    mutable std::vector<Item> items_;
};

// The links in the folder that lead out of it, one warning each, by path: pack reads the files they
// lead to, so a shared folder cannot pull in a file from elsewhere without a word.
std::vector<std::string> linksLeadingOut(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(toFsPath(dir), ec);
    std::vector<std::string> warnings;
    for (fs::recursive_directory_iterator it(toFsPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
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

}  // namespace

ModRunResult packGame(const std::string& dir, const std::string& out, const PackOptions& options) {
    const PackSource source = readPackSource(dir);
    requireNewGameFolder(source, out);
    StagingFolder staging(out);
    PackList list(source, options.exact);
    ModRunResult result;
    static_cast<ExportAllResult&>(result) = writeIntoTarget(list, staging, {options.progress, options.threads, options.cancel, {}});
    result.warnings = linksLeadingOut(dir);
    for (std::string& warning : list.warnings()) result.warnings.push_back(std::move(warning));
    return result;
}

}  // namespace gf
