// Tests of the song renderer through both chip emulators: the pitch and length of a note, the
// instruments of a program change, tempo changes, chunked rendering and the song's end.
#include "audio/SongRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioTestSupport.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

using demo::buildMidiFile;
using demo::NoteSpec;
using demo::noteTrack;
using demo::TrackBuilder;
using test::leftSide;
using test::peakFrequency;
using test::powerAt;
using test::rms;

// A double, so the sums below that turn seconds into frames and back are done in floating point.
constexpr double kRate = SongRenderer::kSampleRate;
constexpr int kSine = 10, kOctave = 11;  // test bank programs

// A bank whose program 10 is a plain sine at the note's pitch (the modulator silent, the
// carrier at full level, instant attack and release) and program 11 the same an octave up
// (carrier multiplier 2).
InstrumentBank testBank() {
    // Starts from a copy of the default bank, so only programs 10 and 11 differ from it.
    InstrumentBank bank = defaultInstrumentBank();
    FmInstrument sine;
    // The low digit is the frequency multiplier: 1 here keeps the note's own pitch, and the 0x22
    // below doubles it.
    sine.modCharacter = 0x21;
    sine.carCharacter = 0x21;
    // Levels are attenuations, so 63 is the quietest a modulator can be and 0 the loudest a
    // carrier can be. With the modulator this quiet, the carrier's sine is left practically
    // unmodulated.
    sine.modScaling = 63;
    sine.carScaling = 0;
    // The tests time notes by their loudness, so the envelope has to rise at once, stay level
    // while the key is held and drop at once on release. A slower envelope would shift the
    // measured edges.
    sine.modAttackDecay = sine.carAttackDecay = 0xF0;
    sine.modSustainRelease = sine.carSustainRelease = 0x0F;
    bank.instruments[kSine] = sine;
    // The bank already holds its own copy of the sine, so changing the carrier here affects
    // program 11 only.
    sine.carCharacter = 0x22;
    bank.instruments[kOctave] = sine;
    return bank;
}

MidiSong songOf(const Bytes& bytes) { return readMidiFile(bytes, "MIDI 1"); }

// At 480 ticks a quarter and 120 beats a minute a tick is 1/960 s.
constexpr uint32_t ticksAt(double seconds) { return static_cast<uint32_t>(seconds * 960 + 0.5); }

const char* nameOf(FmEmulator e) { return e == FmEmulator::Precise ? "precise" : "fast"; }

// The level of windows of window frames each; window w starts at w * window / 44100 s.
std::vector<double> windowRms(const std::vector<int16_t>& stereo, size_t window) {
    // The samples are interleaved, hence the 2 in the bound. A last partial window is dropped:
    // 88200 frames in windows of 220 give 400 levels and leave out 200 frames. Input shorter than
    // one window gives an empty result.
    std::vector<double> out;
    for (size_t at = 0; (at + window) * 2 <= stereo.size(); at += window)
        out.push_back(rms(leftSide(stereo, at, at + window)));
    return out;
}

// The left side between two times in seconds. Frame numbers are truncated: 0.245 s is 10804.5, so
// frame 10804. The caller must keep the end within the render.
std::vector<double> span(const Pcm& pcm, double from, double to) {
    return leftSide(pcm.samples, static_cast<size_t>(from * kRate), static_cast<size_t>(to * kRate));
}

