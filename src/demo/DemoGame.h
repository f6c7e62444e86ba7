// The demo game folder: a small, complete, synthetic Gloamfell data folder with all three episodes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demo/ArchiveBuilder.h"

namespace gf::demo {

// Writes GAME.PAL, UIF.DAT, SND.DAT, IMG.1-3 and MAP.1-3 into folder (created when missing).
// The same bytes on every call.
void writeDemoGame(const std::string& folder);

// The same folder as a modder might have edited it, to try mods on: one cell of map 0 of episode
// 1, the first image and one code byte of its first group, and sound entry 10 (a voice) differ.
void writeEditedDemoGame(const std::string& folder);

// Writes the symbol files Episode1.gfm to Episode3.gfm into folder.
void writeDemoSymbols(const std::string& folder);

// The contents, for tests and tools.
std::array<Rgb, 256> demoGamePalette();
std::vector<GroupSpec> demoGroups(int episode);
std::vector<std::pair<int, Bytes>> demoSounds();  // (entry number, bytes), in file order
std::vector<MapCellTable> demoGameMaps(int episode);

}  // namespace gf::demo
