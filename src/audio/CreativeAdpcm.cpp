// The voice files' ADPCM decoder.
#include "audio/CreativeAdpcm.h"

#include <algorithm>
#include <array>

namespace gf {

namespace {

// The strides of one codec: row l holds the change a magnitude makes at step level l, as the
// sound card's decoder has them. Above level 0 a stride is (2m + 1) << (l - 1), the magnitude with
// half a step added; the 2.6-bit codec's top row is its own (5, 15, 25, 35).
struct StrideTable {
    unsigned bits;       // the code's width: a sign bit and bits - 1 of magnitude
    int magnitudes;      // 1 << (bits - 1)
    int levels;          // rows
    int growFrom;        // a magnitude this large moves a level up
    std::array<uint8_t, 32> strides;  // levels rows of magnitudes entries
};

constexpr StrideTable kFourBit{4, 8, 4, 5,
                               {0, 1, 2,  3,  4,  5,  6,  7,   //
                                1, 3, 5,  7,  9,  11, 13, 15,  //
                                2, 6, 10, 14, 18, 22, 26, 30,  //
                                4, 12, 20, 28, 36, 44, 52, 60}};
constexpr StrideTable kThreeBit{3, 4, 5, 3,
                                {0, 1, 2,  3,   //
                                 1, 3, 5,  7,   //
                                 2, 6, 10, 14,  //
                                 4, 12, 20, 28, //
                                 5, 15, 25, 35}};
constexpr StrideTable kTwoBit{2, 2, 6, 1, {0, 1, 1, 3, 2, 6, 4, 12, 8, 24, 16, 48}};

}  // namespace

void AdpcmDecoder::apply(unsigned code, unsigned bits, std::vector<uint8_t>& out) {
    // The 2.6-bit codec's short 2-bit code arrives here already shifted up to 3 bits.
    const StrideTable& table = bits == 4 ? kFourBit : bits == 3 ? kThreeBit : kTwoBit;
    const unsigned signBit = 1u << (table.bits - 1);
    const int magnitude = static_cast<int>(code & (signBit - 1));
    const int stride = table.strides[static_cast<size_t>(step_ * table.magnitudes + magnitude)];
    sample_ = std::clamp(sample_ + ((code & signBit) != 0 ? -stride : stride), 0, 255);
    if (magnitude >= table.growFrom && step_ < table.levels - 1)
        ++step_;
    else if (magnitude == 0 && step_ > 0)
        --step_;
    out.push_back(static_cast<uint8_t>(sample_));
}

void AdpcmDecoder::decode(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    size_t i = 0;
    if (!started_ && size > 0) {
        sample_ = data[i++];
        out.push_back(static_cast<uint8_t>(sample_));
        started_ = true;
    }
    for (; i < size; ++i) {
        const unsigned b = data[i];
        switch (codec_) {
        case AdpcmCodec::FourBit:
            apply(b >> 4, 4, out);
            apply(b & 0x0F, 4, out);
            break;
        case AdpcmCodec::TwoPointSixBit:
            apply(b >> 5, 3, out);
            apply((b >> 2) & 0x07, 3, out);
            apply((b & 0x03) << 1, 3, out);
            break;
        case AdpcmCodec::TwoBit:
            for (int s = 6; s >= 0; s -= 2) apply((b >> s) & 0x03, 2, out);
            break;
        }
    }
}

}  // namespace gf
