// Tests of the voice decoder: hand-made voice files of known samples, bad files, the length
// limit, and agreement with libsndfile on the files libsndfile reads.
#include "audio/VoiceDecoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>

#include "audio/AudioTestSupport.h"
#include "demo/SoundBuilder.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

using demo::VoiceBuilder;
using test::bytesOf;
using test::errorOf;
using test::from8;

// These blocks store the rate as a single time-constant byte, so a rate such as 10000 Hz is
// reached only through 1000000 / (256 - byte). Byte 0 is legal too and gives 3906 Hz, which the
// bad-voice cases below rely on.
constexpr uint8_t kTc10000 = 156;  // 1000000 / (256 - 156) = 10000 Hz
constexpr uint8_t kTc5000 = 56;    // 1000000 / 200 = 5000 Hz

// One voice file and everything the decoder must return for it. The rate is in Hz, and bits is the
// width reported for the voice, not the width of the stored samples, which are 16-bit in each
// case.
struct VoiceCase {
    const char* what;
    Bytes file;
    int rate, channels, bits;
    // Interleaved when there are two channels. An 8-bit value v is expected as (v - 128) * 256, so
    // 128 is 0 and 129 is 256.
    std::vector<int16_t> samples;
};

// Each case builds a file block by block and checks the complete decoded result, so an extra,
// missing or shifted sample fails as surely as a wrong one. ADPCM cases expect 8 bits, because
// that is the width their data unpacks to.
TEST(VoiceDecoder, HandMadeVoicesHoldExactlyTheirSamples) {
    // 0x0100 would come out as 1 if the two bytes were swapped, -2 checks the sign, and the last
    // two values are the ends of the 16-bit range.
    const std::vector<int16_t> wide = {0x0100, -2, 32767, -32768};
    // Where a silence follows a sound, its length is converted to the rate of that sound; a
    // silence alone gives the voice its own rate, 5000 Hz here. A repeat count is the total number
    // of plays, so 3 gives the body three times and 1 gives it once. A repeat that is never closed
    // plays its body once, whatever its count.
    const VoiceCase cases[] = {
        {"8-bit PCM", VoiceBuilder().sound(kTc10000, 0, bytesOf({128, 160, 192, 64, 0, 255})).end().bytes(), 10000, 1,
         8, from8({128, 160, 192, 64, 0, 255})},
        {"no terminator", VoiceBuilder().sound(kTc10000, 0, bytesOf({1, 2})).bytes(), 10000, 1, 8, from8({1, 2})},
        {"continuation", VoiceBuilder().sound(kTc10000, 0, bytesOf({1, 2})).continuation(bytesOf({3})).end().bytes(),
         10000, 1, 8, from8({1, 2, 3})},
        {"silence",
         VoiceBuilder()
             .sound(kTc10000, 0, bytesOf({200}))
             .silence(3, kTc10000)
             .sound(kTc10000, 0, bytesOf({50}))
             .end()
             .bytes(),
         10000, 1, 8, from8({200, 128, 128, 128, 50})},
        // 5 frames at 5000 Hz last as long as 10 at 10000 Hz.
        {"silence at another rate", VoiceBuilder().sound(kTc10000, 0, bytesOf({7})).silence(5, kTc5000).end().bytes(),
         10000, 1, 8, from8({7, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128})},
        {"silence first", VoiceBuilder().silence(2, kTc10000).sound(kTc10000, 0, bytesOf({9})).end().bytes(), 10000, 1,
         8, from8({128, 128, 9})},
        {"silence alone", VoiceBuilder().silence(4, kTc5000).end().bytes(), 5000, 1, 8, from8({128, 128, 128, 128})},
        {"repeat three times",
         VoiceBuilder()
             .sound(kTc10000, 0, bytesOf({5}))
             .repeat(3)
             .sound(kTc10000, 0, bytesOf({10, 20}))
             .endRepeat()
             .sound(kTc10000, 0, bytesOf({30}))
             .end()
             .bytes(),
         10000, 1, 8, from8({5, 10, 20, 10, 20, 10, 20, 30})},
        {"repeat once", VoiceBuilder().repeat(1).sound(kTc10000, 0, bytesOf({10, 20})).endRepeat().end().bytes(), 10000,
         1, 8, from8({10, 20})},
        {"endless repeat plays once",
         VoiceBuilder().repeat(0xFFFF).sound(kTc10000, 0, bytesOf({10, 20})).endRepeat().end().bytes(), 10000, 1, 8,
         from8({10, 20})},
        {"repeat of a silence and a continuation",
         VoiceBuilder()
             .repeat(2)
             .sound(kTc10000, 0, bytesOf({1}))
             .continuation(bytesOf({2}))
             .silence(1, kTc10000)
             .endRepeat()
             .end()
             .bytes(),
         10000, 1, 8, from8({1, 2, 128, 1, 2, 128})},
        {"nested repeats",
         VoiceBuilder()
             .repeat(2)
             .sound(kTc10000, 0, bytesOf({1}))
             .repeat(2)
             .sound(kTc10000, 0, bytesOf({2}))
             .endRepeat()
             .endRepeat()
             .end()
             .bytes(),
         10000, 1, 8, from8({1, 2, 2, 1, 2, 2})},
        {"repeat left open", VoiceBuilder().repeat(5).sound(kTc10000, 0, bytesOf({1, 2})).end().bytes(), 10000, 1, 8,
         from8({1, 2})},
        {"marker and text",
         VoiceBuilder().text("a door").marker(7).sound(kTc10000, 0, bytesOf({3, 4})).marker(8).end().bytes(), 10000, 1,
         8, from8({3, 4})},
        {"16-bit new format", VoiceBuilder().newSound(22050, 16, 1, 4, demo::littleEndianSamples(wide)).end().bytes(),
         22050, 1, 16, wide},
        {"16-bit continuation",
         VoiceBuilder()
             .newSound(22050, 16, 1, 4, demo::littleEndianSamples({1, 2}))
             .continuation(demo::littleEndianSamples({3}))
             .end()
             .bytes(),
         22050,
         1,
         16,
         {1, 2, 3}},
        {"16-bit odd byte dropped",
         VoiceBuilder().newSound(8000, 16, 1, 4, bytesOf({0x34, 0x12, 0x99})).end().bytes(),
         8000,
         1,
         16,
         {0x1234}},
        {"8-bit new format in stereo",
         VoiceBuilder().newSound(8000, 8, 2, 0, bytesOf({0, 255, 128, 129})).end().bytes(), 8000, 2, 8,
         from8({0, 255, 128, 129})},
        // 8-bit samples keep their values when a 16-bit block makes the voice 16-bit.
        {"8-bit then 16-bit",
         VoiceBuilder()
             .sound(kTc10000, 0, bytesOf({129}))
             .newSound(10000, 16, 1, 4, demo::littleEndianSamples({-1}))
             .end()
             .bytes(),
         10000,
         1,
         16,
         {256, -1}},
        // Extended block: time constant 65536 - 256000000 / (2 * 11025) = 53927 (the division
        // rounds down), which gives back 256000000 / (2 * 11609) = 11025.9, so 11026 Hz.
        {"stereo by an extended block",
         VoiceBuilder().extended(53927, 0, true).sound(0, 7, bytesOf({10, 250, 20, 240})).end().bytes(), 11026, 2, 8,
         from8({10, 250, 20, 240})},
        // 4-bit ADPCM: the reference 128, then 0x12 and 0x7F: +1, +2, +7, -15 (see the ADPCM tests).
        {"4-bit ADPCM",
         VoiceBuilder().sound(kTc10000, 1, bytesOf({128, 0x12})).continuation(bytesOf({0x7F})).end().bytes(), 10000, 1,
         8, from8({128, 129, 131, 138, 123})},
        {"2-bit ADPCM in a new-format block",
         VoiceBuilder().newSound(8000, 2, 1, 3, bytesOf({128, 0x5C})).end().bytes(), 8000, 1, 8,
         from8({128, 129, 132, 126, 130})},
        // A new sound block starts a new ADPCM run with its own reference byte.
        {"two ADPCM blocks",
         VoiceBuilder().sound(kTc10000, 1, bytesOf({128, 0x77})).sound(kTc10000, 1, bytesOf({50, 0x11})).end().bytes(),
         10000, 1, 8, from8({128, 135, 150, 50, 51, 52})},
    };
    for (const VoiceCase& c : cases) {
        // The trace names the case in each failure message, since the checks below are shared by
        // the whole table.
        SCOPED_TRACE(c.what);
        // Declared outside the macro because the assignment inside it must leave a value that the
        // later checks can read. An exception here ends the whole test, so the cases after it do
        // not run.
        Pcm pcm;
        ASSERT_NO_THROW(pcm = decodeVoice(c.file, "VOC 1"));
        EXPECT_EQ(pcm.sampleRate, c.rate);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.bitsPerSample, c.bits);
        // Comparing whole vectors checks the length and the order along with the values.
        EXPECT_EQ(pcm.samples, c.samples);
        // None of these voices comes near the length limit, so the flag must stay clear even where
        // repeats or silences lengthen the output.
        EXPECT_FALSE(pcm.cut);
    }
}

