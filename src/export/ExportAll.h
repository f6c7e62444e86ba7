// Export All of a panel into one folder: the images built and written on every core, progress
// reports after each file, and a way to stop between files.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "export/Export.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"

namespace gf {

// Where a run stands, told after each file written.
struct ExportProgress {
    size_t done = 0;       // files written so far
    size_t total = 0;      // files the run writes when nothing stops it
    std::string fileName;  // the name of the file just written; empty in the first report (done 0)
};

// Receives the reports on the thread that runs the export; returns false to stop the run. The
// files being written at that moment are finished, so no file is ever left half-written.
using ExportProgressReport = std::function<bool(const ExportProgress&)>;

struct ExportAllOptions {
    ImageFormat format = ImageFormat::Bmp;  // images only
    ExportProgressReport progress;          // none: no reports, no stopping
    unsigned threads = 0;                   // images only; 0: one per core of the machine
};

struct ExportAllResult {
    size_t written = 0;  // files written
    size_t total = 0;    // files the run would have written
    bool cancelled = false;
};

// The title of Export All's progress window.
inline constexpr const char* kExportAllProgressTitle = "Export All";

// What the status bar says after a run: "6 files written to FOLDER", or "Export All cancelled: 2 of
// 6 files written to FOLDER".
std::string exportAllStatusText(const ExportAllResult& result, const std::string& folder);

// Writes every image of every listed group (Offset > 0, not Duplicate) of the episode into
// folder, named pictureFileName(..., format). The archive is opened once and read a group at a
// time; the files are built and written by several threads, each file replacing any old one only
// as a whole. On an error the run stops and raises the error of the first failing item in list
// order; the files of the items before it are all written, and files of some later items, written
// meanwhile by other threads, may remain as well.
ExportAllResult exportAllImages(const Game& game, const Episode& episode, const std::string& folder,
                                const ExportAllOptions& options);

// Writes every present sound entry of a recognised kind into folder in increasing entry order (see
// Export.h); one thread, the format option unused. Stops at the first failing entry.
ExportAllResult exportAllSounds(const Game& game, const std::string& folder, const ExportAllOptions& options);

}  // namespace gf
