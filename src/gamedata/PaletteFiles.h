// Readers of GAME.PAL (the palette) and UIF.DAT (the interface index).
#pragma once

#include "gamedata/GameSession.h"

namespace gf {

inline constexpr int kPaletteOffset = 1156;

// Reads the 256 colours at offset 1156 of GAME.PAL into session.palette. Error 53 when missing.
bool loadPalette(GameSession& session);

// Reads the 32 records of UIF.DAT into session.interfaceIndex. Error 53 when missing.
bool loadInterfaceIndex(GameSession& session);

}  // namespace gf
