// The shared palette.
#include "gamedata/GameState.h"

namespace gf {

PaletteTable Palette{};

}  // namespace gf
