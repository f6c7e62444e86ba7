// Which symbol file an episode's symbols are read from, and errors in it named by the whole path.
#pragma once

#include <cstdint>
#include <string>

#include "mapview/SymbolSet.h"
#include "settings/AppPaths.h"

namespace gf {

// Episode<n>.gfm from the first of the program's data folders that holds it (AppPaths::findDataFile).
std::string findSymbolFile(const AppPaths& paths, int32_t episode);

// symbols.load(path), with the file of an error named by path instead of its name alone: the same
// file name can lie in several folders.
void loadSymbolFile(SymbolSet& symbols, const std::string& path);
// A new set read from the symbol file at path, errors named as loadSymbolFile names them; "" or a
// missing file gives every code its default.
SymbolSet readSymbolFile(const std::string& path);

}  // namespace gf
