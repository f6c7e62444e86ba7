// The mod package commands of gloamfell-cli: make-mod, mod-info and apply.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "modpack/ApplyMods.h"
#include "modpack/ModPackage.h"

namespace gf::cli {

// make-mod: the package of what EDITED (a game folder, or an unpacked folder, which is packed
// into a temporary folder first) changes of ORIGINAL, written to output; a line on out says what
// it holds. Pack's warnings go to err.
void makeModPackage(const std::string& original, const std::string& edited, const std::string& output, ModInfo info,
                    const std::string& version, std::ostream& out, std::ostream& err);

// mod-info: what the package says of itself and every item it changes, one line each.
void printModInfo(const std::string& package, std::ostream& out);

// apply: the game with the mods' items put in, as a new game folder; notes go to err, a line on
// out says what was written (or that the game has every change already and nothing was).
void applyModPackages(const std::string& game, const std::vector<std::string>& mods, const std::string& output,
                      ModPreference prefer, std::ostream& out, std::ostream& err);

}  // namespace gf::cli
