// A decoded sound: interleaved 16-bit samples with the rate, channels and source bit depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf {

struct Pcm {
    int sampleRate = 0;      // frames per second
    int channels = 1;        // samples per frame, interleaved
    int bitsPerSample = 16;  // the source's depth: 8 or 16
    // 16-bit signed samples. An 8-bit source value v (unsigned, 128 = silence) is stored as
    // (v - 128) * 256, so its low byte is 0 and v comes back exactly as (s >> 8) + 128.
    std::vector<int16_t> samples;
    bool cut = false;  // the decoder stopped at its length limit

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// The stored sample of an 8-bit unsigned source value, and back.
inline int16_t sampleFromU8(uint8_t v) { return static_cast<int16_t>((v - 128) * 256); }
inline uint8_t u8FromSample(int16_t s) { return static_cast<uint8_t>((s >> 8) + 128); }

}  // namespace gf
