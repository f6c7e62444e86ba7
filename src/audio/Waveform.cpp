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

namespace gf {

WaveformBuilder::WaveformBuilder(uint64_t totalFrames, int channels, int columns)
    : totalFrames_(totalFrames),
      channels_(static_cast<size_t>(std::max(1, channels))),
      columns_(totalFrames > 0 && columns > 0 ? static_cast<size_t>(columns) : 0, WaveColumn{INT16_MAX, INT16_MIN}) {}

void WaveformBuilder::add(const int16_t* samples, size_t frames) {
    const uint64_t end = std::min(totalFrames_, added_ + frames);
    const auto count = static_cast<uint64_t>(columns_.size());
    // The spans of waveformColumns: with fewer frames than columns a column holds the one frame
    // it falls on, otherwise the columns split the frames without overlap.
    while (done_ < columns_.size()) {
        const uint64_t first = done_ * totalFrames_ / count;
        const uint64_t last = std::max(first + 1, (done_ + 1) * totalFrames_ / count);
        if (first >= end) break;
        WaveColumn& col = columns_[done_];
        int low = col.low, high = col.high;
        const int16_t* from = samples + (std::max(first, added_) - added_) * channels_;
        const int16_t* to = samples + (std::min(last, end) - added_) * channels_;
        for (const int16_t* p = from; p != to; ++p) {
            low = std::min(low, static_cast<int>(*p));
            high = std::max(high, static_cast<int>(*p));
        }
        col = {static_cast<int16_t>(low), static_cast<int16_t>(high)};
        if (last > end) break;
        ++done_;
    }
    added_ = end;
}

std::vector<WaveColumn> WaveformBuilder::doneColumns() const {
    return {columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(done_)};
}

}  // namespace gf
