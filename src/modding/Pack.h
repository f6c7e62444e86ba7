// Pack: an unpacked folder, edited or not, back into a new game folder.
#pragma once

#include <string>

#include "modding/ModRun.h"

namespace gf {

struct PackOptions {
    bool exact = false;          // a colour the game's palette lacks is an error, not a warning
    ModProgressReport progress;  // none: no reports, no stopping
    unsigned threads = 0;        // 0: one per core
};

// Builds in out (absent or empty; never the game folder the manifest names) every game file that
// unpack kept, with the edits: an unchanged item keeps the archive's own bytes, an edited one is
// placed in its old room when it fits and shares it with nothing, else behind everything, and the
// archive's directory points at it. Nothing edited: every file byte for byte as the game had it.
// A bad edit raises its error naming the file; on any error or a cancel nothing is written to out.
ModRunResult packGame(const std::string& dir, const std::string& out, const PackOptions& options);

}  // namespace gf
