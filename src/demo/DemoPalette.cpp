// The demo palette: each ramp runs from a dark to a light colour; the last one is a colour wheel.
#include "demo/DemoPalette.h"

namespace gf::demo {

namespace {

struct RampEnds {
    Rgb dark, light;
};

// One row per ramp, in the order of the Ramp enumeration (the colour wheel is computed).
constexpr RampEnds kRamps[15] = {
    {{0, 0, 0}, {252, 252, 252}},     {{40, 8, 4}, {236, 124, 96}},    {{36, 20, 8}, {224, 172, 108}},
    {{22, 26, 34}, {200, 206, 218}},  {{8, 28, 8}, {144, 224, 100}},   {{64, 40, 0}, {255, 244, 128}},
    {{80, 16, 0}, {255, 208, 64}},    {{60, 56, 44}, {252, 246, 224}}, {{0, 0, 40}, {104, 164, 255}},
    {{24, 0, 36}, {224, 144, 255}},   {{64, 34, 20}, {255, 214, 176}}, {{0, 32, 32}, {104, 244, 224}},
    {{40, 16, 8}, {204, 112, 60}},    {{16, 16, 24}, {154, 154, 184}}, {{40, 0, 8}, {255, 64, 84}},
};

uint8_t mix(uint8_t a, uint8_t b, int step) {
    return static_cast<uint8_t>((a * (15 - step) + b * step + 7) / 15);
}

Rgb wheel(int step) {
    // Six sectors of red-yellow-green-cyan-blue-magenta, sixteen steps round.
    const int h = step * 96 / 16;  // 0..95
    const int sector = h / 16, f = (h % 16) * 255 / 15;
    const uint8_t up = static_cast<uint8_t>(f), down = static_cast<uint8_t>(255 - f);
    switch (sector) {
        case 0: return {255, up, 0};
        case 1: return {down, 255, 0};
        case 2: return {0, 255, up};
        case 3: return {0, down, 255};
        case 4: return {up, 0, 255};
        default: return {255, 0, down};
    }
}

}  // namespace

std::array<Rgb, 256> demoPalette() {
    std::array<Rgb, 256> colours{};
    for (int r = 0; r < 15; ++r)
        for (int s = 0; s < 16; ++s)
            for (int c = 0; c < 3; ++c)
                colours[static_cast<size_t>(16 * r + s)][static_cast<size_t>(c)] =
                    mix(kRamps[r].dark[static_cast<size_t>(c)], kRamps[r].light[static_cast<size_t>(c)], s);
    for (int s = 0; s < 16; ++s) colours[static_cast<size_t>(16 * RampHue + s)] = wheel(s);
    return colours;
}

}  // namespace gf::demo
