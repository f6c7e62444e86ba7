// The map archive MAP.<episode>: the map list and the reading of one map's cells.
#pragma once

#include "gamedata/GameState.h"
#include "gamedata/ListBox.h"

namespace gf {

inline constexpr int kMapCountOffset = 0;
inline constexpr int kFirstMapOffset = 514;

// Refills lstMap with "Map i" items, rebuilds state.MapEntries and selects item 0.
// True when a map was listed; error 9 when the signed count is below 1.
bool LoadMapList(GameState& state, ListBox& lstMap);

// The reading step of drawing: the map selected in lstMap, read with one block read of 8192
// bytes. Cells past the end of the file read as 0. Error 9 when nothing is selected.
MapCellTable ReadSelectedMap(const GameState& state, const ListBox& lstMap);

}  // namespace gf
