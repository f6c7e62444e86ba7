// Reading RIFF WAVE through the bounded reader and writing the voice's one sound block.
#include "modding/WavToVoice.h"

#include <soxr.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/Pcm.h"
#include "base/ByteReader.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

constexpr size_t kVoiceHeader = 26;
constexpr size_t kBlockHeader = 6;  // type, 24-bit length, time constant, codec
constexpr size_t kNewBlockHeader = 16;  // type, 24-bit length, rate, bits, channels, codec, reserved
constexpr size_t kMaxEntry = 65535;
constexpr int kWaveFormatPcm = 1;
constexpr int kWaveFormatExtensible = 0xFFFE;

// The rate a time constant gives, 1000000 / (256 - tc) rounded, as the voice decoder reads it.
int rateOf(int timeConstant) {
    // Lies between 1 and 256, so the division is always defined. Adding half the divisor rounds to
    // nearest: constant 165 gives divisor 91 and 1000045 / 91 = 10989.
    const int divisor = 256 - timeConstant;
    return (1000000 + divisor / 2) / divisor;
}

// Tries all 256 constants. For 11025 Hz, constant 165 gives 10989, off by 36, and 166 gives 11111,
// off by 86, so 165 wins. On a tie the lower constant stays, as only a strictly smaller distance
// replaces it.
int nearestTimeConstant(int rate) {
    int best = 0;
    for (int tc = 1; tc < 256; ++tc)
        if (std::abs(rateOf(tc) - rate) < std::abs(rateOf(best) - rate)) best = tc;
    return best;
}

Bytes voiceHeader(size_t size) {
    Bytes voice(size, 0);
    std::memcpy(voice.data(), "Creative Voice File\x1A", 20);
    const uint16_t version = 0x010A;
    const uint16_t check = static_cast<uint16_t>(~version + 0x1234);
    const uint8_t header[6] = {26, 0, version & 0xFF, version >> 8, static_cast<uint8_t>(check & 0xFF),
                               static_cast<uint8_t>(check >> 8)};
    std::memcpy(voice.data() + 20, header, 6);
    return voice;
}

void putLength24(uint8_t* at, size_t length) {
    at[0] = static_cast<uint8_t>(length);
    at[1] = static_cast<uint8_t>(length >> 8);
    at[2] = static_cast<uint8_t>(length >> 16);
}

// The wave file's samples as one channel, each the mean of its frame's channels, in steps of an
// 8-bit sample around silence (-128 to 127; a 16-bit sample / 256), so the resampler sees no offset.
std::vector<double> monoSamples(const uint8_t* samples, size_t frames, int channels, int bits) {
    std::vector<double> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            const size_t at = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
            sum += bits == 8 ? samples[at] - 128.0 : static_cast<int16_t>(samples[2 * at] | samples[2 * at + 1] << 8) / 256.0;
        }
        mono[i] = sum / channels;
    }
    return mono;
}

