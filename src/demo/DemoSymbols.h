// The symbol files of the demo game: a name and a 7 x 7 tile for every code its maps use.
#pragma once

#include <string>

namespace gf::demo {

// The text of Episode<episode>.gfm (CR LF line ends, sections [Plane 0] and [Plane 1], and the
// images of the episode's codes in [Plane 0 Images] and [Plane 1 Images]).
std::string demoSymbolFileText(int episode);

}  // namespace gf::demo
