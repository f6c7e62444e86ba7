// gloamfell-cli render-view: the first-person view from a cell of a map, as the window's walk view shows it.
#pragma once

#include "cli/CliSupport.h"

namespace gf::cli {

// render-view GAME EP MAP X Y ANGLE FILE [--size WxH].
void renderView(Invocation& in);

}  // namespace gf::cli
