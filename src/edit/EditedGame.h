// The game as its edits stand: the folder as it lies on disk with the edits laid over it. Every
// edit operation reads what it changes from here and gives back the edits of its result, so the
// window and the command line change the game by the same functions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"

namespace gf {

struct EditedGame {
    GameFolder folder;  // read as it lies on disk, whatever contents it carries
    GameEdits edits;
};

// What one operation made of the game: the edits after it, what the Edit menu calls the step
// ("Fill 37 cells"), how much it changed (cells, or pixels given another colour) and what it
// has to say beside (a colour given the nearest, a wave file's rate rounded).
struct EditOutcome {
    GameEdits edits;
    std::string text;
    int64_t count = 0;
    std::vector<std::string> warnings;
};

// The maps of an episode under the edits: the edited count, else the archive's (0 when its list
// is damaged). Raises the error of a missing archive.
int32_t editedMapCount(const EditedGame& game, int32_t episode);
// The cells of map of the episode under the edits. Error 9 for a map the episode does not hold:
// "map 9 is not a map of MAP.1 (it holds 2)."
MapCellTable editedMap(const EditedGame& game, int32_t episode, int32_t map);
// The cells of a map as the archive on disk has them; empty cells for a map past its count
// (what EditHistory starts its differences from).
MapCellTable mapOnDisk(const GameFolder& folder, int32_t episode, int32_t map);

// A group under the edits, null for an empty slot (no group, or one the edits removed). Error 9
// for a number outside 1 to 511, for a group that shares the images of the group before it and
// for one that cannot be read whole.
std::shared_ptr<const GroupContent> editedGroup(const EditedGame& game, int32_t episode, int32_t group);

// The bytes of a sound entry under the edits, null for an absent entry; error 9 for an entry
// outside the directory, 62 for one whose bytes run past the end of the archive.
std::shared_ptr<const Bytes> editedSound(const EditedGame& game, int32_t entry);

// The name an error gives a group: "group 12 of IMG.1".
std::string groupName(int32_t episode, int32_t group);

}  // namespace gf
