// The map archive MAP.<episode>: the map list and the reading of one map's cells.
#pragma once

#include "gamedata/GameSession.h"
#include "gamedata/ListItem.h"

namespace gf {

inline constexpr int kMapCountOffset = 0;
inline constexpr int kFirstMapOffset = 514;

// Rebuilds session.mapEntries and returns the maps to list, "Map i" with data i, in order.
// Error 9 when the signed count is below 1.
ListItems loadMapList(GameSession& session);

// The cells of map mapIndex, read with one block read of 8192 bytes. Cells past the end of the
// file read as 0. Error 9 when mapIndex is no listed map (-1: nothing is selected).
MapCellTable readMap(const GameSession& session, int mapIndex);

}  // namespace gf
