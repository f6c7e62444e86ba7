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
    const int16_t* samples = pcm.samples.data();
    for (uint64_t c = 0; c < count; ++c) {
        const uint64_t first = c * frames / count;
        const uint64_t last = std::max(first + 1, (c + 1) * frames / count);  // one past
        // Plain values over a plain range: the loop of a long voice's millions of samples vectorises.
        int low = INT16_MAX, high = INT16_MIN;
        const int16_t* end = samples + static_cast<size_t>(last) * channels;
        for (const int16_t* p = samples + static_cast<size_t>(first) * channels; p != end; ++p) {
            low = std::min(low, static_cast<int>(*p));
            high = std::max(high, static_cast<int>(*p));
        }
        out.push_back({static_cast<int16_t>(low), static_cast<int16_t>(high)});
    }
    return out;
}

}  // namespace gf
