// The demo game's palette: sixteen ramps of sixteen shades, and names for the ramps.
#pragma once

#include <array>
#include <cstdint>

#include "demo/ArchiveBuilder.h"

namespace gf::demo {

// Ramp r holds palette indices 16r (darkest) to 16r + 15 (lightest).
enum Ramp : uint8_t {
    RampGrey, RampBrick, RampWood, RampStone, RampMoss, RampGold, RampFire, RampBone,
    RampBlue, RampPurple, RampSkin, RampTeal, RampRust, RampSlate, RampCrimson, RampHue,
};

// The palette index of shade level (0 to 15, clamped) of ramp r.
inline uint8_t shade(Ramp r, int level) {
    const int l = level < 0 ? 0 : (level > 15 ? 15 : level);
    return static_cast<uint8_t>(16 * r + l);
}

// Index 0 is black: the background of every sprite.
std::array<Rgb, 256> demoPalette();

}  // namespace gf::demo
