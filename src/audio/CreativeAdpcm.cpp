// The voice files' ADPCM decoder.
#include "audio/CreativeAdpcm.h"

#include <algorithm>

namespace gf {

void AdpcmDecoder::apply(unsigned code, unsigned bits, std::vector<uint8_t>& out) {
    // Every code width is decoded as its full width: the 2.6-bit codec's short 2-bit code arrives
    // here already shifted up to 3 bits.
    const unsigned signBit = 1u << (bits - 1);
    const int magnitude = static_cast<int>(code & (signBit - 1));
    const int shift = bits == 4 ? 0 : bits == 3 ? 1 : 2;
    const int largeMagnitude = bits == 4 ? 5 : bits == 3 ? 3 : 1;
    const int delta = magnitude << (step_ + shift);
    sample_ = std::clamp(sample_ + ((code & signBit) != 0 ? -delta : delta), 0, 255);
    if (magnitude >= largeMagnitude && step_ < 3)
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
