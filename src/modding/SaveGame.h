// A new game folder written from the game as it stands: its files, the edited ones as edited.
#pragma once

#include <atomic>
#include <string>

#include "export/ExportEngine.h"
#include "gamedata/GameFolder.h"

namespace gf {

struct SaveGameOptions {
    ExportProgressReport progress;              // none: no reports, no stopping
    unsigned threads = 0;                       // 0: one per core
    const std::atomic<bool>* cancel = nullptr;  // set from any thread to stop the run
};

// Writes into out (absent or empty, never the game folder itself) every ordinary file of the game
// folder: the game's own under the game's names, each that the folder's contents stand in for
// (the edited archives) from those bytes, the others copied a piece at a time. Progress counts the
// files written. On any error or a cancel nothing is written to out.
ExportAllResult saveGameFolder(const GameFolder& folder, const std::string& out, const SaveGameOptions& options = {});

}  // namespace gf
