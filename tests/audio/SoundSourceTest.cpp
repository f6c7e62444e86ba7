// Sound sources and the read-ahead worker: every frame once, in order, whatever the reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/RenderAhead.h"
#include "audio/SoundSource.h"
#include "demo/DemoAudio.h"
#include "demo/SoundBuilder.h"

namespace gf::test {
namespace {

// Frames whose two samples are +index and -index (mod 32768), counted as they are made.
class CountingSource : public SoundSource {
public:
    explicit CountingSource(int64_t frames, std::atomic<int64_t>* made = nullptr) : frames_(frames), made_(made) {}
    int sampleRate() const override { return 8000; }
    int channels() const override { return 2; }
    int64_t totalFrames() const override { return frames_; }
    size_t read(int16_t* out, size_t maxFrames) override {
        const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(maxFrames), frames_ - next_));
        for (size_t i = 0; i < n; ++i, ++next_) {
            out[2 * i] = static_cast<int16_t>(next_ % 32768);
            out[2 * i + 1] = static_cast<int16_t>(-(next_ % 32768));
        }
        if (made_) *made_ = next_;
        return n;
    }

private:
    int64_t frames_;
    int64_t next_ = 0;
    std::atomic<int64_t>* made_;
};

std::vector<int16_t> readAll(SoundSource& source, size_t chunk) {
    std::vector<int16_t> all, buffer(chunk * static_cast<size_t>(source.channels()));
    while (size_t n = source.read(buffer.data(), chunk))
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<long>(n * source.channels()));
    return all;
}

TEST(PcmSource, ReadsTheSamplesInOrderThenNothing) {
    Pcm pcm;
    pcm.sampleRate = 11025;
    pcm.channels = 2;
    pcm.samples = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    PcmSource source(pcm);
    EXPECT_EQ(source.sampleRate(), 11025);
    EXPECT_EQ(source.channels(), 2);
    EXPECT_EQ(source.totalFrames(), 5);
    int16_t out[6] = {};
    ASSERT_EQ(source.read(out, 3), 3u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
    ASSERT_EQ(source.read(out, 3), 2u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{4, -4, 5, -5}));
    EXPECT_EQ(source.read(out, 3), 0u);
}

TEST(EntrySoundSource, VoicesDecodeAndSongsRenderAsTheyAreRead) {
    // A voice of three 8-bit samples at the time constant 156: 1000000 / (256 - 156) = 10000 Hz.
    const Bytes voc = demo::VoiceBuilder().sound(156, 0, bytesOf({128, 228, 28})).end().bytes();
    auto voice = entrySoundSource(SoundKind::Voice, voc, "VOC 1", defaultInstrumentBank());
    EXPECT_EQ(voice->sampleRate(), 10000);
    EXPECT_EQ(voice->channels(), 1);
    EXPECT_EQ(readAll(*voice, 2), from8({128, 228, 28}));

    // A song read in small chunks sounds exactly as the whole rendering.
    const Bytes song = demo::buildMidiFile(0, 96, {demo::noteTrack(0, 1, {{0, 48, 69}, {48, 48, 72}})});
    const InstrumentBank bank = demo::demoInstrumentBank();
    auto source = entrySoundSource(SoundKind::Midi, song, "MIDI 1", bank);
    EXPECT_EQ(source->sampleRate(), 44100);
    EXPECT_EQ(source->channels(), 2);
    const Pcm whole = renderSong(readMidiFile(song, "MIDI 1"), bank);
    EXPECT_EQ(source->totalFrames(), static_cast<int64_t>(whole.frames()));
    EXPECT_EQ(readAll(*source, 777), whole.samples);
}

TEST(EntrySoundSource, BanksAndBadBytesAreErrorsNamingTheEntry) {
    const struct {
        SoundKind kind;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {SoundKind::InstrumentBank, demo::buildInstrumentBank(demo::demoInstrumentBank()),
         "error 13: entry 4: an instrument bank holds no sound to play or write as a wave file."},
        {SoundKind::None, bytesOf({1, 2, 3}), "error 13: entry 4: not a sound of a known kind."},
        {SoundKind::Midi, bytesOf({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 1, 0}),
         "error 9: entry 4: the header announces no tracks."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { entrySoundSource(c.kind, c.bytes, "entry 4", defaultInstrumentBank()); }), c.error);
}

TEST(RenderAhead, PassesOnEveryFrameOnceInOrderWhateverTheReads) {
    constexpr int64_t kFrames = 10000;
    RenderAhead ahead(std::make_unique<CountingSource>(kFrames), 3000);
    EXPECT_EQ(ahead.sampleRate(), 8000);
    EXPECT_EQ(ahead.channels(), 2);
    EXPECT_EQ(ahead.totalFrames(), kFrames);
    std::vector<int16_t> got, buffer(2 * 700);
    size_t size = 1;
    while (!ahead.finished()) {
        ahead.waitForFrames(size);
        const size_t n = ahead.read(buffer.data(), size);
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<long>(2 * n));
        size = size % 700 + 13;  // reads of changing sizes
    }
    ASSERT_EQ(got.size(), 2u * kFrames);
    for (int64_t f = 0; f < kFrames; ++f) {
        ASSERT_EQ(got[2 * f], f % 32768) << "frame " << f;
        ASSERT_EQ(got[2 * f + 1], -(f % 32768)) << "frame " << f;
    }
    EXPECT_EQ(ahead.read(buffer.data(), 10), 0u);
}

TEST(RenderAhead, RendersOnlyAsFarAheadAsAskedAndStopsWhenDestroyed) {
    std::atomic<int64_t> made{0};
    constexpr size_t kAhead = 4096;
    {
        // An hour of sound: the worker must wait for the player, and must stop when told.
        RenderAhead ahead(std::make_unique<CountingSource>(int64_t{8000} * 3600, &made), kAhead);
        EXPECT_TRUE(ahead.waitForFrames(kAhead));
        EXPECT_GE(ahead.bufferedFrames(), kAhead);
        EXPECT_LE(ahead.bufferedFrames(), kAhead + RenderAhead::kChunkFrames);
        // Asking for more than the buffer holds waits only until it is full.
        EXPECT_TRUE(ahead.waitForFrames(kAhead * 100));
        std::vector<int16_t> buffer(2 * kAhead);
        EXPECT_EQ(ahead.read(buffer.data(), kAhead), kAhead);
        EXPECT_TRUE(ahead.waitForFrames(kAhead));
        EXPECT_FALSE(ahead.finished());
    }
    EXPECT_LE(made.load(), static_cast<int64_t>(3 * kAhead + 2 * RenderAhead::kChunkFrames));
}

TEST(RenderAhead, AnEmptySourceIsFinishedAtOnce) {
    RenderAhead ahead(std::make_unique<CountingSource>(0), 100);
    EXPECT_FALSE(ahead.waitForFrames(1));
    EXPECT_TRUE(ahead.finished());
}

}  // namespace
}  // namespace gf::test
