// Reading RIFF WAVE through the bounded reader and writing the voice's one sound block.
#include "modding/WavToVoice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

constexpr size_t kVoiceHeader = 26;
constexpr size_t kBlockHeader = 6;  // type, 24-bit length, time constant, codec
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

}  // namespace

ConvertedVoice convertWavToVoice(const Bytes& wav, const std::string& name) {
    ByteReader r(wav.data(), wav.size(), name);
    // The size test comes first so that the comparisons never read past a short file.
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + ": not a wave file (no RIFF WAVE header).");
    r.skip(12, "the RIFF header");
    // The -1 means that no fmt chunk has been seen; the data branch tests for it.
    int format = -1, channels = 0, rate = 0, bits = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    // Stops at the first data chunk, so whatever follows it is ignored.
    while (!r.atEnd() && samples == nullptr) {
        const uint8_t* id = r.take(4, "a chunk id");
        const uint32_t length = r.u32le("a chunk length");
        // RIFF pads a chunk of odd length with one byte; a last chunk may lack it.
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // Reads through a reader limited to the chunk, so a fmt chunk that is too short cannot
            // take bytes from the next one.
            ByteReader f = r.sub(length, "the fmt chunk");
            format = f.u16le("the format");
            channels = f.u16le("the channels");
            // Capped before the cast, because a value above the int range could turn negative. The
            // cap is still far over the highest rate allowed, so such a file is refused below.
            rate = static_cast<int>(std::min<uint32_t>(f.u32le("the sample rate"), 10000000));
            f.skip(6, "the byte rate and block align");
            bits = f.u16le("the bits per sample");
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format, after 8 bytes of other fields; hence the 10 bytes required. Without them
            // format stays 0xFFFE and is refused later.
            if (format == kWaveFormatExtensible && f.remaining() >= 10) {
                f.skip(8, "the extension");
                format = f.u16le("the sub-format");
            }
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (format < 0) throw RuntimeError(ErrorKind::Unsupported, name + ": the data chunk comes before the fmt chunk.");
            // Points into wav rather than copying, so wav has to outlive the conversion loop.
            samples = r.take(length, "the data chunk");
            sampleBytes = length;
        } else {
            r.skip(length, "a chunk");
        }
        if (samples == nullptr && (length & 1) != 0 && !r.atEnd()) r.skip(1, "a pad byte");
    }
    if (samples == nullptr) throw RuntimeError(ErrorKind::Unsupported, name + ": a wave file without a data chunk.");
    // Also guarantees that bits / 8 below is 1 or 2, never zero.
    if (format != kWaveFormatPcm || (bits != 8 && bits != 16))
        throw RuntimeError(ErrorKind::Unsupported, name + ": only 8- and 16-bit PCM wave files become voices (format " +
                                                       std::to_string(format) + ", " + std::to_string(bits) + " bits).");
    if (channels != 1)
        throw RuntimeError(ErrorKind::Unsupported, name + ": " + std::to_string(channels) +
                                                       " channels; a voice of the game is mono.");
    // The ends are 3906 Hz for constant 0 and 1000000 Hz for constant 255.
    if (rate < rateOf(0) || rate > rateOf(255))
        throw RuntimeError(ErrorKind::BadValue, name + ": a rate of " + std::to_string(rate) +
                                                    " Hz; a voice holds " + std::to_string(rateOf(0)) + " to " +
                                                    std::to_string(rateOf(255)) + " Hz.");
    // An odd last byte of 16-bit data is dropped: 5 bytes make 2 samples.
    const size_t count = sampleBytes / static_cast<size_t>(bits / 8);
    if (count == 0) throw RuntimeError(ErrorKind::BadValue, name + ": the wave file holds no samples.");
    // The whole voice, with headers and the terminator byte, must fit in 65535 bytes, which leaves
    // 65502 for samples.
    if (count > kMaxEntry - kVoiceHeader - kBlockHeader - 1)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(count) + " samples; a voice of the sound archive holds at most " +
                                                    std::to_string(kMaxEntry - kVoiceHeader - kBlockHeader - 1) + ".");
    const int tc = nearestTimeConstant(rate);
    // 1000 samples make 26 + 6 + 1000 + 1 = 1033 bytes, all zero at first.
    Bytes voice(kVoiceHeader + kBlockHeader + count + 1, 0);
    std::memcpy(voice.data(), "Creative Voice File\x1A", 20);
    const uint16_t version = 0x010A;
    // The header's check value: the inverted version 0xFEF5 plus 0x1234, cut to 16 bits, is
    // 0x1129.
    const uint16_t check = static_cast<uint16_t>(~version + 0x1234);
    // Three little-endian words: the offset of the first block, equal to kVoiceHeader, then the
    // version and its check.
    const uint8_t header[6] = {26, 0, version & 0xFF, version >> 8, static_cast<uint8_t>(check & 0xFF),
                               static_cast<uint8_t>(check >> 8)};
    std::memcpy(voice.data() + 20, header, 6);
    // Counts the time constant and codec bytes with the samples, but not the type and length
    // fields. For 1000 samples it is 1002, stored as EA 03 00.
    const size_t blockLength = 2 + count;
    uint8_t* block = voice.data() + kVoiceHeader;
    block[0] = 1;  // sound data
    block[1] = static_cast<uint8_t>(blockLength);
    block[2] = static_cast<uint8_t>(blockLength >> 8);
    block[3] = static_cast<uint8_t>(blockLength >> 16);
    block[4] = static_cast<uint8_t>(tc);
    block[5] = 0;  // 8-bit unsigned PCM
    // 8-bit wave samples are already unsigned and are copied. From 16-bit ones only the signed
    // high byte is kept and shifted by 128: 0x4000 becomes 192, 0xC000 becomes 64 and silence 128.
    for (size_t i = 0; i < count; ++i)
        block[kBlockHeader + i] =
            bits == 8 ? samples[i] : static_cast<uint8_t>(static_cast<int8_t>(samples[2 * i + 1]) + 128);
    // The last byte stays 0: the terminator block.
    return {voice, rate, rateOf(tc)};
}

}  // namespace gf