// Times given to the track builder are gaps since the previous event, so 240, 480 and 240 ticks
// make up the song's one second.
TEST(SongRenderer, OneNoteSoundsAtItsPitchForItsDuration) {
    const struct {
        int note;
        double hz;  // 440 * 2^((note - 69) / 12)
    } notes[] = {{69, 440.0}, {60, 261.63}, {81, 880.0}};
    for (FmEmulator emulator : {FmEmulator::Precise, FmEmulator::Fast}) {
        for (const auto& n : notes) {
            SCOPED_TRACE(std::string(nameOf(emulator)) + " note " + std::to_string(n.note));
            // The note from 0.25 s to 0.75 s of a song of 1 s.
            const Bytes file = buildMidiFile(0, 480,
                                             {TrackBuilder()
                                                  .program(0, 0, kSine)
                                                  .noteOn(ticksAt(0.25), 0, n.note, 127)
                                                  .noteOff(ticksAt(0.5), 0, n.note)
                                                  .end(ticksAt(0.25))
                                                  .bytes()});
            const Pcm pcm = renderSong(songOf(file), testBank(), emulator);
            EXPECT_EQ(pcm.sampleRate, 44100);
            EXPECT_EQ(pcm.channels, 2);
            EXPECT_EQ(pcm.bitsPerSample, 16);
            // This has to stop the test on failure, because the spans below read as far as 2.0 s,
            // which is frame 88200.
            ASSERT_EQ(pcm.frames(), static_cast<size_t>(2 * kRate));  // 1 s and the 1 s tail

            // The span stays 0.05 s inside the note to keep its edges out of the measurement. The
            // tolerance also covers the chip's rounded pitches: note 60 becomes 690 in block 3,
            // about 261.72 Hz.
            EXPECT_NEAR(peakFrequency(span(pcm, 0.3, 0.7), kRate, n.hz * 0.8, n.hz * 1.2), n.hz, 2.0);
            // Loud while the note is held, silent before and soon after.
            const size_t window = 220;  // 5 ms
            const std::vector<double> level = windowRms(pcm.samples, window);
            // If no window is loud, first stays at 400 and last at 0. These read as 1.995 s and
            // 0.005 s, so a silent render fails both checks below.
            size_t first = level.size(), last = 0;
            for (size_t w = 0; w < level.size(); ++w) {
                if (level[w] < 0.02) continue;
                first = std::min(first, w);
                last = w;
            }
            // The note starts at frame 11025, inside window 50, which begins at frame 11000 or
            // 0.2494 s. The tolerance allows about one window either way.
            EXPECT_NEAR(static_cast<double>(first * window) / kRate, 0.25, 0.006);
            // Adding one gives the end of the last loud window. The wider tolerance leaves room
            // for the release.
            EXPECT_NEAR(static_cast<double>((last + 1) * window) / kRate, 0.75, 0.015);
            EXPECT_LT(rms(span(pcm, 0.0, 0.245)), 1e-3);
            EXPECT_LT(rms(span(pcm, 0.8, 2.0)), 1e-3);
            EXPECT_GT(rms(span(pcm, 0.3, 0.7)), 0.1);
        }
    }
}

TEST(SongRenderer, BothSidesAreTheSameAndBothEmulatorsAsLoud) {
    const Bytes file = buildMidiFile(0, 480, {noteTrack(0, kSine, {{0, ticksAt(0.5), 69, 100}})});
    double levels[2];
    int i = 0;
    for (FmEmulator emulator : {FmEmulator::Precise, FmEmulator::Fast}) {
        const Pcm pcm = renderSong(songOf(file), testBank(), emulator);
        // Stops at the first differing frame instead of reporting thousands of them.
        for (size_t f = 0; f < pcm.frames(); ++f) ASSERT_EQ(pcm.samples[2 * f], pcm.samples[2 * f + 1]) << f;
        levels[i++] = rms(span(pcm, 0.1, 0.4));
    }
    // The ratio is fast over precise, following the loop's order, and may differ by about 3 dB. If
    // both were silent the ratio would be NaN, which also fails.
    EXPECT_GT(levels[1] / levels[0], 0.7);
    EXPECT_LT(levels[1] / levels[0], 1.4);
}