TEST(VoiceDecoder, DurationAndFramesFollowRateAndChannels) {
    // 16 one-byte samples in 2 channels are 8 frames, and 8 frames at 4 Hz last 2 seconds.
    // Forgetting the channels would give 16 frames and 4 seconds.
    const Pcm pcm = decodeVoice(VoiceBuilder().newSound(4, 8, 2, 0, Bytes(16, 128)).end().bytes(), "VOC 2");
    EXPECT_EQ(pcm.frames(), 8u);
    EXPECT_DOUBLE_EQ(pcm.seconds(), 2.0);
}

// A damaged voice and the exact message it must raise, including the block number, its type and
// the byte offset.
struct BadVoice {
    const char* what;
    Bytes file;
    const char* error;  // the whole "error N: description"
};

// The bytes are taken by value, so the caller's file stays intact and calls can be nested to
// change two bytes. The index is not checked: it must lie inside the file.
Bytes withByte(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

// Block numbers in the messages start at 1, and offsets count from the start of the file. The
// first block is at byte 26, right after the header, so each later offset is 26 plus the sizes of
// the blocks before it.
TEST(VoiceDecoder, BadVoicesRaiseClearErrors) {
    // 36 bytes: 26 of header, 4 of block type and length, 2 of rate and codec, 3 samples and the
    // terminator. The cases that quote a file of 36 bytes depend on this size.
    const Bytes good = VoiceBuilder().sound(kTc10000, 0, bytesOf({1, 2, 3})).end().bytes();
    // Built without a terminator so that the byte removed next is the last sample. The block still
    // announces 5 bytes of data, and only 4 are left.
    Bytes shortBlock = VoiceBuilder().sound(kTc10000, 0, bytesOf({1, 2, 3})).bytes();
    shortBlock.resize(shortBlock.size() - 1);
    // A sound block with one sample takes 4 + 2 + 1 = 7 bytes, which puts the second block at 33.
    // A new-format block with one sample takes 4 + 12 + 1 = 17, which puts it at 43. The offset of
    // the first block is read from bytes 20 and 21, low byte first, so 0 and 1 mean 256. After an
    // extended block has served one sound, the next sound's time constant 0 counts again and gives
    // 3906 Hz.
    const BadVoice cases[] = {
        {"no signature", withByte(good, 0, 'c'),
         "error 13: VOC 12: not a Creative Voice file (no \"Creative Voice File\" signature)."},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 10),
         "error 62: VOC 12: the signature at byte 0 runs past the end (20 bytes needed, 10 left)."},
        {"first block offset inside the header", withByte(good, 20, 10),
         "error 9: VOC 12: the first block offset 10 lies outside the file of 36 bytes."},
        {"first block offset past the end", withByte(withByte(good, 20, 0), 21, 1),
         "error 9: VOC 12: the first block offset 256 lies outside the file of 36 bytes."},
        {"block past the end", shortBlock,
         "error 62: VOC 12: block 1 (type 1) at byte 26 runs past the end (5 bytes of data, 4 left)."},
        {"block length cut off", Bytes(good.begin(), good.begin() + 28),
         "error 62: VOC 12: block 1 (type 1) at byte 26: its length at byte 27 runs past the end (3 bytes needed, 1 "
         "left)."},
        {"unknown block type", VoiceBuilder().block(10, {}).end().bytes(),
         "error 13: VOC 12: block 1 (type 10) at byte 26 has an unknown block type."},
        {"unknown codec", VoiceBuilder().sound(kTc10000, 7, bytesOf({1})).end().bytes(),
         "error 13: VOC 12: block 1 (type 1) at byte 26 uses the unknown codec 7."},
        {"unknown new-format codec", VoiceBuilder().newSound(8000, 8, 1, 6, bytesOf({1})).end().bytes(),
         "error 13: VOC 12: block 1 (type 9) at byte 26 uses the unknown codec 6."},
        {"bits against codec", VoiceBuilder().newSound(8000, 8, 1, 4, bytesOf({1, 2})).end().bytes(),
         "error 13: VOC 12: block 1 (type 9) at byte 26 says 8 bits per sample for codec 4."},
        {"no channels", VoiceBuilder().newSound(8000, 8, 0, 0, bytesOf({1})).end().bytes(),
         "error 9: VOC 12: block 1 (type 9) at byte 26 has 0 channels."},
        {"rate 0", VoiceBuilder().newSound(0, 8, 1, 0, bytesOf({1})).end().bytes(),
         "error 9: VOC 12: block 1 (type 9) at byte 26 has the sample rate 0 Hz, outside 1 to 1000000 Hz."},
        {"ADPCM in stereo", VoiceBuilder().newSound(8000, 4, 2, 1, bytesOf({1})).end().bytes(),
         "error 13: VOC 12: block 1 (type 9) at byte 26 has ADPCM data in 2 channels."},
        {"sound fields cut off", VoiceBuilder().block(1, bytesOf({kTc10000})).end().bytes(),
         "error 62: VOC 12: block 1 (type 1) at byte 26: its codec at byte 31 runs past the end (1 byte needed, 0 "
         "left)."},
        {"rate changes", VoiceBuilder().sound(kTc10000, 0, bytesOf({1})).sound(kTc5000, 0, bytesOf({2})).end().bytes(),
         "error 13: VOC 12: block 2 (type 1) at byte 33 changes the sample rate from 10000 to 5000 Hz."},
        {"channels change",
         VoiceBuilder().newSound(8000, 8, 1, 0, bytesOf({1})).newSound(8000, 8, 2, 0, bytesOf({1, 2})).end().bytes(),
         "error 13: VOC 12: block 2 (type 9) at byte 43 changes the channels from 1 to 2."},
        {"extended block only for the next sound",
         VoiceBuilder()
             .extended(53927, 0, true)
             .sound(0, 0, bytesOf({10, 250}))
             .sound(0, 0, bytesOf({1, 2}))
             .end()
             .bytes(),
         "error 13: VOC 12: block 3 (type 1) at byte 42 changes the sample rate from 11026 to 3906 Hz."},
        // The mode byte is the last of the extended block's body (26 + 4 + 3).
        {"unknown extended mode",
         withByte(VoiceBuilder().extended(53927, 0, true).sound(0, 0, bytesOf({1})).end().bytes(), 33, 2),
         "error 13: VOC 12: block 1 (type 8) at byte 26 has the unknown mode 2."},
        {"end of repeat without a repeat", VoiceBuilder().sound(kTc10000, 0, bytesOf({1})).endRepeat().end().bytes(),
         "error 9: VOC 12: block 2 (type 7) at byte 33 ends a repeat that never began."},
        {"continuation without a sound", VoiceBuilder().continuation(bytesOf({1})).end().bytes(),
         "error 9: VOC 12: holds no sound data."},
        {"continuation before the sound",
         VoiceBuilder().continuation(bytesOf({1})).sound(kTc10000, 0, bytesOf({1})).end().bytes(),
         "error 9: VOC 12: block 1 (type 2) at byte 26 continues a sound that never began."},
        {"no sound at all", VoiceBuilder().marker(1).text("x").end().bytes(), "error 9: VOC 12: holds no sound data."},
        {"repeats nested too deep",
         [] {
             VoiceBuilder v;
             // Each repeat block takes 4 + 2 = 6 bytes, so the ninth starts at 26 + 8 * 6 = 74.
             // Eight open repeats are accepted and the ninth is refused, before the sound after it
             // is reached.
             for (int i = 0; i < 9; ++i) v.repeat(2);
             return v.sound(kTc10000, 0, bytesOf({1})).end().bytes();
         }(),
         "error 9: VOC 12: block 9 (type 6) at byte 74 nests repeats deeper than 8."},
    };
    // A mismatch does not stop the loop, so one run reports each failing case by its name.
    for (const BadVoice& c : cases) EXPECT_EQ(errorOf([&] { decodeVoice(c.file, "VOC 12"); }), c.error) << c.what;
}

