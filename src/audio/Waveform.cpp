// The waveform reduction.
#include "audio/Waveform.h"

#include <algorithm>

namespace gf {

std::vector<WaveColumn> waveformColumns(const Pcm& pcm, int columns) {
    const auto frames = static_cast<uint64_t>(pcm.frames());
    std::vector<WaveColumn> out;
    if (frames == 0 || columns <= 0) return out;
    const auto count = static_cast<uint64_t>(columns);
    const auto channels = static_cast<size_t>(pcm.channels);
    out.reserve(count);
    for (uint64_t c = 0; c < count; ++c) {
        const uint64_t first = c * frames / count;
        const uint64_t last = std::max(first + 1, (c + 1) * frames / count);  // one past
        WaveColumn col{INT16_MAX, INT16_MIN};
        for (size_t i = static_cast<size_t>(first) * channels; i < static_cast<size_t>(last) * channels; ++i) {
            col.low = std::min(col.low, pcm.samples[i]);
            col.high = std::max(col.high, pcm.samples[i]);
        }
        out.push_back(col);
    }
    return out;
}

}  // namespace gf
