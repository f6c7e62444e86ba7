// A sound read frame by frame: a decoded voice or a song rendered as it is read, for players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/InstrumentBank.h"
#include "audio/Pcm.h"
#include "audio/SongRenderer.h"
#include "base/FileSystem.h"
#include "gamedata/SoundArchive.h"

namespace gf {

// Interleaved 16-bit frames of one sound at its own rate, read from the start to the end once.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual int64_t totalFrames() const = 0;
    // The next frames, at most maxFrames, into out (channels() samples a frame); 0 at the end.
    virtual size_t read(int16_t* out, size_t maxFrames) = 0;
    // Goes on from frame (clamped to 0 and totalFrames()) at the next read.
    virtual void seek(int64_t frame) = 0;
};

// A decoded sound, already whole in memory.
class PcmSource : public SoundSource {
public:
    explicit PcmSource(Pcm pcm) : pcm_(std::move(pcm)) {}
    int sampleRate() const override { return pcm_.sampleRate; }
    int channels() const override { return pcm_.channels; }
    int64_t totalFrames() const override { return static_cast<int64_t>(pcm_.frames()); }
    size_t read(int16_t* out, size_t maxFrames) override;
    void seek(int64_t frame) override;

private:
    Pcm pcm_;
    size_t position_ = 0;  // in frames
};

// A song rendered chunk by chunk as it is read, so that playing starts before the song is whole.
class SongSource : public SoundSource {
public:
    SongSource(MidiSong song, InstrumentBank bank, FmEmulator emulator = FmEmulator::Precise)
        : renderer_(std::move(song), std::move(bank), emulator) {}
    int sampleRate() const override { return SongRenderer::kSampleRate; }
    int channels() const override { return SongRenderer::kChannels; }
    int64_t totalFrames() const override { return renderer_.totalFrames(); }
    size_t read(int16_t* out, size_t maxFrames) override { return renderer_.render(out, maxFrames); }
    void seek(int64_t frame) override { renderer_.seek(frame); }

private:
    SongRenderer renderer_;
};

// What plays entry bytes of the given kind: a voice decoded whole, a song read now and rendered
// as it is read, with songBank. The readers' errors name the entry by name ("VOC 12"); error 13
// for an instrument bank or an entry of no known kind, which have no sound.
std::unique_ptr<SoundSource> entrySoundSource(SoundKind kind, const Bytes& bytes, const std::string& name,
                                              const InstrumentBank& songBank,
                                              FmEmulator emulator = FmEmulator::Precise);

}  // namespace gf