// The sound list takes an entry for a voice by the 19 letters "Creative Voice File"; the byte
// after them (0x1A in the files writers make) does not count, so whatever it holds the voice is
// decoded, as the list promises. A change in the letters is no voice.
TEST(VoiceDecoder, TheSignatureIsTheLettersTheSoundListChecks) {
    const Bytes good = VoiceBuilder().sound(kTc10000, 0, bytesOf({128, 1, 255})).end().bytes();
    // The loop below proves something only if the byte it replaces was 0x1A at this very index, so
    // the test stops here if the builder's header differs.
    ASSERT_EQ(good[19], 0x1A);
    // None of these is 0x1A: they are zero, its neighbour, the largest byte and a space.
    for (const uint8_t after : {0x00, 0x1B, 0xFF, 0x20}) {
        const Pcm pcm = decodeVoice(withByte(good, 19, after), "VOC 3");
        // Cast to int so that a failure prints the number and not a raw character.
        EXPECT_EQ(pcm.samples, from8({128, 1, 255})) << int(after);
        EXPECT_EQ(pcm.sampleRate, 10000);
        // The changed copy is a temporary that lives until the end of the whole expression, so its
        // data pointer stays valid during the call.
        EXPECT_TRUE(hasVoiceSignature(withByte(good, 19, after).data(), 20));
    }
    // 18 bytes hold one letter too few, so a matching beginning is not enough, although the bytes
    // after it in memory would complete the signature.
    EXPECT_FALSE(hasVoiceSignature(good.data(), 18));
    // Index 18 is the last of the 19 letters, so this shows both that the comparison reaches the
    // end and that case counts.
    EXPECT_FALSE(hasVoiceSignature(withByte(good, 18, 'E').data(), 20));  // "Creative Voice FilE"
    // The decoder must refuse the same bytes that the signature check refuses, or the list and the
    // decoder would disagree about what a voice is.
    EXPECT_EQ(errorOf([&] { decodeVoice(withByte(good, 18, 'E'), "VOC 3"); }),
              "error 13: VOC 3: not a Creative Voice file (no \"Creative Voice File\" signature).");
}

