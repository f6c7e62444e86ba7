// Pack: an unpacked folder, edited or not, back into a new game folder; and what a pack would do.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "modding/ModRun.h"

namespace gf {

struct PackOptions {
    // Every warning is an error: a colour the game's palette lacks, a transparent pixel, a part
    // of a map the game does not show, a file beyond the items, a wave file resampled.
    bool exact = false;
    // A wave file at a rate no voice holds is resampled to the nearest one when the two differ by
    // more than kResampleTolerance; false: stored at the nearest rate as it is (its pitch shifts).
    bool resample = true;
    ExportProgressReport progress;              // none: no reports, no stopping
    unsigned threads = 0;                       // 0: one per core
    const std::atomic<bool>* cancel = nullptr;  // set from any thread to stop the run
};

// A file of the folder and what pack makes of it ("map 3 of MAP.1"); file is relative to the
// folder, or a game file's name.
struct PackStatusLine {
    std::string file;
    std::string what;
};

// What a pack of the folder does, each list in the order of the folder's kinds (images, maps,
// sounds) and numbers.
struct PackStatus {
    std::vector<PackStatusLine> edited;    // item files that change an item
    std::vector<PackStatusLine> added;     // new item files that add an item
    std::vector<PackStatusLine> removed;   // item files gone that remove the last items
    std::vector<PackStatusLine> ignored;   // files and parts of files that change nothing
    std::vector<std::string> warnings;     // each begins with the path of its file
    std::vector<std::string> unchanged;    // game files carried over byte for byte
    bool cancelled = false;                // stopped by a report or a cancel: the lists are empty
};

struct PackResult : ModRunResult {
    PackStatus status;
};

// What packGame(dir, ...) would write, told from the same look at every file, writing nothing.
// The errors of packGame but those of the target; progress counts the item files looked at,
// from a first report of none.
PackStatus packStatus(const std::string& dir, const PackOptions& options = {});

// Builds in out (absent or empty; never the game folder the mod came from: one that holds the
// game's files as the manifest keeps them) every file that unpack kept, with the edits: an
// unchanged item keeps the archive's own bytes, an edited one is placed in its old room when it
// fits and shares it with nothing, else behind everything, and the archive's directory points
// at it. Items are placed by the numbers their lines give, whatever the order of the lines; a
// line that names no item unpack writes, or a group listed in part, is an error naming the line.
// New files numbered right after an episode's last map, a group's last image, in an empty group
// slot or for an empty sound entry add those items; the last maps' or images' files removed
// remove them. Nothing edited: every file byte for byte as the game had it. Progress counts the
// item files looked at, then the files written. A bad edit raises its error naming the file; on
// any error or a cancel nothing is written to out. The result's warnings are its status's.
PackResult packGame(const std::string& dir, const std::string& out, const PackOptions& options);

}  // namespace gf
