// Wave files given in place of a voice: the voice they become, and the ones refused.
#include <gtest/gtest.h>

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

TEST(WavToVoice, RefusesWhatNoVoiceHolds) {
    Bytes floatWav = wavFile(8000, 1, 8, {1, 2});
    // Byte 20 is the low byte of the format tag in the fmt chunk, where 1 stands for PCM.
    floatWav[20] = 3;  // IEEE float
    Bytes cut = wavFile(8000, 1, 8, Bytes(10, 1));
    // The header still claims 10 bytes of data, but 6 are left.
    cut.resize(cut.size() - 4);
    // The limits follow from the time constant: 0 gives 1000000 / 256 = 3906 Hz and 255 gives
    // 1000000 Hz. The long case has one sample more than the 65502 allowed.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{'R', 'I', 'F', 'F'}, "error 13: w.wav: not a wave file (no RIFF WAVE header)."},
        {wavFile(8000, 2, 8, {1, 2}), "error 13: w.wav: 2 channels; a voice of the game is mono."},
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
