// Fuzz target: the input as a voice file, decoded, reduced to a waveform and written as a wave file.
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "audio/Waveform.h"

namespace {

// The length limit of the decoded voices: a repeat or a silence of a few bytes reaches it, and
// at the program's own limit of 33 million samples every such input would fill and check 64 MB.
// A lower one reaches the same cut, through the same arithmetic, in a fraction of a millisecond.
constexpr size_t kMaxSamples = size_t{1} << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    // A voice whose last block's length pack would mend: the mended bytes differ in that length
    // alone, and are decoded like any other voice.
    const std::optional<MendedVoice> mended = mendedBlockLength(Bytes(data, data + size));
    if (mended && (mended->voice.size() != size || (mended->shortBy != 8 && mended->shortBy != 12))) std::abort();
    if (mended) fuzz::expectOnlyRuntimeErrors([&] { (void)decodeVoice(mended->voice.data(), size, "VOC 1", kMaxSamples); });
    fuzz::expectOnlyRuntimeErrors([&] {
        const Pcm pcm = decodeVoice(data, size, "VOC 1", kMaxSamples);
        if (pcm.channels < 1 || pcm.sampleRate < 1 || pcm.samples.size() > kMaxSamples) std::abort();
        if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0) std::abort();
        if (pcm.bitsPerSample != 8 && pcm.bitsPerSample != 16) std::abort();
        if (pcm.bitsPerSample == 8 && !fuzz::lowBytesAreZero(pcm.samples)) std::abort();  // 8-bit samples come back exactly

        const std::vector<WaveColumn> columns = waveformColumns(pcm, 97);
        if (columns.size() != (pcm.frames() > 0 ? 97u : 0u)) std::abort();
        for (const WaveColumn& c : columns)
            if (c.low > c.high) std::abort();

        const Bytes wav = wavFileImage(pcm);
        const size_t bytes = pcm.samples.size() * static_cast<size_t>(pcm.bitsPerSample / 8);
        if (wav.size() != kWavHeaderSize + bytes + (bytes & 1)) std::abort();
    });
    return 0;
}
