// The pack sequence: the manifest, the kept game files, each item's file compared with its
// fingerprint, the edits checked and placed, and the new folder moved into place.
#include "modding/Pack.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "base/FileBytes.h"
#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"
#include "modding/ModLayout.h"
#include "modding/ModManifest.h"
#include "modding/PaletteMapping.h"
#include "modding/StagingFolder.h"
#include "modding/TmxReader.h"
#include "modding/WavToVoice.h"
#include "picture/PngReader.h"

namespace gf {

namespace {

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

// One file of the folder to look at, and what came of it.
struct Item {
    std::string path;  // relative to the folder
    ContentHash fingerprint;
    bool edited = false;
    std::string warning = {};
    // What an edited item holds, by kind.
    IndexedImage image = {};
    std::vector<uint16_t> cells = {};  // a MapCellTable's cells
    Bytes sound = {};
};

void requireSoundKind(const Bytes& data, SoundKind kind, const std::string& name) {
    if (kind == SoundKind::Voice) (void)decodeVoice(data, name);
    if (kind == SoundKind::Midi) (void)readMidiFile(data, name);
    if (kind == SoundKind::InstrumentBank) (void)readInstrumentBank(data, name);
    const SoundKind now = soundKindOf(data.data(), data.size());
    if (now != kind && kind != SoundKind::None)
        throw RuntimeError(ErrorKind::Unsupported, name + ": the file no longer begins with the signature of its kind, "
                                                          "so the game would not take it for what it was.");
    if (now != kind)
        throw RuntimeError(ErrorKind::Unsupported, name + ": an entry of no recognised kind cannot become a sound, song "
                                                          "or bank, and the file now begins with one's signature.");
}

}  // namespace

ModRunResult packGame(const std::string& dir, const std::string& out, const PackOptions& options) {
    const std::string manifestPath = joinPath(dir, kManifestName);
    const Bytes manifestBytes = readFileBytes(manifestPath, {kMaxManifestBytes, "a manifest"});
    const ModManifest manifest =
        readManifest(std::string(manifestBytes.begin(), manifestBytes.end()), manifestPath);
    if (sameFolder(out, manifest.gameFolder))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the game folder the mod was unpacked from; "
                                                          "pack writes a new game folder, never the game's own.");
    if (sameFolder(out, dir))
        throw RuntimeError(ErrorKind::NoPermission, out + ": this is the unpacked folder itself; name a new folder.");
    requireEmptyOrAbsentFolder(out);

    // The game's files as unpack kept them: each must be as it was.
    std::map<std::string, Bytes> files;
    std::vector<Bytes> originals(manifest.originals.size());
    runOnEveryCore(originals.size(), options.threads, [&](size_t i) {
        const ManifestOriginal& o = manifest.originals[i];
        const std::string path = joinPath(dir, inFolder(kOriginalFolder, o.name));
        // A file of another size has changed: it is not read to learn so.
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(toFsPath(path), ec);
        if (!ec && size != o.content.size)
            throw RuntimeError(ErrorKind::BadValue, path + ": the game's file has changed since it was unpacked; "
                                                           "unpack the game again.");
        originals[i] = readFileBytes(path);
        if (hashBytes(originals[i]) != o.content)
            throw RuntimeError(ErrorKind::BadValue, path + ": the game's file has changed since it was unpacked; "
                                                           "unpack the game again.");
    });
    for (size_t i = 0; i < originals.size(); ++i) files[manifest.originals[i].name] = std::move(originals[i]);
    for (const std::string& name : {std::string(kPaletteFile), std::string(kInterfaceFile), std::string(kSoundFile),
                                    imageArchiveName(1), mapArchiveName(1)})
        if (!files.count(name))
            throw RuntimeError(ErrorKind::BadValue, manifestPath + ": the manifest keeps no " + name + ".");
    const PaletteRgb palette = gamePaletteRgb(files[kPaletteFile]);

