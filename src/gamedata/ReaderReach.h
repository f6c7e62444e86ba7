// How far the readers of each game file reach in it, by the file's name.
#pragma once

#include <cstdint>
#include <string>

#include "base/ByteSource.h"

namespace gf {

// How far from its start the readers of a game file (GAME.PAL, UIF.DAT, SND.DAT, IMG.e, MAP.e)
// may read in it: the bytes unpack holds in memory, while the rest is only copied. Every layout
// and verdict the format owners give is the same for those bytes as for the whole file. 0 for
// UIF.DAT, which nothing cuts, and for SND.DAT, whose entries are read by its directory.
uint64_t readerReach(const std::string& name, const ByteSource& file);

}  // namespace gf
