// Opening a game folder: its palette, interface index and sound directory.
#include "gamedata/Game.h"

#include <utility>


namespace gf {

// Each loader opens its file through openGameFile, so contents held in memory take the place of
// the disk file, and hands the source to that format's reader. The source lives only until the
// reader returns.
Palette loadPalette(const GameFolder& folder) { return readPalette(*openGameFile(folder, kPaletteFile)); }

InterfaceIndex loadInterfaceIndex(const GameFolder& folder) {
    return readInterfaceIndex(*openGameFile(folder, kInterfaceFile));
}

SoundDirectory loadSoundDirectory(const GameFolder& folder) {
    return readSoundDirectory(*openGameFile(folder, kSoundFile));
}

Game openGame(GameFolder folder) {
    Game game;
    game.palette = loadPalette(folder);
    game.interfaceIndex = loadInterfaceIndex(folder);
    game.sounds = loadSoundDirectory(folder);
    // Moved last, as the three loaders above still read folder.
    game.folder = std::move(folder);
    return game;
}

Game openGameSounds(GameFolder folder) {
    Game game;
    game.sounds = loadSoundDirectory(folder);
    game.folder = std::move(folder);
    return game;
}

}  // namespace gf
