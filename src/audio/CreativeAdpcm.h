// The sound card's ADPCM codecs of voice files: 4-bit, 2.6-bit and 2-bit codes to 8-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gf {

enum class AdpcmCodec { FourBit, TwoPointSixBit, TwoBit };

// One decoding run over a sound and its continuation blocks. The first byte of the sound is the
// reference sample, played as it is; every later byte holds codes, highest bits first: two 4-bit
// codes, or 3 + 3 + 2 bits (the 2-bit code is the top of a 3-bit one), or four 2-bit codes.
// A code is a sign bit and a magnitude m: the sample moves by the stride of m at the current
// step level, clamped to 0..255: m at level 0, (2m + 1) << (level - 1) above it (the 2.6-bit
// codec's top level 4 strides 5, 15, 25, 35). The level (up to 3, 4 and 5 for 4, 2.6 and 2 bits)
// grows after a large magnitude (5 or more of 7, 3 of 3, 1 of 1) and shrinks after a magnitude
// of 0, so loud passages take bigger strides.
class AdpcmDecoder {
public:
    explicit AdpcmDecoder(AdpcmCodec codec) : codec_(codec) {}

    // Appends the 8-bit unsigned samples of data to out; the first call takes the reference byte.
    void decode(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

private:
    void apply(unsigned code, unsigned bits, std::vector<uint8_t>& out);

    AdpcmCodec codec_;
    bool started_ = false;
    int sample_ = 128;
    int step_ = 0;
};

}  // namespace gf
