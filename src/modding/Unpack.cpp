// The unpack sequence: every file of the game folder kept (copied a piece at a time), every item
// made into its own file by the export engine in a staging folder, the manifest last, the folder
// moved into place.
#include "modding/Unpack.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "base/FileSource.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/ReaderReach.h"
#include "gamedata/SoundArchive.h"
#include "mapview/SymbolFiles.h"
#include "modding/GameFolderFiles.h"
#include "modding/ModLayout.h"
#include "modding/ModManifest.h"
#include "modding/PaletteMapping.h"
#include "modding/TmxWriter.h"
#include "picture/PngFile.h"

namespace gf {

namespace {

namespace fs = std::filesystem;

std::string inFolder(const char* folder, const std::string& name) { return std::string(folder) + "/" + name; }

// The warning of an item that is damaged: its bytes stay in the archive as the game has them.
std::string notUnpacked(const ItemVerdict& verdict) { return verdictText(verdict) + " Not unpacked: it stays as it is."; }

void requireFolders(const std::string& gameFolder, const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(toFsPath(gameFolder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, gameFolder + ": path not found (no such folder).");
    if (sameFolder(gameFolder, dir))
        throw RuntimeError(ErrorKind::NoPermission, dir + ": this is the game folder itself; unpack into a new folder.");
}


// The files of an unpacked folder in list order: the kept files, the sounds, per episode the
// tilesets, maps and images, and the manifest last, on its own once every fingerprint is known.
class UnpackList final : public ExportList {
public:
    UnpackList(const GameFolder& session, const UnpackOptions& options) {
        for (int32_t e = 1; e <= 3; ++e)
            if (episodeAvailable(session, e)) episodes_.push_back(e);
        // The game's files, each opened once: of each only the bytes its readers reach are held in
        // memory, for the items cut from them (of SND.DAT none: its entries are read by its
        // directory). Every kept file is copied a piece at a time.
        std::vector<std::string> read = {kPaletteFile, kInterfaceFile, kSoundFile};
        for (int32_t e : episodes_) read.insert(read.end(), {imageArchiveName(e), mapArchiveName(e)});
        for (const std::string& name : read) {
            const std::string path = gamePath(session, name);
            const FileSource& source = *(sources_[name] = std::make_unique<FileSource>(path, openInputFile(path)));
            archives_[name] = source.readExact(0, static_cast<size_t>(readerReach(name, source)), name);
        }
        palette_ = gamePaletteRgb(archives_.at(kPaletteFile));
        addGameFolderFiles(gameFolderFiles(session));
        addSounds();
        for (int32_t e : episodes_) addEpisode(e, options.symbolFile ? options.symbolFile(e) : std::string());
    }
    UnpackList(const UnpackList&) = delete;
    UnpackList& operator=(const UnpackList&) = delete;

    size_t size() const override { return jobs_.size() + 1; }
    std::string name(size_t i) const override { return i < jobs_.size() ? jobs_[i].path : kManifestName; }
    size_t prepare(size_t begin) override {
        if (begin < jobs_.size()) return jobs_.size();
        manifestText_ = writeManifest(manifest_);
        return size();
    }
    void produce(size_t i, ByteSink& sink) const override {
        if (i == jobs_.size()) {
            sink.write(reinterpret_cast<const uint8_t*>(manifestText_.data()), manifestText_.size());
            return;
        }
        const Job& job = jobs_[i];
        // Each item is made once, by one worker, and its line read only after the run's workers end.
        ContentHash* fingerprint = fingerprintOf(job);
        if (job.open != nullptr || !job.copiedPath.empty()) {
            *fingerprint = job.open != nullptr ? copyPiecewise(*job.open, sink) : copyPiecewise(FileSource(job.copiedPath, openInputFile(job.copiedPath)), sink);
            return;
        }
        const Bytes bytes = job.make();
        if (fingerprint != nullptr) *fingerprint = hashBytes(bytes);
        sink.write(bytes);
    }

    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    // The manifest's line of a job, which keeps its fingerprint.
    enum class Line { None, Original, Sound, Map, Image };
    struct Job {
        std::string path;  // relative to the folder
        std::function<Bytes()> make;
        // A kept file, copied as it is in place of make: from the game's file open already, else
        // from its path.
        const ByteSource* open = nullptr;
        std::string copiedPath = {};
        Line line = Line::None;
        size_t index = 0;  // in the manifest's list of that kind
    };

    ContentHash* fingerprintOf(const Job& job) const {
        switch (job.line) {
            case Line::Original: return &manifest_.originals[job.index].content;
            case Line::Sound: return &manifest_.sounds[job.index].content;
            case Line::Map: return &manifest_.maps[job.index].content;
            case Line::Image: return &manifest_.images[job.index].content;
            case Line::None: break;
        }
        return nullptr;
    }

    void addGameFolderFiles(const std::vector<GameFolderFile>& files) {
        manifest_.originals.resize(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            const GameFolderFile& file = files[i];
            manifest_.originals[i].name = file.name;
            const auto open = sources_.find(file.name);
            jobs_.push_back({inFolder(kOriginalFolder, file.name), {}, open != sources_.end() ? open->second.get() : nullptr,
                             file.path, Line::Original, i});
        }
    }

    // Every present entry whose bytes lie in the archive, under the name of its kind.
    void addSounds() {
        const ByteSource& sounds = *sources_.at(kSoundFile);
        std::vector<SoundEntrySpan> entries;
        for (const SoundEntrySpan& e : readSoundLayout(sounds)) {
            if (e.whole) {
                entries.push_back(e);
                continue;
            }
            warnings_.push_back(notUnpacked(e.verdict));
        }
        manifest_.sounds.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const SoundEntrySpan e = entries[i];
            manifest_.sounds[i].entry = e.entry;
            jobs_.push_back({inFolder(kSoundsFolder, modSoundName(e.entry, e.kind)),
                             [&sounds, e] { return sounds.readExact(e.offset, static_cast<size_t>(e.length), "a sound entry"); },
                             nullptr, {}, Line::Sound, i});
        }
    }

    // The episode's two tilesets drawn with its symbols, its maps, the images of its readable groups.
    void addEpisode(int32_t e, const std::string& symbolPath) {
        // No file: every code its default look.
        symbolSets_.push_back(std::make_unique<SymbolSet>(readSymbolFile(symbolPath)));
        const SymbolSet& symbols = *symbolSets_.back();
        for (int plane = 0; plane < 2; ++plane) {
            const std::string sheet = modTileSheetName(e, plane);
            jobs_.push_back({inFolder(kMapsFolder, modTilesetName(e, plane)), [&symbols, plane, e, sheet] {
                                 const std::string text = buildTileset(
                                     symbols, plane, "Episode " + std::to_string(e) + " plane " + std::to_string(plane), sheet);
                                 return Bytes(text.begin(), text.end());
                             }});
            jobs_.push_back({inFolder(kMapsFolder, sheet), [&symbols, plane] { return buildTileSheet(symbols, plane); }});
        }
        const Bytes& maps = archives_.at(mapArchiveName(e));
        const ItemVerdict mapList = scanMapArchive(*sources_.at(mapArchiveName(e))).verdict;
        if (!mapList.readable()) warnings_.push_back(notUnpacked(mapList));
        const size_t firstMap = manifest_.maps.size();
        for (int m = 0; m < mapCountOf(maps); ++m) manifest_.maps.push_back({e, m, {}});
        for (int m = 0; m < mapCountOf(maps); ++m)
            jobs_.push_back({inFolder(kMapsFolder, modMapName(e, m)), [&maps, m, e] {
                                 const std::string text =
                                     buildTmxMap(mapCellsAt(maps, m), modTilesetName(e, 0), modTilesetName(e, 1));
                                 return Bytes(text.begin(), text.end());
                             },
                             nullptr, {}, Line::Map, firstMap + static_cast<size_t>(m)});
        const std::string name = imageArchiveName(e);
        const Bytes& images = archives_.at(name);
        const size_t firstImage = manifest_.images.size();
        std::vector<ImageEntry> spans;
        for (const GroupLayout& g : readGroupLayout(images, sources_.at(name)->name())) {
            if (!g.readable) {
                warnings_.push_back(notUnpacked(g.verdict));
                continue;
            }
            for (size_t j = 0; j < g.images.size(); ++j) {
                manifest_.images.push_back({e, g.number, static_cast<int32_t>(j), {}});
                spans.push_back(g.images[j]);
            }
        }
        for (size_t k = 0; k < spans.size(); ++k) {
            const ManifestImage& m = manifest_.images[firstImage + k];
            jobs_.push_back({inFolder(kImagesFolder, modImageName(e, m.group, m.image)),
                             [this, &images, span = spans[k], name] {
                                 const IndexedImage image = imageOfRecord(images, span, name);
                                 return encodeIndexedPng(image.width, image.height, image.pixels.data(), palette_);
                             },
                             nullptr, {}, Line::Image, firstImage + k});
        }
    }

    std::vector<int32_t> episodes_;
    std::map<std::string, std::unique_ptr<FileSource>> sources_;  // the game's files, open
    std::map<std::string, Bytes> archives_;  // of each, the bytes its readers reach
    PaletteRgb palette_{};
    std::vector<std::unique_ptr<SymbolSet>> symbolSets_;
    mutable ModManifest manifest_;  // the workers fill in the fingerprints, each its own
    std::vector<Job> jobs_;
    std::string manifestText_;
    std::vector<std::string> warnings_;
};

}  // namespace

ModRunResult unpackGame(const std::string& gameFolder, const std::string& dir, const UnpackOptions& options) {
    requireFolders(gameFolder, dir);
    StagingFolder staging(dir);
    UnpackList list(GameFolder(gameFolder), options);
    for (const char* folder : {kOriginalFolder, kImagesFolder, kMapsFolder, kSoundsFolder}) staging.makeFolder(folder);
    ModRunResult result;
    static_cast<ExportAllResult&>(result) =
        writeIntoTarget(list, staging, {options.progress, options.threads, options.cancel, {}}, kManifestName);
    result.warnings = list.warnings();
    return result;
}

}  // namespace gf
