// Wave files given in place of a voice: the voice they become, and the ones refused.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "fixtures/RaisedError.h"
#include "modding/WavToVoice.h"

namespace gf {
namespace {

// The header is given the number of sample frames, not bytes: six bytes of 16-bit mono are 3
// frames, two bytes of 8-bit stereo are 1.
Bytes wavFile(int rate, int channels, int bits, const Bytes& data) {
    Bytes out = wavHeader(rate, channels, bits, data.size() / static_cast<size_t>(channels * bits / 8));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavToVoice, EightBitSamplesStayAsTheyAre) {
    const ConvertedVoice v = convertWavToVoice(wavFile(8000, 1, 8, {0, 128, 255}), "w.wav");
    // 1000000 / (256 - 131) = 8000 exactly.
    EXPECT_EQ(v.voiceRate, 8000);
    EXPECT_EQ(v.wavRate, 8000);
    // Decoding with the viewer's own decoder shows that the result plays as a voice, beyond having
    // the expected bytes.
    const Pcm pcm = decodeVoice(v.voice, "VOC");
    EXPECT_EQ(pcm.sampleRate, 8000);
    ASSERT_EQ(pcm.samples.size(), 3u);
    EXPECT_EQ(u8FromSample(pcm.samples[0]), 0);
    EXPECT_EQ(u8FromSample(pcm.samples[1]), 128);
    EXPECT_EQ(u8FromSample(pcm.samples[2]), 255);
    EXPECT_EQ(v.voice[30], 131);  // the time constant
}

// Wave samples of 16 bits are signed and voice samples unsigned, so the high byte is kept and
// shifted by 128: 0x80 becomes 0, 0x00 becomes 128 and 0x7F becomes 255. For the rate, 43478 is
// 622 Hz away from 44100 and 45454 is 1354 Hz away.
TEST(WavToVoice, SixteenBitSamplesKeepTheirHighByteAndTheRateGoesToTheNearest) {
    // Samples -32768, 0, 32767 (little-endian) become 0, 128, 255.
    const ConvertedVoice v = convertWavToVoice(wavFile(44100, 1, 16, {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F}), "w.wav");
    // Time constants 233 and 234 give 43478 and 45454 Hz: 43478 is nearer to 44100.
    EXPECT_EQ(v.voiceRate, 43478);
    const Pcm pcm = decodeVoice(v.voice, "VOC");
    ASSERT_EQ(pcm.samples.size(), 3u);
    EXPECT_EQ(u8FromSample(pcm.samples[0]), 0);
    EXPECT_EQ(u8FromSample(pcm.samples[1]), 128);
    EXPECT_EQ(u8FromSample(pcm.samples[2]), 255);
}

TEST(WavToVoice, SeveralChannelsAreMixedDownToTheirMeanWhichCannotClip) {
    // 16-bit stereo frames (32767, 32767), (-32768, -32768), (32767, -32768): means 32767,
    // -32768 and -0.5, that is 127.996, -128 and -0.002 steps of 8 bits from silence, rounded
    // to 255, 0 and 128. Three channels of 8 bits: (255, 255, 0) is 170 on average.
    const ConvertedVoice two = convertWavToVoice(
        wavFile(8000, 2, 16, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x80}), "w.wav");
    EXPECT_EQ(two.channels, 2);
    const Pcm pcm = decodeVoice(two.voice, "VOC");
    ASSERT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.samples.size(), 3u);
    EXPECT_EQ(u8FromSample(pcm.samples[0]), 255);
    EXPECT_EQ(u8FromSample(pcm.samples[1]), 0);
    EXPECT_EQ(u8FromSample(pcm.samples[2]), 128);
    const Pcm three = decodeVoice(convertWavToVoice(wavFile(8000, 3, 8, {255, 255, 0}), "w.wav").voice, "VOC");
    ASSERT_EQ(three.samples.size(), 1u);
    EXPECT_EQ(u8FromSample(three.samples[0]), 170);
}

// A tone keeps its pitch: 1000 Hz at 44100 Hz becomes 1000 Hz at the voice's 1000000 / 23 Hz,
// where a voice that kept the samples would play it at 985.9 Hz.
TEST(WavToVoice, AnotherRateIsResampledToTheNearestVoiceRateKeepingThePitch) {
    const double pi = 3.14159265358979323846;
    Bytes samples;
    for (int i = 0; i < 4410; ++i) samples.push_back(uint8_t(128 + std::lround(100 * std::sin(2 * pi * 1000 * i / 44100.0))));
    const ConvertedVoice v = convertWavToVoice(wavFile(44100, 1, 8, samples), "w.wav", true);
    EXPECT_TRUE(v.resampled);
    EXPECT_EQ(v.voiceRate, 43478);
    const Pcm pcm = decodeVoice(v.voice, "VOC");
    // 4410 samples of 1 / 44100 s: 0.1 s, 4347.8 samples at the new rate.
    ASSERT_NEAR(double(pcm.samples.size()), 4348, 1);
    const double rate = 1000000.0 / 23;
    double worst = 0;
    for (size_t i = 200; i + 200 < pcm.samples.size(); ++i)
        worst = std::max(worst, std::abs(u8FromSample(pcm.samples[i]) - (128 + 100 * std::sin(2 * pi * 1000 * double(i) / rate))));
    EXPECT_LT(worst, 1.5);  // a rounding step and a little more, well inside the filter
    // The same wave file without resampling keeps its samples.
    EXPECT_FALSE(convertWavToVoice(wavFile(44100, 1, 8, samples), "w.wav").resampled);
    // 11111 Hz lies 0.001 % from time constant 166's 11111.1 Hz: not resampled.
    EXPECT_FALSE(convertWavToVoice(wavFile(11111, 1, 8, {1, 2}), "w.wav", true).resampled);
}

TEST(WavToVoice, RefusesWhatNoVoiceHolds) {
    Bytes floatWav = wavFile(8000, 1, 8, {1, 2});
    floatWav[20] = 3;  // IEEE float
    Bytes noChannels = wavFile(8000, 1, 8, {1});
    noChannels[22] = 0;  // the fmt chunk's channels
    Bytes cut = wavFile(8000, 1, 8, Bytes(10, 1));
    cut.resize(cut.size() - 4);
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{'R', 'I', 'F', 'F'}, "error 13: w.wav: not a wave file (no RIFF WAVE header)."},
        {noChannels, "error 9: w.wav: a wave file of 0 channels."},
        {floatWav, "error 13: w.wav: only 8- and 16-bit PCM wave files become voices (format 3, 8 bits)."},
        {wavFile(3000, 1, 8, {1}), "error 9: w.wav: a rate of 3000 Hz; a voice holds 3906 to 1000000 Hz."},
        {wavFile(8000, 1, 8, {}), "error 9: w.wav: the wave file holds no samples."},
        {wavFile(8000, 1, 8, Bytes(65503, 1)), "error 9: w.wav: 65503 samples; a voice of the sound archive holds at most 65502."},
        {cut, "error 62: w.wav: the data chunk at byte 44 runs past the end (10 bytes needed, 6 left)."},
    };
    for (const auto& [wav, error] : cases) EXPECT_EQ(test::errorOf([&] { convertWavToVoice(wav, "w.wav"); }), error);
}

}  // namespace
}  // namespace gf
