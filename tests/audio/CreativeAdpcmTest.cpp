// Tests of the voice files' ADPCM decoder on hand-made codes, every value worked out by hand.
#include "audio/CreativeAdpcm.h"

#include <gtest/gtest.h>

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
        // Reference 128. 0x12: +1 -> 129, +2 -> 131 (step stays 0). 0x7F: +7 -> 138 (step 1),
        // -(7 << 1) -> 124 (step 2). 0x08: +0 (step 1), -0 (step 0). 0x77: +7 -> 131 (step 1),
        // +14 -> 145 (step 2).
        {"4-bit", AdpcmCodec::FourBit, {128, 0x12, 0x7F, 0x08, 0x77}, {128, 129, 131, 138, 124, 124, 124, 131, 145}},
        // Reference 250: +7 -> 255 (clamped; step 1), +14 -> 255 (step 2). 0xF5: -(7 << 2) = -28
        // -> 227 (step 3), +(5 << 3) = +40 -> 255 (step 3).
        {"4-bit clamps high", AdpcmCodec::FourBit, {250, 0x77, 0xF5}, {250, 255, 255, 227, 255}},
        // Reference 3: -7 -> 0 (step 1), -(1 << 1) -> 0 (step 1).
        {"4-bit clamps low", AdpcmCodec::FourBit, {3, 0xF9}, {3, 0, 0}},
        // Reference 100. 0b011'111'01: 3 -> +(3 << 1) = 106 (step 1), 7 = minus 3 -> -(3 << 2) = 94
        // (step 2), the short code 01 is 010 = +2 -> +(2 << 3) = 110 (step stays 2).
        {"2.6-bit", AdpcmCodec::TwoPointSixBit, {100, 0x7D}, {100, 106, 94, 110}},
        // Reference 128. 0b01'01'11'00: +1 << 2 -> 132 (step 1), +1 << 3 -> 140 (step 2),
        // -(1 << 4) -> 124 (step 3), 0 -> 124 (step 2).
        {"2-bit", AdpcmCodec::TwoBit, {128, 0x5C}, {128, 132, 140, 124, 124}},
    };
    for (const AdpcmCase& c : cases) {
        AdpcmDecoder decoder(c.codec);
        std::vector<uint8_t> out;
        decoder.decode(c.bytes.data(), c.bytes.size(), out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(AdpcmDecoder, LaterCallsContinueWithoutAReferenceByte) {
    // The same bytes as the 4-bit case, split after the second byte: step and sample carry on.
    AdpcmDecoder decoder(AdpcmCodec::FourBit);
    std::vector<uint8_t> out;
    const uint8_t first[] = {128, 0x12, 0x7F};
    const uint8_t second[] = {0x08, 0x77};
    decoder.decode(first, sizeof first, out);
    decoder.decode(second, sizeof second, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{128, 129, 131, 138, 124, 124, 124, 131, 145}));

    AdpcmDecoder empty(AdpcmCodec::TwoBit);
    out.clear();
    empty.decode(nullptr, 0, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace gf
