// Mod packages checked against a game, item by item, and combined into one set of edits.
#pragma once

#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"
#include "modpack/ModPackage.h"

namespace gf {

// Which of two mods that change one item differently wins; None refuses them.
enum class ModPreference { None, Earlier, Later };

struct ModApplyPlan {
    GameEdits edits;                 // every item a mod changes that the game does not have yet
    std::vector<std::string> notes;  // game files that differ from those a mod was made against; mods already in the game
    bool nothingToDo = false;        // the game has every change of every mod already
};

// Checks every mod against the game as the folder gives it (the contents standing in for its
// files included) and combines them, in order. A game file whose size or SHA-256 differs from the
// one a mod was made against is a note: the mod still goes on when each item it changes is as it
// was in that game (or already as the mod makes it, which is no change), and otherwise every item
// that differs is named in one error (9). Two mods that change one item to different contents are
// an error naming both and the item, unless prefer says which wins; equal contents are no
// conflict. The edits are whole groups, built on the game's own group.
ModApplyPlan planModApply(const GameFolder& game, const std::vector<ModPackage>& mods,
                          ModPreference prefer = ModPreference::None);

// The lines mod-info prints: title, author, description, program, the game files and the items.
std::vector<std::string> modInfoLines(const ModPackage& mod);

}  // namespace gf