    // Every item's file, in manifest order: images, maps, sounds.
    std::vector<Item> items;
    items.reserve(manifest.images.size() + manifest.maps.size() + manifest.sounds.size());
    std::map<int32_t, std::vector<GroupLayout>> layouts;
    for (const ManifestImage& m : manifest.images) {
        if (!layouts.count(m.episode)) layouts[m.episode] = readGroupLayout(files[imageArchiveName(m.episode)], imageArchiveName(m.episode));
        items.push_back({inFolder(kImagesFolder, modImageName(m.episode, m.group, m.image)), m.content, false});
    }
    for (const ManifestMap& m : manifest.maps) items.push_back({inFolder(kMapsFolder, modMapName(m.episode, m.map)), m.content, false});
    const std::vector<SoundEntrySpan> entries = readSoundLayout(files[kSoundFile], kSoundFile);
    std::vector<SoundEntrySpan> soundSpans;
    for (const ManifestSound& m : manifest.sounds) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const SoundEntrySpan& e) { return e.entry == m.entry; });
        if (it == entries.end() || !it->whole)
            throw RuntimeError(ErrorKind::BadValue, manifestPath + ": sound entry " + std::to_string(m.entry) +
                                                        " is not an entry of SND.DAT that unpack writes.");
        soundSpans.push_back(*it);
        items.push_back({inFolder(kSoundsFolder, modSoundName(m.entry, it->kind)), m.content, false});
    }

    // The manifest's images must be exactly the images of readable listed groups.
    std::map<std::pair<int32_t, int32_t>, const GroupLayout*> groupOf;
    for (const auto& [episode, groups] : layouts)
        for (const GroupLayout& g : groups) groupOf[{episode, g.number}] = &g;
    for (const ManifestImage& m : manifest.images) {
        const auto it = groupOf.find({m.episode, m.group});
        if (it == groupOf.end() || !it->second->readable || static_cast<size_t>(m.image) >= it->second->images.size())
            throw RuntimeError(ErrorKind::BadValue, manifestPath + ": image " + std::to_string(m.image) + " of group " +
                                                        std::to_string(m.group) + " is not an image of " +
                                                        imageArchiveName(m.episode) + ".");
    }

    const size_t imageCount = manifest.images.size(), mapCount = manifest.maps.size();
    ModRunResult result;
    ModProgress progress{0, items.size() + 1, {}};
    if (options.progress && !options.progress(progress)) return {true, 0, {}};
    auto examine = [&](size_t i) {
        Item& item = items[i];
        const std::string path = joinPath(dir, item.path);
        if (i >= imageCount + mapCount) {
            const SoundEntrySpan& span = soundSpans[i - imageCount - mapCount];
            // A wave file of a voice's name takes the voice's place.
            const std::string wavPath = joinPath(dir, inFolder(kSoundsFolder, modVoiceWavName(span.entry)));
            if (span.kind == SoundKind::Voice && fileExists(wavPath)) {
                if (hashBytes(readFileBytes(path, kSoundFileLimit)) != item.fingerprint)
                    throw RuntimeError(ErrorKind::BadValue, wavPath + ": the voice " + item.path +
                                                                " is edited too; keep one of the two.");
                const ConvertedVoice voice = convertWavToVoice(readFileBytes(wavPath, kWaveFile), wavPath);
                if (voice.voiceRate != voice.wavRate)
                    item.warning = wavPath + ": " + std::to_string(voice.wavRate) + " Hz is stored as " +
                                   std::to_string(voice.voiceRate) + " Hz, the nearest rate a voice holds.";
                item.sound = voice.voice;
                requireSoundKind(item.sound, span.kind, wavPath);
                item.edited = true;
                return;
            }
        }
        const bool image = i < imageCount, map = !image && i < imageCount + mapCount;
        const Bytes bytes = readFileBytes(path, image ? kImageFile : map ? kMapFile : kSoundFileLimit);
        if (hashBytes(bytes) == item.fingerprint) return;
        if (image) {
            const ManifestImage& m = manifest.images[i];
            // The header tells the size before any pixel is decoded.
            const std::optional<PngSize> size = pngHeaderSize(bytes);
            if (size && (size->width > kMaxSide || size->height > kMaxSide))
                throw imageTooLarge(path, size->width, size->height);
            const MappedImage mapped = mapToGamePalette(decodePng(bytes, path, kMaxSide), palette);
            const GroupLayout& g = *groupOf.at({m.episode, m.group});
            if (mapped.inexactPixels > 0) {
                const std::string text = path + ": " + std::to_string(mapped.inexactPixels) +
                                         " pixels have colours the game's palette lacks";
                if (options.exact)
                    throw RuntimeError(ErrorKind::BadValue, text + " (--exact allows none).");
                item.warning = text + "; they were given the nearest.";
            }
            item.image = mapped.image;
            const std::string name = imageArchiveName(m.episode);
            item.edited =
                !sameImage(item.image, imageOfRecord(files.at(name), g.images[static_cast<size_t>(m.image)], name));
        } else if (map) {
            const ManifestMap& m = manifest.maps[i - imageCount];
            const MapCellTable cells = readTmxMap(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
            item.cells.assign(cells.begin(), cells.end());
            item.edited = cells != mapCellsAt(files.at(mapArchiveName(m.episode)), m.map);
        } else {
            const SoundEntrySpan& span = soundSpans[i - imageCount - mapCount];
            requireSoundKind(bytes, span.kind, path);
            item.sound = bytes;
            const Bytes& archive = files.at(kSoundFile);
            item.edited = !std::equal(bytes.begin(), bytes.end(), archive.begin() + span.offset,
                                      archive.begin() + span.offset + span.length) ||
                          bytes.size() != static_cast<size_t>(span.length);
        }
    };
    const bool finished = runReporting(items.size(), options.threads, examine, [&](size_t done, size_t last) {
        if (!options.progress) return true;
        progress.done = done;
        progress.fileName = done > 0 ? items[last].path : std::string();
        return options.progress(progress);
    });
    if (!finished) return {true, progress.done, {}};
    for (const Item& item : items)
        if (!item.warning.empty()) result.warnings.push_back(item.warning);

    // Edited images, a group at a time: the group's records rebuilt, its unchanged images as stored.
    std::map<int32_t, int64_t> imageFree;
    for (size_t i = 0; i < imageCount;) {
        const ManifestImage& first = manifest.images[i];
        size_t end = i;
        bool edited = false;
        while (end < imageCount && manifest.images[end].episode == first.episode &&
               manifest.images[end].group == first.group)
            edited = items[end++].edited || edited;
        if (edited) {
            const std::string name = imageArchiveName(first.episode);
            Bytes& archive = files[name];
            const GroupLayout& g = *groupOf[{first.episode, first.group}];
            if (end - i != g.images.size())
                throw RuntimeError(ErrorKind::BadValue, manifestPath + ": group " + std::to_string(g.number) + " of " +
                                                            name + " has " + std::to_string(g.images.size()) +
                                                            " images, the manifest " + std::to_string(end - i) + ".");
            std::vector<ImageRecordContent> records;
            for (size_t k = i; k < end; ++k) {
                const ImageEntry& span = g.images[static_cast<size_t>(manifest.images[k].image)];
                records.push_back({items[k].edited ? items[k].image : imageOfRecord(archive, span, name), span.extra1, span.extra2});
            }
            if (!imageFree.count(first.episode)) imageFree[first.episode] = imageArchiveFreeSpace(archive);
            placeGroup(archive, g, layouts[first.episode], buildImageRecords(records, items[i].path), imageFree[first.episode],
                       name);
        }
        i = end;
    }
    for (size_t k = 0; k < mapCount; ++k)
        if (items[imageCount + k].edited)
        {
            MapCellTable cells{};
            std::copy(items[imageCount + k].cells.begin(), items[imageCount + k].cells.end(), cells.begin());
            placeMap(files[mapArchiveName(manifest.maps[k].episode)], manifest.maps[k].map, cells);
        }
    int64_t soundFree = soundArchiveFreeSpace(files[kSoundFile]);
    for (size_t k = 0; k < soundSpans.size(); ++k) {
        const Item& item = items[imageCount + mapCount + k];
        if (item.edited) placeSoundEntry(files[kSoundFile], soundSpans[k], entries, item.sound, soundFree, item.path);
    }

    StagingFolder staging(out);
    // A new folder, not a replaced file: it takes its name only once every file is whole, so the
    // files are not flushed one by one.
    for (const auto& [name, bytes] : files) staging.write(name, bytes);
    staging.commit();
    result.files = files.size();
    return result;
}

}  // namespace gf
