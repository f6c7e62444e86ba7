// The edits that turn one game folder into another, found item by item.
#pragma once

#include "edit/GameEdits.h"
#include "gamedata/GameFolder.h"

namespace gf {

// The edits that make edited out of original: every map, group (images and code bytes) and sound
// entry that differs, whole, and the map counts that differ. A group that is the same bytes in
// both is not read. Error 9 naming the file for a palette or interface file that differs or an
// archive that one folder has and the other lacks (a mod carries items of the archives only), and
// naming the item for a group or sound entry that is damaged in one of them and not the same in
// both, or a sound entry that edited lacks.
GameEdits diffGameFolders(const GameFolder& original, const GameFolder& edited);

}  // namespace gf
