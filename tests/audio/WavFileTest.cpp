// Tests of the wave writer: header and sample bytes written out by hand, and libsndfile's reading.
#include "audio/WavFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "audio/AudioTestSupport.h"
#include "audio/VoiceDecoder.h"
#include "demo/SoundBuilder.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

using test::errorOf;

// The samples of a stereo sound are interleaved, left and right in turn, and are int16_t even when
// bits is 8; the 8-bit cases make them from bytes with test::from8. Nothing is checked here, so a
// case must pass a channel count that divides its samples.
Pcm pcmOf(int rate, int channels, int bits, std::vector<int16_t> samples) {
    Pcm p;
    p.sampleRate = rate;
    p.channels = channels;
    p.bitsPerSample = bits;
    p.samples = std::move(samples);
    return p;
}

TEST(WavFile, WritesTheBytesOfAPlainPcmFile) {
    struct Case {
        const char* what;
        Pcm pcm;
        Bytes expected;
    };
    // The RIFF size in bytes 4 to 7 is 36 plus the data size plus the pad byte, if there is one:
    // 36 + 2 = 38, 36 + 3 + 1 = 40, 36 + 8 = 44 and 36 + 0 = 36. In the last case 22050 Hz is
    // 0x5622, and 2 bytes a frame make 44100 = 0xAC44 bytes a second.
    const Case cases[] = {
        {"8-bit mono",
         pcmOf(11025, 1, 8, test::from8({128, 255})),
         {'R',  'I',  'F', 'F', 38,   0,    0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1,    0,   1, 0,
          0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,   'd', 'a', 't', 'a', 2,  0, 0, 0, 0x80, 0xFF}},
        // An odd data size gets a pad byte, counted in the RIFF size but not in the data size.
        {"8-bit odd",
         pcmOf(8000, 1, 8, test::from8({0, 1, 2})),
         {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
          0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,   0,   8,   0,   'd', 'a', 't', 'a', 3,  0, 0, 0, 0, 1, 2, 0}},
        // 44100 Hz = 0xAC44; 4 bytes a frame: 176400 = 0x2B110 bytes a second.
        {"16-bit stereo",
         pcmOf(44100, 2, 16, {1, -2, 0x1234, -32768}),
         {'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W',  'A',  'V',  'E',  'f',  'm',  't',  ' ', 16, 0,
          0,   0,   1,   0,   2,  0, 0x44, 0xAC, 0,    0,    0x10, 0xB1, 0x02, 0,    4,    0,   16, 0,
          'd', 'a', 't', 'a', 8,  0, 0,    0,    0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80}},
        {"no samples",
         pcmOf(22050, 1, 16, {}),
         {'R', 'I', 'F',  'F',  36, 0, 0,    0,    'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0, 0, 1, 0,
          1,   0,   0x22, 0x56, 0,  0, 0x44, 0xAC, 0,   0,   2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(wavFileImage(c.pcm), c.expected) << c.what;
}

TEST(WavFile, RefusesWhatTheFormatCannotHold) {
    EXPECT_EQ(errorOf([] { wavHeader(8000, 1, 12, 10); }),
              "error 9: A wave file of 12 bits per sample cannot be written (8 or 16).");
    EXPECT_EQ(errorOf([] { wavHeader(0, 1, 8, 10); }), "error 9: A wave file of 1 channels at 0 Hz cannot be written.");
    // The last argument counts frames, not bytes: 2^30 frames of 4 bytes are 2^32 bytes, one more
    // than a 32-bit size field can hold.
    EXPECT_EQ(errorOf([] { wavHeader(8000, 2, 16, 1u << 30); }),
              "error 9: The sound is too long for a wave file (4294967296 bytes of samples).");
    // This is the longest 16-bit stereo sound that fits: 4294967256 bytes of samples plus 36 give
    // a RIFF size of 4294967292, and one frame more would pass 4294967295. The empty string means
    // that nothing was raised.
    EXPECT_EQ(errorOf([] { wavHeader(8000, 2, 16, (1u << 30) - 10); }), "");
}

TEST(WavFile, LibsndfileReadsBackTheDecodedVoice) {
    // A voice of 8-bit PCM, a silence and a continuation keeps its 8-bit samples exactly.
    const Bytes voc = demo::VoiceBuilder()
                          .sound(156, 0, test::bytesOf({10, 20, 250}))
                          .silence(2, 156)
                          .continuation(test::bytesOf({7}))
                          .end()
                          .bytes();
    const Pcm voice = decodeVoice(voc, "VOC 1");
    test::TempDir dir;
    dir.write("voice.wav", wavFileImage(voice));
    SF_INFO info{};
    SNDFILE* sf = sf_open(dir.file("voice.wav").c_str(), SFM_READ, &info);
    // Without a handle, sf_strerror tells why the last open failed.
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 10000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    std::vector<int16_t> samples(static_cast<size_t>(info.frames));
    sf_readf_short(sf, samples.data(), info.frames);
    sf_close(sf);
    // libsndfile widens an unsigned byte b to (b - 128) * 256, so 10 reads as -30208 and the two
    // 128s of the silence as 0.
    EXPECT_EQ(samples, test::from8({10, 20, 250, 128, 128, 7}));
}

}  // namespace
}  // namespace gf
