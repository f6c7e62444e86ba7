// The files a game folder is made of, as unpack keeps them and a new game folder is written.
#pragma once

#include <string>
#include <vector>

#include "gamedata/GameFolder.h"

namespace gf {

// A file directly in the game folder.
struct GameFolderFile {
    std::string name;  // the game's name for its own files (whatever their case), else the file's
    std::string path;
};

// Every ordinary file directly in the game folder (folders and devices are no game's files): the
// game's own first, in the order of their names' table, then the others by name. Error when the
// folder cannot be listed.
std::vector<GameFolderFile> gameFolderFiles(const GameFolder& folder);

}  // namespace gf
