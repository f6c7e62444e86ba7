// Tests of the waveform columns.
#include "audio/Waveform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gf {
namespace {

// Samples are interleaved by channel, so their count must be a multiple of channels. The bit depth
// stays at Pcm's default.
Pcm pcmOf(int channels, std::vector<int16_t> samples) {
    Pcm p;
    p.sampleRate = 8000;
    p.channels = channels;
    p.samples = std::move(samples);
    return p;
}

// Turns columns into pairs, which EXPECT_EQ can both compare and print when a case fails.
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
    // Column c of n covers the frames from c * frames / n up to (c + 1) * frames / n, rounded
    // down. A column takes in the samples of both channels: the first of the stereo case covers
    // 100, -100, 5 and 6, giving -100 and 100. Without frames or without columns the result is
    // empty, not a row of zeros.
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

TEST(WaveformBuilder, GivesTheWholeSoundsColumnsWhateverTheBlocks) {
    // A sound of varied samples: frame f of channel k is (f * 7919 + k * 104729) mod 65536 - 32768.
    const auto soundOf = [](int channels, size_t frames) {
        Pcm pcm;
        pcm.sampleRate = 8000;
        pcm.channels = channels;
        for (size_t f = 0; f < frames; ++f)
            for (int k = 0; k < channels; ++k)
                pcm.samples.push_back(static_cast<int16_t>((f * 7919 + static_cast<size_t>(k) * 104729) % 65536 - 32768));
        return pcm;
    };
    struct Case {
        int channels;
        size_t frames;
        int columns;
        size_t block;
    };
    // The blocks are single frames, a size that leaves a last block of one frame (1000 = 3 * 333 +
    // 1), a sound with fewer frames than columns, one block larger than the whole sound, and ten
    // even blocks.
    const Case cases[] = {{1, 1000, 97, 1}, {2, 1000, 97, 333}, {2, 5, 12, 2}, {1, 3, 3, 10}, {2, 44100, 640, 4410}};
    for (const Case& c : cases) {
        const Pcm pcm = soundOf(c.channels, c.frames);
        const std::vector<WaveColumn> whole = waveformColumns(pcm, c.columns);
        // The builder is told the total number of frames at the start, because the span of each
        // column depends on it.
        WaveformBuilder builder(c.frames, c.channels, c.columns);
        size_t lastDone = 0;
        for (size_t f = 0; f < c.frames; f += c.block) {
            // add takes a count of frames, while the pointer moves over single samples, hence the
            // factor of channels. The minimum shortens the last block, so that nothing is read
            // past the end of the samples.
            builder.add(pcm.samples.data() + f * static_cast<size_t>(c.channels), std::min(c.block, c.frames - f));
            // The columns done so far never change afterwards.
            const std::vector<WaveColumn> done = builder.doneColumns();
            ASSERT_GE(done.size(), lastDone);
            EXPECT_EQ(lowHigh(done), lowHigh({whole.begin(), whole.begin() + static_cast<long>(done.size())}));
            lastDone = done.size();
        }
        // The last block completes the last column by itself; no closing call is needed.
        EXPECT_EQ(lowHigh(builder.doneColumns()), lowHigh(whole)) << c.frames << " frames, " << c.columns;
    }
    EXPECT_TRUE(WaveformBuilder(0, 2, 10).doneColumns().empty());
}

}  // namespace
}  // namespace gf
