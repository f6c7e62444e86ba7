// Unpack: a game folder into a folder of files that people edit with their own tools.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "modding/ModRun.h"

namespace gf {

struct UnpackOptions {
    // The symbol file of an episode (Episode<n>.gfm), which draws the maps' tilesets; an empty
    // path or a missing file gives every code its default look.
    std::function<std::string(int32_t episode)> symbolFile;
    ExportProgressReport progress;              // none: no reports, no stopping
    unsigned threads = 0;                       // 0: one per core
    const std::atomic<bool>* cancel = nullptr;  // set from any thread to stop the run
};

// Writes into dir (absent or empty, else error 75 and nothing written) every ordinary file of the
// game folder as it is (original/, the game's own files under the game's names), every image of
// every listed group as an indexed PNG in the game's palette (images/), every map as a Tiled map
// with its episode's two tilesets (maps/), every present sound entry as its own bytes (sounds/),
// and the manifest last. Every offered episode is unpacked. Items their format owner judges
// damaged (a group or entry that cannot be read whole, a map list of no map) are left out, each
// with a warning quoting the error reading them raises; pack then keeps them as the game has
// them. Progress counts every file, the manifest too. On an error or a
// cancel nothing is left in dir.
ModRunResult unpackGame(const std::string& gameFolder, const std::string& dir, const UnpackOptions& options);

}  // namespace gf