// Small files can ask for enormous output through repeats and silences. Both ways of growing must
// stop exactly at kMaxVoiceSamples and set the cut flag, with no error raised. The count 0xFFFE is
// the largest that really repeats, as 0xFFFF plays once.
TEST(VoiceDecoder, RepeatsAndSilencesStopAtTheLengthLimit) {
    // 65534 plays of 1024 samples would be 67 million samples.
    const Pcm pcm = decodeVoice(
        VoiceBuilder().repeat(0xFFFE).sound(kTc10000, 0, Bytes(1024, 200)).endRepeat().end().bytes(), "VOC 3");
    EXPECT_TRUE(pcm.cut);
    // Fatal on a mismatch, because the next line reads the last sample and needs a vector that is
    // not empty.
    ASSERT_EQ(pcm.samples.size(), kMaxVoiceSamples);
    // The last sample still comes from the sound, so the limit was reached by real repeats and not
    // by padding with silence.
    EXPECT_EQ(pcm.samples.back(), test::from8({200})[0]);

    VoiceBuilder silences;
    silences.sound(kTc10000, 0, bytesOf({1}));
    // 600 silences of 65536 samples ask for 39321600 samples from a file of a few kilobytes.
    for (int i = 0; i < 600; ++i) silences.silence(65536, kTc10000);
    const Pcm quiet = decodeVoice(silences.end().bytes(), "VOC 4");
    EXPECT_TRUE(quiet.cut);
    EXPECT_EQ(quiet.samples.size(), kMaxVoiceSamples);
}