// A sample of monoSamples as an 8-bit unsigned voice sample: rounded, or (one channel as it is)
// its high byte.
uint8_t voiceSample(double value, bool rounded) {
    const double v = (rounded ? std::round(value) : std::floor(value)) + 128.0;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

std::vector<double> resampled(const std::vector<double>& samples, double from, double to) {
    std::vector<double> out(static_cast<size_t>(std::ceil(static_cast<double>(samples.size()) * to / from)) + 1);
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    const soxr_error_t error =
        soxr_oneshot(from, to, 1, samples.data(), samples.size(), nullptr, out.data(), out.size(), &done, &io, &quality, nullptr);
    if (error != nullptr) throw RuntimeError(ErrorKind::Device, std::string("the resampler failed: ") + error + ".");
    out.resize(done);
    return out;
}

ConvertedVoice convertWavToVoice(const Bytes& wav, const std::string& name, bool resample) {
    ByteReader r(wav.data(), wav.size(), name);
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + ": not a wave file (no RIFF WAVE header).");
    r.skip(12, "the RIFF header");
    int format = -1, channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    while (!r.atEnd() && samples == nullptr) {
        const uint8_t* id = r.take(4, "a chunk id");
        const uint32_t length = r.u32le("a chunk length");
        // RIFF pads a chunk of odd length with one byte; a last chunk may lack it.
        if (std::memcmp(id, "fmt ", 4) == 0) {
            ByteReader f = r.sub(length, "the fmt chunk");
            format = f.u16le("the format");
            channels = f.u16le("the channels");
            rate = static_cast<int>(std::min<uint32_t>(f.u32le("the sample rate"), 10000000));
            f.skip(6, "the byte rate and block align");
            bits = f.u16le("the bits per sample");
            if (format == kWaveFormatExtensible && f.remaining() >= 10) {
                f.skip(8, "the extension");
                format = f.u16le("the sub-format");
            }
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (format < 0) throw RuntimeError(ErrorKind::Unsupported, name + ": the data chunk comes before the fmt chunk.");
            samples = r.take(length, "the data chunk");
            sampleBytes = length;
        } else {
            r.skip(length, "a chunk");
        }
        if (samples == nullptr && (length & 1) != 0 && !r.atEnd()) r.skip(1, "a pad byte");
    }
    if (samples == nullptr) throw RuntimeError(ErrorKind::Unsupported, name + ": a wave file without a data chunk.");
    if (format != kWaveFormatPcm || (bits != 8 && bits != 16))
        throw RuntimeError(ErrorKind::Unsupported, name + ": only 8- and 16-bit PCM wave files become voices (format " +
                                                       std::to_string(format) + ", " + std::to_string(bits) + " bits).");
    if (channels < 1) throw RuntimeError(ErrorKind::BadValue, name + ": a wave file of 0 channels.");
    if (rate < rateOf(0) || rate > rateOf(255))
        throw RuntimeError(ErrorKind::BadValue, name + ": a rate of " + std::to_string(rate) +
                                                    " Hz; a voice holds " + std::to_string(rateOf(0)) + " to " +
                                                    std::to_string(rateOf(255)) + " Hz.");
    const size_t frames = sampleBytes / static_cast<size_t>(bits / 8 * channels);
    if (frames == 0) throw RuntimeError(ErrorKind::BadValue, name + ": the wave file holds no samples.");
    const int tc = nearestTimeConstant(rate);
    const double voiceRate = 1000000.0 / (256 - tc);
    std::vector<double> mono = monoSamples(samples, frames, channels, bits);
    const bool resampling = resample && std::abs(voiceRate - rate) > kResampleTolerance * rate;
    // A few seconds at most: far below any limit of the resampler.
    if (resampling && frames <= kMaxEntry) mono = resampled(mono, rate, voiceRate);
    const size_t count = mono.size();
    if (count > kMaxEntry - kVoiceHeader - kBlockHeader - 1)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(count) + " samples; a voice of the sound archive holds at most " +
                                                    std::to_string(kMaxEntry - kVoiceHeader - kBlockHeader - 1) + ".");
    Bytes voice = voiceHeader(kVoiceHeader + kBlockHeader + count + 1);
    uint8_t* block = voice.data() + kVoiceHeader;
    block[0] = 1;  // sound data
    putLength24(block + 1, 2 + count);
    block[4] = static_cast<uint8_t>(tc);
    block[5] = 0;  // 8-bit unsigned PCM
    // A mean of several channels or a resampled value is rounded; one channel's samples are
    // taken as they are, the high byte of a 16-bit one.
    const bool rounded = resampling || channels > 1;
    for (size_t i = 0; i < count; ++i) block[kBlockHeader + i] = voiceSample(mono[i], rounded);
    // The last byte stays 0: the terminator block.
    return {voice, rate, rateOf(tc), channels, resampling};
}

Bytes voiceOfMono(const std::vector<int16_t>& samples, int rate, int bits) {
    const size_t width = bits == 16 ? 2 : 1;
    Bytes voice = voiceHeader(kVoiceHeader + kNewBlockHeader + width * samples.size() + 1);
    uint8_t* block = voice.data() + kVoiceHeader;
    block[0] = 9;  // new-format sound data
    putLength24(block + 1, kNewBlockHeader - 4 + width * samples.size());
    for (int k = 0; k < 4; ++k) block[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(rate) >> (8 * k));
    block[8] = static_cast<uint8_t>(bits);
    block[9] = 1;                       // channels
    block[10] = bits == 16 ? 4 : 0;     // codec: 16-bit signed or 8-bit unsigned PCM
    uint8_t* at = block + kNewBlockHeader;
    for (int16_t s : samples) {
        if (bits == 16) {
            *at++ = static_cast<uint8_t>(s & 0xFF);
            *at++ = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
        } else {
            *at++ = u8FromSample(s);
        }
    }
    return voice;
}

}  // namespace gf
