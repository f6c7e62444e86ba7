// Edits put into the bytes of the game's archives through the format owners' placing rules, the
// one way every edit reaches a file: pack's, the window's save, the edit command's and a mod's.
#pragma once

#include <map>
#include <string>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"

namespace gf {

// What errors call the items: pack names the files the edits came from. An item not named here
// is called by its number and archive ("group 12 of IMG.1", "sound entry 3 of SND.DAT").
struct EditNames {
    std::map<EpisodeItem, std::string> groups;
    std::map<int32_t, std::string> sounds;
};

// Puts the edits into archives (game name -> bytes, holding every archive the edits change). An
// item the archive already holds as the edit gives it leaves the archive's bytes alone; an edited
// group or sound entry goes into its old room when it fits and shares it with nothing, else behind
// everything (groups in number order, then entries in entry order); maps over their records. A
// group given no images is removed; one in an empty slot is added. Raises the placing errors.
void placeEdits(std::map<std::string, Bytes>& archives, const GameEdits& edits, const EditNames& names = {});

// The archives the edits change, read from the folder as it lies on disk and edited.
GameFileContents editedContents(const GameFolder& folder, const GameEdits& edits);
// The same, keeping the archives of previous (the contents of `before`) whose edits are the same.
GameFileContents editedContents(const GameFolder& folder, const GameEdits& edits, const GameEdits& before,
                                const GameFileContents& previous);

// A listed, readable group of an archive's bytes as an edit gives it; error 9 for a group that is
// not listed or cannot be read whole. name: the archive's name.
GroupContent groupContentOf(const Bytes& archive, int32_t group, const std::string& name);

}  // namespace gf
