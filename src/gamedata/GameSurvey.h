// The verdict on every item of a game folder's files, as the info command lists them.
#pragma once

#include <string>
#include <vector>

#include "gamedata/GameFolder.h"
#include "gamedata/ItemVerdict.h"

namespace gf {

struct ItemReport {
    std::string item;  // "GAME.PAL", "SND.DAT entry 5", "IMG.1 group 7", "MAP.1", "MAP.1 map 0"
    ItemVerdict verdict;
};

// In file order: GAME.PAL, UIF.DAT, every present entry of SND.DAT, then per offered episode
// every listed group of its image archive, its map list and every listed map. A file that cannot
// be opened is one item with the error opening it raises (53 for a missing one).
std::vector<ItemReport> surveyGame(const GameFolder& folder);

}  // namespace gf
