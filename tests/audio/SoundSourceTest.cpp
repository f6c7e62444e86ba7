// Sound sources and the read-ahead worker: every frame once, in order, whatever the reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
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
    // The counter may be left out. When given, it is not owned and must outlive the source. It is
    // atomic because a RenderAhead worker writes it while the test thread may read it.
    explicit CountingSource(int64_t frames, std::atomic<int64_t>* made = nullptr) : frames_(frames), made_(made) {}
    int sampleRate() const override { return 8000; }
    int channels() const override { return 2; }
    int64_t totalFrames() const override { return frames_; }
    // Gives the smaller of maxFrames and the frames left, so the last read can be short and later
    // ones return 0. The opposite signs in a pair reveal swapped channels or a shift by one
    // sample, and the remainder keeps values within 16 bits: frame 32768 starts again at 0.
    size_t read(int16_t* out, size_t maxFrames) override {
        const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(maxFrames), frames_ - next_));
        for (size_t i = 0; i < n; ++i, ++next_) {
            out[2 * i] = static_cast<int16_t>(next_ % 32768);
            out[2 * i + 1] = static_cast<int16_t>(-(next_ % 32768));
        }
        // Stores the position reached, not a sum over the reads, so after a seek back the number
        // falls again.
        if (made_) *made_ = next_;
        return n;
    }
    // The clamp keeps frames_ - next_ from going negative in read, where the cast to size_t would
    // turn it into a huge count.
    void seek(int64_t frame) override { next_ = std::clamp<int64_t>(frame, 0, frames_); }

private:
    int64_t frames_;
    int64_t next_ = 0;
    std::atomic<int64_t>* made_;
};

// Reads until a read returns 0, so a short read in the middle does not end it. The chunk is in
// frames while the buffer and the copy are in samples, hence the factor of the channel count.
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
    // Five frames read three at a time come as 3, then 2, then 0: a short read tells how many
    // frames are valid.
    ASSERT_EQ(source.read(out, 3), 3u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
    ASSERT_EQ(source.read(out, 3), 2u);
    // Only the four samples of the two frames just read are compared; the rest of the buffer is
    // not part of the result.
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{4, -4, 5, -5}));
    EXPECT_EQ(source.read(out, 3), 0u);
}

TEST(EntrySoundSource, VoicesDecodeAndSongsRenderAsTheyAreRead) {
    // A voice of three 8-bit samples at the time constant 156: 1000000 / (256 - 156) = 10000 Hz.
    const Bytes voc = demo::VoiceBuilder().sound(156, 0, bytesOf({128, 228, 28})).end().bytes();
    auto voice = entrySoundSource(SoundKind::Voice, voc, "VOC 1", defaultInstrumentBank());
    EXPECT_EQ(voice->sampleRate(), 10000);
    EXPECT_EQ(voice->channels(), 1);
    // Three frames in chunks of two also cover a short last read. The 8-bit samples are unsigned
    // around 128, so 128 is silence, 228 is above it and 28 below.
    EXPECT_EQ(readAll(*voice, 2), from8({128, 228, 28}));

    // A song read in small chunks sounds exactly as the whole rendering.
    const Bytes song = demo::buildMidiFile(0, 96, {demo::noteTrack(0, 1, {{0, 48, 69}, {48, 48, 72}})});
    const InstrumentBank bank = demo::demoInstrumentBank();
    auto source = entrySoundSource(SoundKind::Midi, song, "MIDI 1", bank);
    EXPECT_EQ(source->sampleRate(), 44100);
    EXPECT_EQ(source->channels(), 2);
    // The reference is rendered in one go from the same bytes and bank. The comparison is exact,
    // so a chunk boundary must not disturb the state of the synthesis.
    const Pcm whole = renderSong(readMidiFile(song, "MIDI 1"), bank);
    // The length has to be known before anything is read, since readAll runs only afterwards.
    EXPECT_EQ(source->totalFrames(), static_cast<int64_t>(whole.frames()));
    EXPECT_EQ(readAll(*source, 777), whole.samples);
}