TEST(VoiceDecoder, ALowerLengthLimitCutsAtItAndKeepsWholeFrames) {
    // 1024 samples played 3 times, then a silence of 100: 3172 samples in all.
    const Bytes file =
        VoiceBuilder().repeat(3).sound(kTc10000, 0, Bytes(1024, 200)).endRepeat().silence(100, kTc10000).end().bytes();
    // A limit equal to the full length is not a cut: the flag means that something was left out.
    const Pcm whole = decodeVoice(file.data(), file.size(), "VOC 3", 3172);
    EXPECT_FALSE(whole.cut);
    EXPECT_EQ(whole.samples.size(), 3172u);

    // The third play covers samples 2048 to 3071, so 2500 stops 452 samples into it.
    const Pcm inRepeat = decodeVoice(file.data(), file.size(), "VOC 3", 2500);
    EXPECT_TRUE(inRepeat.cut);
    ASSERT_EQ(inRepeat.samples.size(), 2500u);
    EXPECT_EQ(inRepeat.samples.back(), test::from8({200})[0]);
    // The silence starts at sample 3072, so this limit keeps 28 samples of it, and the last one
    // must be 0 and not 200 scaled up.
    const Pcm inSilence = decodeVoice(file.data(), file.size(), "VOC 3", 3100);
    EXPECT_TRUE(inSilence.cut);
    ASSERT_EQ(inSilence.samples.size(), 3100u);
    EXPECT_EQ(inSilence.samples.back(), 0);

    // Stereo: a limit in the middle of a frame keeps the frames before it.
    const Bytes stereo = VoiceBuilder()
                             .extended(53927, 0, true)
                             .sound(0, 0, Bytes{10, 20, 30, 40, 50, 60})
                             .end()
                             .bytes();
    // The limit counts samples, not frames. Of the 6 samples 5 would fit, but the fifth is the
    // left half of a frame, so only 4 are kept and both channels stay the same length.
    const Pcm frames = decodeVoice(stereo.data(), stereo.size(), "VOC 5", 5);
    EXPECT_TRUE(frames.cut);
    EXPECT_EQ(frames.channels, 2);
    EXPECT_EQ(frames.samples, test::from8({10, 20, 30, 40}));
}

