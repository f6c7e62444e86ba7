// Tests of the waveform columns.
#include "audio/Waveform.h"

#include <gtest/gtest.h>

namespace gf {
namespace {

Pcm pcmOf(int channels, std::vector<int16_t> samples) {
    Pcm p;
    p.sampleRate = 8000;
    p.channels = channels;
    p.samples = std::move(samples);
    return p;
}

std::vector<std::pair<int, int>> lowHigh(const std::vector<WaveColumn>& columns) {
    std::vector<std::pair<int, int>> out;
    for (const WaveColumn& c : columns) out.push_back({c.low, c.high});
    return out;
}

TEST(Waveform, ColumnsHoldTheLowestAndHighestSampleOfTheirSpan) {
    struct Case {
        const char* what;
        Pcm pcm;
        int columns;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"two frames a column", pcmOf(1, {1, -5, 3, 7}), 2, {{-5, 1}, {3, 7}}},
        // Spans [0, 3), [3, 6), [6, 10).
        {"uneven spans", pcmOf(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 3, {{0, 2}, {3, 5}, {6, 9}}},
        {"both channels", pcmOf(2, {100, -100, 5, 6, -7, 300, 1, 1}), 2, {{-100, 100}, {-7, 300}}},
        // Fewer frames than columns: column c shows frame c * 2 / 4.
        {"more columns than frames", pcmOf(1, {-3, 9}), 4, {{-3, -3}, {-3, -3}, {9, 9}, {9, 9}}},
        {"extremes", pcmOf(1, {-32768, 32767}), 1, {{-32768, 32767}}},
        {"no frames", pcmOf(1, {}), 5, {}},
        {"no columns", pcmOf(1, {1, 2}), 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lowHigh(waveformColumns(c.pcm, c.columns)), c.expected) << c.what;
}

}  // namespace
}  // namespace gf
