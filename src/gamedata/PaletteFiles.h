// Readers of GAME.PAL (the palette) and UIF.DAT (the interface index).
#pragma once

#include "gamedata/GameState.h"

namespace gf {

inline constexpr int kPaletteOffset = 1156;

// Reads the 256 colours at offset 1156 of GAME.PAL into Palette. Error 53 when missing.
bool LoadPalette(const GameState& state);

// Reads the 32 records of UIF.DAT into state.InterfaceIndex. Error 53 when missing.
bool LoadInterfaceIndex(GameState& state);

}  // namespace gf