// libsndfile's reading of a voice file from memory, as 16-bit samples.
struct MemoryFile {
    // Borrowed, not owned: the bytes must outlive each callback that reads them.
    const Bytes* bytes;
    // The read position in bytes, shared by the seek, read and tell callbacks.
    sf_count_t at = 0;
};

// Gives libsndfile a set of callbacks over the bytes, so no temporary file is needed. The result
// carries the rate, the channels and the samples; the width and the cut flag are not filled in, so
// callers must not compare them.
Pcm readWithLibsndfile(const Bytes& bytes) {
    // Its address is handed to the library as user data, so it has to live until sf_close, which
    // it does as a local of this function.
    MemoryFile file{&bytes};
    SF_VIRTUAL_IO io{};
    // The callbacks are plain C function pointers, so these lambdas can capture nothing and reach
    // their state through the user pointer.
    io.get_filelen = [](void* u) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(u)->bytes->size()); };
    io.seek = [](sf_count_t offset, int whence, void* u) {
        auto* f = static_cast<MemoryFile*>(u);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? f->at
                                                     : static_cast<sf_count_t>(f->bytes->size());
        // The new position is not limited to the file's size; the read callback copes with a
        // position past the end.
        f->at = base + offset;
        return f->at;
    };
    io.read = [](void* ptr, sf_count_t count, void* u) {
        auto* f = static_cast<MemoryFile*>(u);
        const auto size = static_cast<sf_count_t>(f->bytes->size());
        // Near the end only the remaining bytes are given: at 90 of 100 bytes, a request for 20
        // yields 10. Past the end the difference is negative, and the outer max turns it into 0,
        // which keeps the cast to size_t below from producing a huge length.
        const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->at));
        if (n > 0) std::memcpy(ptr, f->bytes->data() + f->at, static_cast<size_t>(n));
        f->at += n;
        return n;
    };
    // The file is opened for reading, so this only completes the table of callbacks.
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t{0}; };
    io.tell = [](void* u) { return static_cast<MemoryFile*>(u)->at; };
    // Zeroed because libsndfile expects a format of 0 when it is to recognise the file type
    // itself.
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    Pcm pcm;
    if (sf == nullptr) {
        // There is no handle after a failed open, so the null argument asks for the library's last
        // general error. The failure is recorded here and an empty result goes back to the caller.
        ADD_FAILURE() << "libsndfile: " << sf_strerror(nullptr);
        return pcm;
    }
    pcm.sampleRate = info.samplerate;
    pcm.channels = info.channels;
    // Room for each channel of each frame, since the samples arrive interleaved.
    pcm.samples.resize(static_cast<size_t>(info.frames * info.channels));
    // This call counts frames, not samples. Passing the vector's size for a stereo file would let
    // the library write past its end.
    sf_readf_short(sf, pcm.samples.data(), info.frames);
    sf_close(sf);
    return pcm;
}

