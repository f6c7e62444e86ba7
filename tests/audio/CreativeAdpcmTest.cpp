// Tests of the voice files' ADPCM decoder: hand-made codes worked out by hand, and long runs of
// codes against a decoder of our own written here from the format's description.
#include "audio/CreativeAdpcm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gf {
namespace {

struct AdpcmCase {
    const char* what;
    AdpcmCodec codec;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> expected;
};

TEST(AdpcmDecoder, DecodesHandMadeCodes) {
    const AdpcmCase cases[] = {
        // Reference 128. 0x12: +1 -> 129, +2 -> 131 (level stays 0). 0x7F: +7 -> 138 (level 1),
        // -(2 * 7 + 1) -> 123 (level 2). 0x08: a magnitude of 0 still moves by half a step above
        // level 0: +2 -> 125 (level 1), -1 -> 124 (level 0). 0x77: +7 -> 131 (level 1), +15 -> 146
        // (level 2).
        {"4-bit", AdpcmCodec::FourBit, {128, 0x12, 0x7F, 0x08, 0x77}, {128, 129, 131, 138, 123, 125, 124, 131, 146}},
        // Reference 250: +7 -> 255 (clamped; level 1), +15 -> 255 (level 2). 0xF5: -(4 * 7 + 2) = -30
        // -> 225 (level 3), +(8 * 5 + 4) = +44 -> 255 (level 3, the top).
        {"4-bit clamps high", AdpcmCodec::FourBit, {250, 0x77, 0xF5}, {250, 255, 255, 225, 255}},
        // Reference 3: -7 -> 0 (level 1), -(2 * 1 + 1) -> 0 (level 1).
        {"4-bit clamps low", AdpcmCodec::FourBit, {3, 0xF9}, {3, 0, 0}},
        // Reference 128, 0x6D = 011'011'01 twice: +3 -> 131 (level 1), +(2 * 3 + 1) -> 138 (level 2),
        // the short code 01 is 010, +(4 * 2 + 2) -> 148 (level 2); +14 -> 162 (level 3), +28 -> 190
        // (level 4, the top), +25 -> 215. 0xFF = 111'111'11: -35 -> 180, -35 -> 145, 110: -25 -> 120.
        {"2.6-bit", AdpcmCodec::TwoPointSixBit, {128, 0x6D, 0x6D, 0xFF}, {128, 131, 138, 148, 162, 190, 215, 180, 145, 120}},
        // Reference 128. 0b01'01'11'00: +1 -> 129 (level 1), +3 -> 132 (level 2), -(4 * 1 + 2) -> 126
        // (level 3), +0 is +4 there -> 130 (level 2).
        {"2-bit", AdpcmCodec::TwoBit, {128, 0x5C}, {128, 129, 132, 126, 130}},
        // Reference 0, eight codes of +1 climb to the top level 5 and stay: 1, 3, 6, 12, 24, 48, 48, 48.
        {"2-bit top", AdpcmCodec::TwoBit, {0, 0x55, 0x55}, {0, 1, 4, 10, 22, 46, 94, 142, 190}},
    };
    for (const AdpcmCase& c : cases) {
        AdpcmDecoder decoder(c.codec);
        std::vector<uint8_t> out;
        decoder.decode(c.bytes.data(), c.bytes.size(), out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The codecs as their description gives them: the first byte is the reference sample; each later
// byte holds codes, highest bits first (4 + 4 bits, 3 + 3 + 2 bits, or 2 + 2 + 2 + 2 bits). A code
// is a sign bit over a magnitude; the 2.6-bit codec's 2-bit code is the top two bits of a 3-bit
// one. The decoder keeps a scale level. At level 0 the sample moves by the magnitude itself, at
// level n by (magnitude + 1/2) times 2 to the n, except that the 2.6-bit codec's top level moves
// by (magnitude + 1/2) times 10; the sample stays within 0 and 255. The level rises after the
// largest magnitudes (5 to 7 of 4-bit codes, 3 of 3-bit ones, 1 of 2-bit ones) up to its top (3,
// 4 and 5 for 4, 2.6 and 2 bits) and falls after a magnitude of 0 down to 0.
class DescribedDecoder {
public:
    DescribedDecoder(int codeBits) : codeBits_(codeBits) {}

    std::vector<int> decode(const std::vector<uint8_t>& bytes) {
        std::vector<int> out;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (!started_) {
                sample_ = bytes[i];
                started_ = true;
                out.push_back(sample_);
                continue;
            }
            const int b = bytes[i];
            if (codeBits_ == 4) {
                out.push_back(step(b / 16, 4));
                out.push_back(step(b % 16, 4));
            } else if (codeBits_ == 3) {
                out.push_back(step(b / 32, 3));
                out.push_back(step(b / 4 % 8, 3));
                out.push_back(step(b % 4 * 2, 3));
            } else {
                for (int shift : {64, 16, 4, 1}) out.push_back(step(b / shift % 4, 2));
            }
        }
        return out;
    }

private:
    int step(int code, int bits) {
        const int half = 1 << (bits - 1);
        const bool negative = code >= half;
        const int magnitude = code % half;
        const int top = bits == 4 ? 3 : bits == 3 ? 4 : 5;
        double stride = magnitude;
        if (level_ > 0) stride = (magnitude + 0.5) * (bits == 3 && level_ == 4 ? 10 : 1 << level_);
        sample_ = std::min(255, std::max(0, sample_ + static_cast<int>(negative ? -stride : stride)));
        const int largest = bits == 4 ? 5 : half - 1;
        if (magnitude >= largest) level_ = std::min(top, level_ + 1);
        if (magnitude == 0) level_ = std::max(0, level_ - 1);
        return sample_;
    }

    int codeBits_;
    bool started_ = false;
    int sample_ = 0;
    int level_ = 0;
};

TEST(AdpcmDecoder, AgreesWithTheDescribedCodecsOnLongRunsOfCodes) {
    struct Codec {
        AdpcmCodec codec;
        int bits;
    };
    uint32_t seed = 12345;
    auto nextByte = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (const Codec c : {Codec{AdpcmCodec::FourBit, 4}, Codec{AdpcmCodec::TwoPointSixBit, 3},
                          Codec{AdpcmCodec::TwoBit, 2}}) {
        // Runs of loud codes, of quiet ones and of noise, so that every level and both clamps are met.
        std::vector<uint8_t> bytes = {128};
        for (int run = 0; run < 60; ++run) {
            for (int i = 0; i < 40; ++i) {
                const uint8_t noise = nextByte();
                bytes.push_back(run % 3 == 0 ? noise : run % 3 == 1 ? static_cast<uint8_t>(noise | 0x77)
                                                                    : static_cast<uint8_t>(noise & 0x88));
            }
        }
        DescribedDecoder described(c.bits);
        const std::vector<int> expected = described.decode(bytes);
        AdpcmDecoder decoder(c.codec);
        std::vector<uint8_t> out;
        // In two calls, as a sound and its continuation block.
        decoder.decode(bytes.data(), 1000, out);
        decoder.decode(bytes.data() + 1000, bytes.size() - 1000, out);
        ASSERT_EQ(out.size(), expected.size()) << c.bits;
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << c.bits << "-bit code " << i;
    }
}

TEST(AdpcmDecoder, LaterCallsContinueWithoutAReferenceByte) {
    // The same bytes as the 4-bit case, split after the second byte: level and sample carry on.
    AdpcmDecoder decoder(AdpcmCodec::FourBit);
    std::vector<uint8_t> out;
    const uint8_t first[] = {128, 0x12, 0x7F};
    const uint8_t second[] = {0x08, 0x77};
    decoder.decode(first, sizeof first, out);
    decoder.decode(second, sizeof second, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{128, 129, 131, 138, 123, 125, 124, 131, 146}));

    AdpcmDecoder empty(AdpcmCodec::TwoBit);
    out.clear();
    empty.decode(nullptr, 0, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace gf