TEST(SongRenderer, TwoChannelsAndAProgramChangeUseBothInstruments) {
    // Channel 1 plays the sine, channel 2 the octave instrument, the same note one after the
    // other; then channel 1 changes to the octave instrument for its second note.
    const Bytes channels = buildMidiFile(1, 480,
                                         {noteTrack(0, kSine, {{0, ticksAt(0.4), 69, 110}}),
                                          noteTrack(1, kOctave, {{ticksAt(0.5), ticksAt(0.4), 69, 110}})});
    // The gaps of 0.4, 0.05 and 0.05 s put the second note at 0.5 s, as in the two-track file, so
    // the same spans fit both.
    const Bytes change = buildMidiFile(0, 480,
                                       {TrackBuilder()
                                            .program(0, 0, kSine)
                                            .noteOn(0, 0, 69, 110)
                                            .noteOff(ticksAt(0.4), 0, 69)
                                            .program(ticksAt(0.05), 0, kOctave)
                                            .noteOn(ticksAt(0.05), 0, 69, 110)
                                            .noteOff(ticksAt(0.4), 0, 69)
                                            .end()
                                            .bytes()});
    for (FmEmulator emulator : {FmEmulator::Precise, FmEmulator::Fast}) {
        for (const Bytes* file : {&channels, &change}) {
            SCOPED_TRACE(std::string(nameOf(emulator)) + (file == &channels ? " two channels" : " program change"));
            const Pcm pcm = renderSong(songOf(*file), testBank(), emulator);
            const std::vector<double> first = span(pcm, 0.05, 0.35), second = span(pcm, 0.55, 0.85);
            // The search range holds both 440 and 880 Hz, so a note played with the wrong
            // instrument shows up as the other pitch.
            EXPECT_NEAR(peakFrequency(first, kRate, 300, 1000), 440, 2.0);
            EXPECT_NEAR(peakFrequency(second, kRate, 300, 1000), 880, 2.0);
            // A factor of 100 in power is 20 dB, which rules out the two instruments sounding
            // together.
            EXPECT_GT(powerAt(first, 440, kRate), 100 * powerAt(first, 880, kRate));
            EXPECT_GT(powerAt(second, 880, kRate), 100 * powerAt(second, 440, kRate));
        }
    }
}

TEST(SongRenderer, TempoChangesMoveTheNotes) {
    // Notes at ticks 0, 480, 960 and 1440 under 500000, then 250000 (from 480), then 1000000
    // (from 960) microseconds a quarter: they start at 0, 0.5, 0.75 and 1.75 s.
    TrackBuilder t;
    t.program(0, 0, kSine).noteOn(0, 0, 69, 127).noteOff(100, 0, 69);
    // The 100 ticks of the note and these 380 make 480. The tempo event comes before the note-on
    // at the same tick, so it governs the time from there on.
    t.tempo(380, 250000).noteOn(0, 0, 69, 127).noteOff(100, 0, 69);
    t.tempo(380, 1000000).noteOn(0, 0, 69, 127).noteOff(100, 0, 69);
    t.noteOn(380, 0, 69, 127).noteOff(100, 0, 69).end();
    const MidiSong song = songOf(buildMidiFile(0, 480, {t.bytes()}));
    for (FmEmulator emulator : {FmEmulator::Precise, FmEmulator::Fast}) {
        SCOPED_TRACE(nameOf(emulator));
        const Pcm pcm = renderSong(song, testBank(), emulator);
        // Finer than in the pitch test, as the onsets must be right to 4 ms, about two windows. It
        // is still most of a 440 Hz period (100 frames), so the level does not dip within a held
        // note.
        const size_t window = 88;  // 2 ms
        const std::vector<double> level = windowRms(pcm.samples, window);
        std::vector<double> onsets;
        for (size_t w = 1; w < level.size(); ++w)
            if (level[w] >= 0.02 && level[w - 1] < 0.02) onsets.push_back(static_cast<double>(w * window) / kRate);
        // The loop compares with the window before and so cannot see a note that starts in window
        // 0. Inserting at the front keeps the onsets in order.
        if (level[0] >= 0.02) onsets.insert(onsets.begin(), 0.0);
        ASSERT_EQ(onsets.size(), 4u);
        const double expected[] = {0.0, 0.5, 0.75, 1.75};
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(onsets[k], expected[k], 0.004) << k;
    }
}

