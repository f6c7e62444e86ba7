// Pack: an unpacked folder, edited or not, back into a new game folder.
#pragma once

#include <atomic>
#include <string>

#include "modding/ModRun.h"

namespace gf {

struct PackOptions {
    bool exact = false;                         // a colour the game's palette lacks is an error, not a warning
    ExportProgressReport progress;              // none: no reports, no stopping
    unsigned threads = 0;                       // 0: one per core
    const std::atomic<bool>* cancel = nullptr;  // set from any thread to stop the run
};

// Builds in out (absent or empty; never the game folder the manifest names) every file that
// unpack kept, with the edits: an unchanged item keeps the archive's own bytes, an edited one is
// placed in its old room when it fits and shares it with nothing, else behind everything, and the
// archive's directory points at it. Items are placed by the numbers their lines give, whatever
// the order of the lines; a line that names no item unpack writes, or a group listed in part, is
// an error naming the line. Nothing edited: every file byte for byte as the game had it. Progress
// counts the item files looked at, then the files written. A bad edit raises its error naming the
// file; on any error or a cancel nothing is written to out.
ModRunResult packGame(const std::string& dir, const std::string& out, const PackOptions& options);

}  // namespace gf
