// Which image of the episode a map code stands for, as the symbol file's image sections give it:
// a plane-0 code with an image is a wall with that image on each face (a code without one is open
// floor); a plane-1 code with an image is a sprite standing in its cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mapview/TileSource.h"

namespace gf {

struct CodeImage {
    int32_t group = 0;
    int32_t image = 0;
    std::optional<uint8_t> transparent;  // the palette index left out of a sprite; none for walls
};

inline bool operator==(const CodeImage& a, const CodeImage& b) {
    return a.group == b.group && a.image == b.image && a.transparent == b.transparent;
}
inline bool operator!=(const CodeImage& a, const CodeImage& b) { return !(a == b); }

// The images of both planes, by code; none for a code the file maps to no image.
struct CodeImages {
    std::array<std::array<std::optional<CodeImage>, kCellCodes>, 2> byPlane;

    const std::optional<CodeImage>& of(int plane, int code) const {
        return byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    }
};

}  // namespace gf
