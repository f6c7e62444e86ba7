// The map renderer: a map's 64 x 64 cells drawn as 7 x 7 symbol tiles into a 448 x 448 surface.
#pragma once

#include <memory>

#include "gamedata/GameState.h"
#include "gamedata/ListBox.h"
#include "picture/Raster.h"

namespace gf {

inline constexpr int kMapPixels = 448;  // 64 cells x 7 pixels

// A new 448 x 448 colour bitmap holding cells drawn with the current Symbols: cleared to black
// (the map picture's background), plane 0 opaque, then plane 1 with TransparentColour left out
// (plane-1 code 0 is never drawn). A code whose symbol has no picture yet is skipped.
std::unique_ptr<Bitmap> RenderMap(const MapCellTable& cells);

// Reads the map selected in lstMap into state.MapCells, then replaces picMap by the drawing of
// it (picMap becomes 448 x 448). Errors of the reading step (53 missing archive, 9 nothing
// selected) leave state.MapCells and picMap untouched.
void DrawMap(GameState& state, const ListBox& lstMap, Bitmap& picMap);

}  // namespace gf
