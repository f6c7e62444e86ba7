// What the mod package tests share: games written with edits by our own save, packages made and
// read back, mods applied, and the files of a folder.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "modpack/ApplyMods.h"
#include "modpack/ModPackage.h"

namespace gf::test {

// The game folder game with edits, saved into out as the window's Save as New Game Folder saves it.
void saveEdited(const std::string& game, const GameEdits& edits, const std::string& out);
// The package of what edited changes of original, as its bytes.
Bytes makeModBytes(const std::string& original, const std::string& edited, const std::string& title = "mod");
// The same, read back as apply reads it, named name.
ModPackage makeMod(const std::string& original, const std::string& edited, const std::string& name);
// The mods applied onto game, saved into out.
void applyMods(const std::string& game, const std::vector<ModPackage>& mods, const std::string& out,
               ModPreference prefer = ModPreference::None);
// Every file directly in folder, by name.
std::map<std::string, Bytes> folderFiles(const std::string& folder);
// Whether needle occurs in haystack.
bool holds(const Bytes& haystack, const Bytes& needle);

}  // namespace gf::test
