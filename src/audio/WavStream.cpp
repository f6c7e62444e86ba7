// The block-by-block wave writer.
#include "audio/WavStream.h"

#include <algorithm>
#include <vector>

#include "audio/WavFile.h"

namespace gf {

namespace {

// Samples per block: 128 K samples (64 K frames of stereo) are 256 kB in memory and as many bytes
// out, whatever the channels; a short sound gets a block of its own size.
constexpr size_t kBlockSamples = size_t{1} << 17;

void putSamples(const int16_t* samples, size_t count, int bitsPerSample, std::vector<uint8_t>& out) {
    if (bitsPerSample == 8) {
        out.resize(count);
        for (size_t i = 0; i < count; ++i) out[i] = u8FromSample(samples[i]);
        return;
    }
    out.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
        const auto s = static_cast<uint16_t>(samples[i]);
        out[2 * i] = static_cast<uint8_t>(s);
        out[2 * i + 1] = static_cast<uint8_t>(s >> 8);
    }
}

}  // namespace

WavWriteResult writeSourceWav(SoundSource& source, int bitsPerSample, ByteSink& sink, const WavProgress& progress) {
    const int channels = source.channels();
    const auto total = static_cast<uint64_t>(std::max<int64_t>(0, source.totalFrames()));
    sink.write(wavHeader(source.sampleRate(), channels, bitsPerSample, total));

    const size_t samplesPerFrame = static_cast<size_t>(channels);
    const size_t blockFrames =
        static_cast<size_t>(std::min<uint64_t>(total, std::max<size_t>(1, kBlockSamples / samplesPerFrame)));
    std::vector<int16_t> block(blockFrames * samplesPerFrame);
    std::vector<uint8_t> bytes;
    WavWriteResult result;
    bool sourceEnded = false;
    while (result.frames < total) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(blockFrames, total - result.frames));
        size_t got = sourceEnded ? 0 : source.read(block.data(), want);
        if (got == 0) sourceEnded = true;
        if (got < want) {
            // The header promised the frames: what the source did not give is silence.
            std::fill(block.begin() + static_cast<std::ptrdiff_t>(got * samplesPerFrame),
                      block.begin() + static_cast<std::ptrdiff_t>(want * samplesPerFrame), int16_t{0});
            if (sourceEnded) got = want;
        }
        putSamples(block.data(), got * samplesPerFrame, bitsPerSample, bytes);
        sink.write(bytes);
        result.frames += got;
        if (progress && !progress(result.frames, total)) return result;
    }
    // The data chunk has a pad byte when its size is odd, as wavHeader counts it.
    const uint64_t dataSize = total * samplesPerFrame * static_cast<uint64_t>(bitsPerSample / 8);
    if (dataSize & 1) sink.write(std::vector<uint8_t>{0});
    result.finished = true;
    return result;
}

WavWriteResult writeSongWav(const MidiSong& song, const InstrumentBank& bank, FmEmulator emulator, ByteSink& sink,
                            const WavProgress& progress) {
    SongSource source(song, bank, emulator);
    WavWriteResult result = writeSourceWav(source, 16, sink, progress);
    result.cut = song.cut;
    return result;
}

WavWriteResult writePcmWav(const Pcm& pcm, ByteSink& sink, const WavProgress& progress) {
    // The samples are in memory already: read in place, not copied into a source.
    class PcmView final : public SoundSource {
    public:
        explicit PcmView(const Pcm& pcm) : pcm_(pcm) {}
        int sampleRate() const override { return pcm_.sampleRate; }
        int channels() const override { return pcm_.channels; }
        int64_t totalFrames() const override { return static_cast<int64_t>(pcm_.frames()); }
        size_t read(int16_t* out, size_t maxFrames) override {
            const size_t frames = std::min(maxFrames, pcm_.frames() - position_);
            const size_t channels = static_cast<size_t>(pcm_.channels);
            std::copy_n(pcm_.samples.data() + position_ * channels, frames * channels, out);
            position_ += frames;
            return frames;
        }
        void seek(int64_t frame) override {
            position_ = static_cast<size_t>(std::clamp<int64_t>(frame, 0, totalFrames()));
        }

    private:
        const Pcm& pcm_;
        size_t position_ = 0;
    };
    PcmView source(pcm);
    WavWriteResult result = writeSourceWav(source, pcm.bitsPerSample, sink, progress);
    result.cut = pcm.cut;
    return result;
}

}  // namespace gf