TEST(EntrySoundSource, BanksAndBadBytesAreErrorsNamingTheEntry) {
    // The bank here is well formed, so its error is about the kind and not about the contents. The
    // song's header is complete but counts 0 tracks.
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
    // Only the creation is inside the lambda, so bad bytes must fail there and not at the first
    // read.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { entrySoundSource(c.kind, c.bytes, "entry 4", defaultInstrumentBank()); }), c.error);
}

TEST(RenderAhead, PassesOnEveryFrameOnceInOrderWhateverTheReads) {
    constexpr int64_t kFrames = 10000;
    // The source has more than three times the 3000 frames of read-ahead, so the worker has to
    // refill the buffer while the test reads.
    RenderAhead ahead(std::make_unique<CountingSource>(kFrames), 3000);
    EXPECT_EQ(ahead.sampleRate(), 8000);
    EXPECT_EQ(ahead.channels(), 2);
    EXPECT_EQ(ahead.totalFrames(), kFrames);
    std::vector<int16_t> got, buffer(2 * 700);
    size_t size = 1;
    // The loop ends on finished() and appends just the n frames delivered, so a read shorter than
    // asked neither ends the test nor adds stale samples.
    while (!ahead.finished()) {
        ahead.waitForFrames(size);
        const size_t n = ahead.read(buffer.data(), size);
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<long>(2 * n));
        size = size % 700 + 13;  // reads of changing sizes
    }
    // The exact count catches lost and doubled frames, and as an ASSERT it keeps the indexes of
    // the loop below inside the vector.
    ASSERT_EQ(got.size(), 2u * kFrames);
    for (int64_t f = 0; f < kFrames; ++f) {
        ASSERT_EQ(got[2 * f], f % 32768) << "frame " << f;
        ASSERT_EQ(got[2 * f + 1], -(f % 32768)) << "frame " << f;
    }
    EXPECT_EQ(ahead.read(buffer.data(), 10), 0u);
}

TEST(RenderAhead, RendersOnlyAsFarAheadAsAskedAndStopsWhenDestroyed) {
    // Declared outside the block so that it outlives the worker, which writes to it through the
    // source.
    std::atomic<int64_t> made{0};
    constexpr size_t kAhead = 4096;
    {
        // An hour of sound: the worker must wait for the player, and must stop when told.
        RenderAhead ahead(std::make_unique<CountingSource>(int64_t{8000} * 3600, &made), kAhead);
        EXPECT_TRUE(ahead.waitForFrames(kAhead));
        EXPECT_GE(ahead.bufferedFrames(), kAhead);
        // The worker renders whole chunks, so it may pass the asked amount by up to one chunk.
        EXPECT_LE(ahead.bufferedFrames(), kAhead + RenderAhead::kChunkFrames);
        // Asking for more than the buffer holds waits only until it is full.
        EXPECT_TRUE(ahead.waitForFrames(kAhead * 100));
        std::vector<int16_t> buffer(2 * kAhead);
        EXPECT_EQ(ahead.read(buffer.data(), kAhead), kAhead);
        // Reading made room, so the worker must wake up and fill the buffer again.
        EXPECT_TRUE(ahead.waitForFrames(kAhead));
        EXPECT_FALSE(ahead.finished());
    }
    // Read after the destructor, when the count stands still. Two fillings come to about 2 *
    // kAhead and a chunk; the bound leaves some room above that, yet is tiny beside the 28800000
    // frames of the hour.
    EXPECT_LE(made.load(), static_cast<int64_t>(3 * kAhead + 2 * RenderAhead::kChunkFrames));
}

TEST(RenderAhead, AnEmptySourceIsFinishedAtOnce) {
    RenderAhead ahead(std::make_unique<CountingSource>(0), 100);
    // False means that no frame will come. The wait has to return here although the buffer never
    // fills.
    EXPECT_FALSE(ahead.waitForFrames(1));
    EXPECT_TRUE(ahead.finished());
}

