// The waveform of a sound reduced to one minimum and maximum per picture column.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/Pcm.h"

namespace gf {

struct WaveColumn {
    int16_t low = 0;
    int16_t high = 0;
};

// columns columns spread evenly over the sound's frames, each the lowest and highest sample of
// every channel in its span. With fewer frames than columns a column shows the frame it falls on;
// a sound with no frames, or 0 columns, gives none.
std::vector<WaveColumn> waveformColumns(const Pcm& pcm, int columns);

}  // namespace gf
