// The unpack sequence: open the game's files and read what their readers reach, make every file on every core into a staging
// folder, write the manifest last and move the folder into place.
#include "modding/Unpack.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "base/FileSource.h"
#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/ReaderReach.h"
#include "gamedata/SoundArchive.h"
#include "mapview/SymbolFiles.h"
#include "modding/ModLayout.h"
#include "modding/ModManifest.h"
#include "modding/PaletteMapping.h"
#include "modding/StagingFolder.h"
#include "modding/TmxWriter.h"
#include "picture/PngFile.h"

namespace gf {

namespace {

struct Job {
    std::string path;  // relative to the folder
    std::function<Bytes()> make;
    const ByteSource* copied = nullptr;  // a file copied as it is, in place of make
    ContentHash* fingerprint = nullptr;  // where the manifest keeps it; null for none
};

// A copy of source, a piece at a time: a game file of any size costs the piece, not the file.
ContentHash copyInto(const StagingFolder& staging, const std::string& relative, const ByteSource& source) {
    ContentHasher hasher;
    staging.write(relative, [&](ByteSink& sink) {
        Bytes piece(static_cast<size_t>(std::min<uint64_t>(source.size(), uint64_t{1} << 20)));
        for (uint64_t at = 0; at < source.size();) {
            const auto n = static_cast<size_t>(std::min<uint64_t>(piece.size(), source.size() - at));
            source.readZeroFilled(static_cast<int64_t>(at), piece.data(), n);
            hasher.add(piece.data(), n);
            sink.write(piece.data(), n);
            at += n;
        }
    });
    return hasher.finish();
}

std::string inFolder(const char* folder, const std::string& name) { return std::string(folder) + "/" + name; }

// The warning of an item that is damaged: its bytes stay in the archive as the game has them.
std::string notUnpacked(const ItemVerdict& verdict) { return verdictText(verdict) + " Not unpacked: it stays as it is."; }

}  // namespace

ModRunResult unpackGame(const std::string& gameFolder, const std::string& dir, const UnpackOptions& options) {
    std::error_code ec;
    if (!std::filesystem::is_directory(toFsPath(gameFolder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, gameFolder + ": path not found (no such folder).");
    if (sameFolder(gameFolder, dir))
        throw RuntimeError(ErrorKind::NoPermission, dir + ": this is the game folder itself; unpack into a new folder.");
    StagingFolder staging(dir);

    const GameFolder session(gameFolder);
    ModRunResult result;
    auto manifest = std::make_unique<ModManifest>();
    // Kept whole, so pack can refuse the game folder as its target from any working folder.
    manifest->gameFolder = std::filesystem::absolute(toFsPath(gameFolder)).lexically_normal().string();

    // The game's files, each opened once: copied as they are, and of each only the bytes its
    // readers reach are held in memory, for the items cut from them (of SND.DAT none: its
    // entries are read by its directory).
    std::vector<int32_t> episodes;
    for (int32_t e = 1; e <= 3; ++e)
        if (episodeAvailable(session, e)) episodes.push_back(e);
    std::vector<std::string> names = {kPaletteFile, kInterfaceFile, kSoundFile};
    for (int32_t e : episodes) {
        names.push_back(imageArchiveName(e));
        names.push_back(mapArchiveName(e));
    }
    std::vector<std::unique_ptr<FileSource>> sources;
    std::vector<Bytes> files;
    for (const std::string& name : names) {
        sources.push_back(std::make_unique<FileSource>(gamePath(session, name)));
        files.push_back(sources.back()->readExact(0, static_cast<size_t>(readerReach(name, *sources.back())), name));
    }
    auto fileOf = [&](const std::string& name) -> const Bytes& {
        return files[static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
    };
    const PaletteRgb palette = gamePaletteRgb(fileOf(kPaletteFile));

    std::vector<Job> jobs;
    manifest->originals.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        manifest->originals[i].name = names[i];
        jobs.push_back({inFolder(kOriginalFolder, names[i]), {}, sources[i].get(), &manifest->originals[i].content});
    }

    // Sounds: every present entry whose bytes lie in the archive, under the name of its kind.
    const ByteSource& sounds = *sources[static_cast<size_t>(std::find(names.begin(), names.end(), kSoundFile) - names.begin())];
    std::vector<SoundEntrySpan> entries;
    for (const SoundEntrySpan& e : readSoundLayout(sounds)) {
        if (e.whole) {
            entries.push_back(e);
            continue;
        }
        result.warnings.push_back(notUnpacked(e.verdict));
    }
    manifest->sounds.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const SoundEntrySpan e = entries[i];
        manifest->sounds[i].entry = e.entry;
        jobs.push_back({inFolder(kSoundsFolder, modSoundName(e.entry, e.kind)),
                        [&sounds, e] { return sounds.readExact(e.offset, static_cast<size_t>(e.length), "a sound entry"); },
                        nullptr, &manifest->sounds[i].content});
    }

    // Per episode: the tilesets, the maps, the images.
    std::vector<std::unique_ptr<SymbolSet>> symbolSets;
    std::vector<std::vector<GroupLayout>> layouts;
    size_t mapCount = 0, imageCount = 0;
    for (int32_t e : episodes) {
        mapCount += static_cast<size_t>(mapCountOf(fileOf(mapArchiveName(e))));
        layouts.push_back(readGroupLayout(fileOf(imageArchiveName(e)), gamePath(session, imageArchiveName(e))));
        for (const GroupLayout& g : layouts.back()) imageCount += g.images.size();
    }
    manifest->maps.reserve(mapCount);
    manifest->images.reserve(imageCount);
    for (size_t k = 0; k < episodes.size(); ++k) {
        const int32_t e = episodes[k];
        symbolSets.push_back(std::make_unique<SymbolSet>());
        const SymbolSet& symbols = *symbolSets.back();
        const std::string symbolPath = options.symbolFile ? options.symbolFile(e) : std::string();
        if (symbolPath.empty())
            symbolSets.back()->load(symbolPath);  // no file: every code its default look
        else
            loadSymbolFile(*symbolSets.back(), symbolPath);
        for (int plane = 0; plane < 2; ++plane) {
            const std::string sheet = modTileSheetName(e, plane);
            jobs.push_back({inFolder(kMapsFolder, modTilesetName(e, plane)), [&symbols, plane, e, sheet] {
                                const std::string text =
                                    buildTileset(symbols, plane, "Episode " + std::to_string(e) + " plane " +
                                                                     std::to_string(plane), sheet);
                                return Bytes(text.begin(), text.end());
                            }});
            jobs.push_back({inFolder(kMapsFolder, sheet), [&symbols, plane] { return buildTileSheet(symbols, plane); }});
        }
        const Bytes& maps = fileOf(mapArchiveName(e));
        const ItemVerdict mapList = scanMapArchive(MemorySource(maps, gamePath(session, mapArchiveName(e)))).verdict;
        if (!mapList.readable()) result.warnings.push_back(notUnpacked(mapList));
        for (int m = 0; m < mapCountOf(maps); ++m) {
            manifest->maps.push_back({e, m, {}});
            jobs.push_back({inFolder(kMapsFolder, modMapName(e, m)), [&maps, m, e] {
                                const std::string text =
                                    buildTmxMap(mapCellsAt(maps, m), modTilesetName(e, 0), modTilesetName(e, 1));
                                return Bytes(text.begin(), text.end());
                            },
                            nullptr, &manifest->maps.back().content});
        }
        const Bytes& images = fileOf(imageArchiveName(e));
        for (const GroupLayout& g : layouts[k]) {
            if (!g.readable) {
                result.warnings.push_back(notUnpacked(g.verdict));
                continue;
            }
            for (size_t j = 0; j < g.images.size(); ++j) {
                const ImageEntry span = g.images[j];
                manifest->images.push_back({e, g.number, static_cast<int32_t>(j), {}});
                jobs.push_back({inFolder(kImagesFolder, modImageName(e, g.number, static_cast<int32_t>(j))),
                                [&images, span, &palette, e] {
                                    const IndexedImage image = imageOfRecord(images, span, imageArchiveName(e));
                                    return encodeIndexedPng(image.width, image.height, image.pixels.data(), palette);
                                },
                                nullptr, &manifest->images.back().content});
            }
        }
    }

    for (const char* folder : {kOriginalFolder, kImagesFolder, kMapsFolder, kSoundsFolder}) staging.makeFolder(folder);
    ModProgress progress{0, jobs.size() + 1, {}};
    if (options.progress && !options.progress(progress)) return {true, 0, result.warnings};
    const bool finished = runReporting(
        jobs.size(), options.threads,
        [&](size_t i) {
            const Job& job = jobs[i];
            if (job.copied != nullptr) {
                *job.fingerprint = copyInto(staging, job.path, *job.copied);
                return;
            }
            const Bytes bytes = job.make();
            if (job.fingerprint != nullptr) *job.fingerprint = hashBytes(bytes);
            staging.write(job.path, bytes);
        },
        [&](size_t done, size_t last) {
            if (!options.progress) return true;
            progress.done = done;
            progress.fileName = done > 0 ? jobs[last].path : std::string();
            return options.progress(progress);
        });
    if (!finished) return {true, progress.done, result.warnings};
    const std::string text = writeManifest(*manifest);
    staging.write(kManifestName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    staging.commit();
    result.files = jobs.size() + 1;
    return result;
}

}  // namespace gf
