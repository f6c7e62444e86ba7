// The wave file writer.
#include "audio/WavFile.h"

#include <limits>

#include "audio/WavStream.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

// Writes the low 16 bits of v in little-endian order and drops the rest, so wavHeader checks its
// ranges first. The bytes are overwritten in place: b must already reach at + 2.
void putU16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void putU32(Bytes& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The array type takes exactly a four-character literal with its terminating zero, which is not
// written.
void putText(Bytes& b, size_t at, const char (&text)[5]) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

Bytes wavHeader(int sampleRate, int channels, int bitsPerSample, uint64_t frames) {
    if (bitsPerSample != 8 && bitsPerSample != 16)
        throw RuntimeError(ErrorKind::BadValue, "A wave file of " + std::to_string(bitsPerSample) +
                                                       " bits per sample cannot be written (8 or 16).");
    if (channels < 1 || channels > 0xFFFF || sampleRate < 1)
        throw RuntimeError(ErrorKind::BadValue, "A wave file of " + std::to_string(channels) + " channels at " +
                                                       std::to_string(sampleRate) + " Hz cannot be written.");
    // Computed in 64 bits so that the products can be compared with the 32-bit limits before they
    // are narrowed: 16-bit stereo at 44100 Hz gives 4 and 176400.
    const uint64_t blockAlign = static_cast<uint64_t>(channels) * (bitsPerSample / 8);
    const uint64_t byteRate = blockAlign * static_cast<uint64_t>(sampleRate);
    const uint64_t dataSize = blockAlign * frames;
    // The RIFF size also counts the 36 header bytes after its own field, leaving 4294967259 for
    // data; the check takes one less, so that an odd size still fits once padded.
    const uint64_t limit = std::numeric_limits<uint32_t>::max() - (kWavHeaderSize - 8);
    if (byteRate > std::numeric_limits<uint32_t>::max() || blockAlign > 0xFFFF || dataSize > limit - 1)
        throw RuntimeError(ErrorKind::BadValue, "The sound is too long for a wave file (" +
                                                       std::to_string(dataSize) + " bytes of samples).");
    // The data chunk has a pad byte when its size is odd, counted in the RIFF size.
    const uint64_t padded = dataSize + (dataSize & 1);
    Bytes h(kWavHeaderSize, 0);
    putText(h, 0, "RIFF");
    // Three frames of 8-bit mono give 36 + 4 = 40 here, while the data size at offset 40 stays 3,
    // without the pad byte.
    putU32(h, 4, static_cast<uint32_t>(kWavHeaderSize - 8 + padded));
    putText(h, 8, "WAVE");
    putText(h, 12, "fmt ");
    putU32(h, 16, 16);
    putU16(h, 20, /* PCM = */ 1);
    putU16(h, 22, static_cast<uint32_t>(channels));
    putU32(h, 24, static_cast<uint32_t>(sampleRate));
    putU32(h, 28, static_cast<uint32_t>(byteRate));
    putU16(h, 32, static_cast<uint32_t>(blockAlign));
    putU16(h, 34, static_cast<uint32_t>(bitsPerSample));
    putText(h, 36, "data");
    putU32(h, 40, static_cast<uint32_t>(dataSize));
    return h;
}

// Collects writePcmWav's output in memory; the extra reserved byte is for the pad after an odd
// data size.
Bytes wavFileImage(const Pcm& pcm) {
    MemorySink sink;
    sink.bytes.reserve(kWavHeaderSize + pcm.samples.size() * static_cast<size_t>(pcm.bitsPerSample / 8) + 1);
    writePcmWav(pcm, sink);
    return std::move(sink.bytes);
}

}  // namespace gf