TEST(SongRenderer, ChunksAddUpToTheWholeSongAndRestartRendersItAgain) {
    const Bytes file = buildMidiFile(1, 480,
                                     {noteTrack(0, 0, {{0, 400, 60}, {300, 500, 64}, {700, 400, 67}}),
                                      noteTrack(9, -1, {{0, 100, 36}, {480, 100, 38}})});
    const MidiSong song = songOf(file);
    for (FmEmulator emulator : {FmEmulator::Precise, FmEmulator::Fast}) {
        SCOPED_TRACE(nameOf(emulator));
        const Pcm whole = renderSong(song, defaultInstrumentBank(), emulator);
        // One renderer serves both passes, so the second shows whether a restart leaves anything
        // behind from the first.
        SongRenderer renderer(song, defaultInstrumentBank(), emulator);
        EXPECT_EQ(renderer.totalFrames(), static_cast<int64_t>(whole.frames()));
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int16_t> chunked;
            // Uneven sizes make chunk borders fall at varied places in the song. The largest must
            // not exceed the buffer, which holds two samples for each of 4410 frames.
            const size_t sizes[] = {1, 7, 1000, 4410};
            std::vector<int16_t> buffer(2 * 4410);
            for (size_t k = 0; !renderer.finished(); ++k) {
                const size_t n = renderer.render(buffer.data(), sizes[k % 4]);
                // Without this stop, a renderer that returned nothing yet never finished would
                // loop forever.
                ASSERT_GT(n, 0u);
                ASSERT_LE(n, sizes[k % 4]);
                chunked.insert(chunked.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(2 * n));
                ASSERT_EQ(renderer.renderedFrames(), static_cast<int64_t>(chunked.size() / 2));
            }
            EXPECT_EQ(renderer.render(buffer.data(), 100), 0u);
            // Compared as a plain truth value, so a failure does not print the samples.
            EXPECT_TRUE(chunked == whole.samples) << "pass " << pass;
            // Two silent renders would also be equal, so the song must be audible too.
            EXPECT_GT(rms(leftSide(chunked, 0, chunked.size() / 2)), 0.01);
            renderer.restart();
            EXPECT_EQ(renderer.renderedFrames(), 0);
        }
    }
}

TEST(SongRenderer, TheSongsEndReleasesEveryNote) {
    // A note that never ends, in a track that ends at 0.5 s.
    const Bytes hanging =
        buildMidiFile(0, 480, {TrackBuilder().program(0, 0, kSine).noteOn(0, 0, 69, 127).end(ticksAt(0.5)).bytes()});
    const Pcm pcm = renderSong(songOf(hanging), testBank(), FmEmulator::Fast);
    EXPECT_EQ(pcm.frames(), static_cast<size_t>(1.5 * kRate));
    // The sine holds its level while keyed, so the silence checked next can only come from a
    // release at the song's end.
    EXPECT_GT(rms(span(pcm, 0.1, 0.45)), 0.1);
    EXPECT_LT(rms(span(pcm, 0.55, 1.5)), 1e-3);

    const Pcm empty = renderSong(songOf(buildMidiFile(0, 480, {TrackBuilder().end().bytes()})), testBank());
    // With no events the song lasts 0 s and only the 1 s tail is left.
    EXPECT_EQ(empty.frames(), static_cast<size_t>(kRate));
    EXPECT_EQ(rms(leftSide(empty.samples, 0, empty.frames())), 0);
}

TEST(SongRenderer, SongsPastTheMaximumLengthStopThere) {
    // At one tick a quarter and the default tempo a tick lasts 0.5 s, so the second note would
    // come after some 134 million seconds.
    const Bytes endless =
        buildMidiFile(0, 1, {TrackBuilder().noteOn(0, 0, 60, 90).noteOn(0x0FFFFFFF, 0, 62, 90).end().bytes()});
    const MidiSong song = songOf(endless);
    ASSERT_TRUE(song.cut);
    SongRenderer renderer(song, defaultInstrumentBank(), FmEmulator::Fast);
    // Only the length is checked; nothing is rendered, which keeps the test quick.
    EXPECT_EQ(renderer.totalFrames(), static_cast<int64_t>((kMaxSongSeconds + SongRenderer::kTailSeconds) * kRate));
}

}  // namespace
}  // namespace gf
