// What unpack and pack share: their result, and the run that writes their list of files through
// the export engine into a staging folder that takes the target's place when complete.
#pragma once

#include <string>
#include <vector>

#include "export/ExportEngine.h"
#include "modding/StagingFolder.h"

namespace gf {

// The export engine's counts (the items done, of them all; for pack the item files looked at and
// then the game files written, for unpack every file written), whether it was cancelled, and the
// warnings of the items in list order.
struct ModRunResult : ExportAllResult {
    std::vector<std::string> warnings;
};

// Writes list into staging with the export engine (its progress, cancel and threads as options
// say) and, unless cancelled, commits staging (the entry named last after all others). An error
// names the target's path, never the hidden folder's; on an error or a cancel staging is left to
// its owner to remove.
ExportAllResult writeIntoTarget(ExportList& list, StagingFolder& staging, const ExportRunOptions& options,
                                const std::string& last = {});

}  // namespace gf
