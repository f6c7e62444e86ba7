// Export All of a panel into one folder: the lists of files of the images, the sound entries and
// their wave files, each run through the one export engine.
#pragma once

#include <string>

#include "export/Export.h"
#include "export/ExportEngine.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "mapview/MapView.h"
#include "mapview/SymbolSet.h"

namespace gf {

// How Export All writes the sound entries: as stored in the archive, or voices and songs as the
// sound they make.
enum class SoundFileForm { Stored, Wave };

// Told of each song whose wave file was written cut at kMaxSongSeconds: its entry number.
using SongCutNotice = std::function<void(int32_t entry)>;

// Every run below writes new names into the game's own folder if asked to, but never over one of
// its files: such a name stops the run before anything is written (GameFileGuard).
struct ExportAllOptions {
    ImageFormat format = ImageFormat::Bmp;     // images only
    SoundFileForm sounds = SoundFileForm::Stored;  // sounds only
    ExportProgressReport progress;             // none: no reports, no stopping
    unsigned threads = 0;                      // 0: one per core of the machine
    const std::atomic<bool>* cancel = nullptr; // see ExportRunOptions
    SongCutNotice onSongCut;                   // sounds as wave files only; in entry order, on the run's thread
};

// The title of Export All's progress window.
inline constexpr const char* kExportAllProgressTitle = "Export All";
// The title of the progress window of File > Export of a wave file.
inline constexpr const char* kExportProgressTitle = "Export";

// What the status bar says after a run: "6 files written to FOLDER", or "Export All cancelled: 2 of
// 6 files written to FOLDER"; after a run that left entries out, leftOutText follows ("6 files
// written to FOLDER; 1 entry could not be rendered ...").
std::string exportAllStatusText(const ExportAllResult& result, const std::string& folder);

// The entries a run left out, by name: "2 entries could not be rendered and were not written:
// MIDI 2, VOC 7."
std::string leftOutText(const ExportAllResult& result);

// Writes every image of every listed group (Offset > 0, not Duplicate) of the episode into
// folder, named pictureFileName(..., format). The archive is opened once and read a group at a
// time, a stretch of groups of about 64 MB in memory at once. On an error the run stops and raises
// the error of the first failing item in list order; the files of the items before it are all
// written.
ExportAllResult exportAllImages(const Game& game, const Episode& episode, const std::string& folder,
                                const ExportAllOptions& options);

// Writes every present sound entry of a recognised kind into folder in increasing entry order (see
// Export.h); as stored, it stops at the first failing entry. As wave files (options.sounds),
// voices and songs are written as wavFileName says and the instrument bank unchanged, as it is
// what the songs were played with: the songs play with the bank chooseSongBank picks, the files
// take their names in entry order, and an entry that cannot be rendered (a damaged voice or song,
// a song whose bank cannot be read) is left out (ExportAllResult::leftOut) while the others are
// written; any other error stops the run, none after it written.
ExportAllResult exportAllSounds(const Game& game, const std::string& folder, const ExportAllOptions& options);

// Writes the image of every map of the episode's map list
// into folder, named mapFileName(..., format): drawn as view says (planes, zoom, grid) with the
// tiles (the episode's symbols, or the images look at one cell side with a zoom of 1), a PNG or a
// 24-bit bitmap. Stops at the first failing map. Workers share the tiles, which must not change.
ExportAllResult exportAllMaps(const Game& game, const Episode& episode, const TileSource& tiles, const MapView& view,
                              const std::string& folder, const ExportAllOptions& options);

}  // namespace gf
