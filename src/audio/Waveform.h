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

namespace gf {

// waveformColumns made as a sound comes, block by block: after the frames up to a column's end
// have been added, that column is the one waveformColumns gives for the whole sound.
class WaveformBuilder {
public:
    WaveformBuilder(uint64_t totalFrames, int channels, int columns);

    // The next frames of the sound (channels samples a frame); frames past totalFrames are ignored.
    void add(const int16_t* samples, size_t frames);
    // The columns done so far, in order: all of them once totalFrames have been added.
    std::vector<WaveColumn> doneColumns() const;
    size_t doneCount() const { return done_; }
    int columns() const { return static_cast<int>(columns_.size()); }

private:
    uint64_t totalFrames_;
    size_t channels_;
    uint64_t added_ = 0;  // frames added
    size_t done_ = 0;     // columns complete
    std::vector<WaveColumn> columns_;
};

}  // namespace gf
