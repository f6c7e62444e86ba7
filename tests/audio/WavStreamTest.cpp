// Tests of the block-by-block wave writer: the same bytes as the whole-file writer, progress and
// Cancel, and a song's file never whole in memory.
#include "audio/WavStream.h"

#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "audio/WavFile.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

using demo::buildMidiFile;
using demo::noteTrack;

// Keeps only the header and counts the rest, and the largest piece it was given.
class CountingSink final : public ByteSink {
public:
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override {
        for (size_t i = 0; i < size && head.size() < kWavHeaderSize; ++i) head.push_back(data[i]);
        total += size;
        largest = std::max(largest, size);
    }
    Bytes head;
    uint64_t total = 0;
    size_t largest = 0;
};

MidiSong songOfSeconds(int seconds) {
    // One quarter note is half a second at the default tempo; 480 ticks a quarter.
    const uint32_t ticks = static_cast<uint32_t>(seconds) * 2 * 480;
    return readMidiFile(buildMidiFile(0, 480, {noteTrack(0, 0, {{0, ticks, 60, 100}})}), "MIDI 1");
}

TEST(WavStream, ASongWrittenInBlocksIsTheFileOfTheWholeRendering) {
    const MidiSong song = songOfSeconds(3);
    const InstrumentBank bank = defaultInstrumentBank();
    MemorySink sink;
    const WavWriteResult result = writeSongWav(song, bank, FmEmulator::Fast, sink);
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.cut);
    // 3 s of song and the second of release after it.
    EXPECT_EQ(result.frames, 4u * 44100u);
    EXPECT_EQ(sink.bytes, wavFileImage(renderSong(song, bank, FmEmulator::Fast)));
}

TEST(WavStream, PcmOfEitherDepthGivesTheWholeFileWriterBytes) {
    Pcm odd;  // 8-bit mono of an odd count: the pad byte comes last
    odd.sampleRate = 8000;
    odd.bitsPerSample = 8;
    odd.samples = test::from8({0, 1, 2});
    MemorySink sink;
    writePcmWav(odd, sink);
    EXPECT_EQ(sink.bytes, (Bytes{'R', 'I', 'F', 'F', 40, 0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16,  0,   0,   0,   1,  0, 1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0,
                                 1,   0,   8,   0,   'd', 'a', 't', 'a', 3,   0,   0,   0,   0,   1,   2,   0}));
}

TEST(WavStream, ProgressCountsTheFramesAndCanStopTheWrite) {
    const MidiSong song = songOfSeconds(5);
    std::vector<uint64_t> seen;
    CountingSink sink;
    const WavWriteResult result =
        writeSongWav(song, defaultInstrumentBank(), FmEmulator::Fast, sink, [&](uint64_t done, uint64_t total) {
            EXPECT_EQ(total, 6u * 44100u);
            seen.push_back(done);
            return seen.size() < 2;  // Cancel at the second block
        });
    EXPECT_FALSE(result.finished);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_EQ(result.frames, seen[1]);
    EXPECT_EQ(sink.total, kWavHeaderSize + seen[1] * 4);
}

TEST(WavStream, TheHeaderOfACutSongCountsItsLengthBeforeAnyBlockIsWritten) {
    // A note and then a delta of 0x0FFFFFFF ticks: the song runs into the 30-minute limit.
    const Bytes file = buildMidiFile(
        0, 96, {Bytes{0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x8F, 0xFF, 0xFF, 0x7F, 0x3C, 0x00}});
    const MidiSong song = readMidiFile(file, "MIDI 2");
    ASSERT_TRUE(song.cut);
    CountingSink sink;
    const WavWriteResult result = writeSongWav(song, defaultInstrumentBank(), FmEmulator::Fast, sink,
                                               [](uint64_t, uint64_t) { return false; });
    EXPECT_TRUE(result.cut);
    EXPECT_FALSE(result.finished);
    const uint32_t dataSize = (30 * 60 + 1) * 44100u * 4;
    ASSERT_EQ(sink.head.size(), kWavHeaderSize);
    EXPECT_EQ(sink.head, wavHeader(44100, 2, 16, (30 * 60 + 1) * 44100u));
    EXPECT_EQ(sink.head[40] | sink.head[41] << 8 | sink.head[42] << 16 | uint32_t{sink.head[43]} << 24, dataSize);
    // Blocks, not the song: a piece is at most 256 kB.
    EXPECT_LE(sink.largest, size_t{256} << 10);
}

}  // namespace
}  // namespace gf
