// An opened game folder as one value: what is read once per folder, built whole, never changed.
#pragma once

#include "gamedata/GameFolder.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"
#include "image/Image.h"

namespace gf {

struct Game {
    GameFolder folder;
    Palette palette{};                // all black until a palette is read
    InterfaceIndex interfaceIndex{};  // kept for the run; nothing else reads it
    SoundDirectory sounds{};
};

// Reads GAME.PAL, UIF.DAT and SND.DAT of folder, in this order; the first failure ends it
// (53 for a missing file), and nothing of the folder is kept.
Game openGame(GameFolder folder);
// The game as far as its sounds go: SND.DAT of folder alone (53 when it is missing), the palette
// left black, for a tool that reads nothing else.
Game openGameSounds(GameFolder folder);

// The readers of the three files of a folder, each opening its file once.
Palette loadPalette(const GameFolder& folder);
InterfaceIndex loadInterfaceIndex(const GameFolder& folder);
SoundDirectory loadSoundDirectory(const GameFolder& folder);

}  // namespace gf