TEST(RenderAhead, ASeekDropsWhatWasReadAheadAndGoesOnFromThere) {
    constexpr int64_t kFrames = 20000;
    RenderAhead ahead(std::make_unique<CountingSource>(kFrames), 3000);
    std::vector<int16_t> buffer(2 * 500);
    ahead.waitForFrames(500);
    ASSERT_EQ(ahead.read(buffer.data(), 500), 500u);
    // Counts what the reader has taken, not what the worker has made, which may be up to the
    // read-ahead further on.
    EXPECT_EQ(ahead.nextFrame(), 500);
    // The targets are far beyond the 3000 frames read ahead, then back before the current
    // position, then exactly ten frames before the end.
    for (int64_t to : {int64_t{12345}, int64_t{100}, kFrames - 10}) {
        ahead.seek(to);
        EXPECT_EQ(ahead.nextFrame(), to);
        ahead.waitForFrames(10);
        ASSERT_EQ(ahead.read(buffer.data(), 10), 10u);
        // A leftover frame from before the seek would show at once, as each left sample is the
        // number of its frame.
        for (int64_t f = 0; f < 10; ++f) ASSERT_EQ(buffer[static_cast<size_t>(2 * f)], (to + f) % 32768) << to;
    }
    ahead.waitForFrames(10);
    EXPECT_EQ(ahead.read(buffer.data(), 10), 0u);
    EXPECT_TRUE(ahead.finished());
    // After the end a seek back plays again.
    ahead.seek(7);
    // Must hold directly after the seek, before the worker has made a new frame; otherwise a
    // player would stop here.
    EXPECT_FALSE(ahead.finished());
    ahead.waitForFrames(1);
    ASSERT_EQ(ahead.read(buffer.data(), 1), 1u);
    EXPECT_EQ(buffer[0], 7);
}

TEST(SongRenderer, ASeekGoesOnFromThereWithTheNotesSoundingThere) {
    // One long note from 0 to 1.5 s, and a second from 1 s.
    const Bytes file =
        demo::buildMidiFile(0, 480, {demo::noteTrack(0, 0, {{0, 1440, 60, 100}, {960, 480, 67, 100}})});
    const MidiSong song = readMidiFile(file, "MIDI 1");
    SongRenderer renderer(song, demo::demoInstrumentBank(), FmEmulator::Fast);
    // The length is taken before any seek and serves below as the fixed measure for the frames
    // that remain.
    const int64_t total = renderer.totalFrames();
    renderer.seek(44100);  // at 1 s: both notes start there afresh
    // The position counts the skipped second as rendered.
    EXPECT_EQ(renderer.renderedFrames(), 44100);
    std::vector<int16_t> block(2 * 4410);
    ASSERT_EQ(renderer.render(block.data(), 4410), 4410u);
    double energy = 0;
    for (int16_t s : block) energy += std::abs(s);
    // Only checks that something sounds: without restarting the notes held at the seek point, the
    // long note would be missing from the block.
    EXPECT_GT(energy, 0);
    // The rest of the song, then nothing; a seek past the end leaves nothing to render.
    size_t rest = 4410;
    while (size_t n = renderer.render(block.data(), 4410)) rest += n;
    // The count starts with the 4410 frames of the first block. Together with the rest it must
    // fill the song exactly, so a seek changes neither the end nor the length.
    EXPECT_EQ(static_cast<int64_t>(rest), total - 44100);
    renderer.seek(total + 5);
    EXPECT_TRUE(renderer.finished());
    // Back to the start: the same sound as a fresh renderer.
    renderer.seek(0);
    SongRenderer fresh(song, demo::demoInstrumentBank(), FmEmulator::Fast);
    std::vector<int16_t> again(2 * 4410), first(2 * 4410);
    renderer.render(again.data(), 4410);
    fresh.render(first.data(), 4410);
    // Exact equality means that the seek to 0 also clears the state of the emulator; a note still
    // ringing from the earlier rendering would change the samples.
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace gf::test