// Checks the decoder against an independent reader, where the tables above rest on values worked
// out by hand. It covers 8-bit and 16-bit PCM in mono and stereo.
TEST(VoiceDecoder, AgreesWithLibsndfileOnTheFilesItReads) {
    std::vector<int> ramp;
    // 37 is odd, so the sequence visits all 256 byte values before it repeats, and 300 entries
    // cover them all.
    for (int i = 0; i < 300; ++i) ramp.push_back((i * 37) % 256);
    std::vector<int16_t> wide;
    // Starts at -30000 in steps of 211 and passes from -38 to 173 between i = 142 and 143, so both
    // signs and both bytes of a sample are exercised.
    for (int i = 0; i < 300; ++i) wide.push_back(static_cast<int16_t>(i * 211 - 30000));
    // The stereo files read the same 300 values as 150 whole frames. At 10000 Hz in stereo,
    // 256000000 / (2 * 10000) = 12800 exactly, so rounding of the time constant cannot set the two
    // rates apart.
    const Bytes files[] = {
        VoiceBuilder().sound(kTc10000, 0, bytesOf(ramp)).end().bytes(),
        VoiceBuilder().newSound(22050, 16, 1, 4, demo::littleEndianSamples(wide)).end().bytes(),
        VoiceBuilder().newSound(22050, 16, 2, 4, demo::littleEndianSamples(wide)).end().bytes(),
        VoiceBuilder()
            .extended(demo::extendedTimeConstantFor(10000, 2), 0, true)
            .sound(0, 0, bytesOf(ramp))
            .end()
            .bytes(),
    };
    for (size_t i = 0; i < std::size(files); ++i) {
        // The files have no names, so the index tells which one failed.
        SCOPED_TRACE(i);
        const Pcm ours = decodeVoice(files[i], "VOC 5");
        const Pcm theirs = readWithLibsndfile(files[i]);
        EXPECT_EQ(ours.sampleRate, theirs.sampleRate);
        EXPECT_EQ(ours.channels, theirs.channels);
        EXPECT_EQ(ours.samples, theirs.samples);
    }
}

}  // namespace
}  // namespace gf
