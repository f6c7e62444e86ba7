// The song renderer: a MIDI song played on an emulated FM chip with a bank, in chunks or whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/Pcm.h"

class Copl;

namespace gf {

class OplDriver;

// The emulators of the chip, both from the emulator library. Precise emulates the chip's
// circuits sample by sample (an OPL3 in its OPL2 layout), about 20 times faster than real time;
// Fast is an OPL2 emulator five to eight times faster again, close but not identical in sound.
enum class FmEmulator { Precise, Fast };

// Renders one song, 44100 Hz, 16-bit, stereo (both sides the same: the chip's OPL2 layout has
// one output), both emulators at about the same loudness. The song plays to its end
// (MidiSong::seconds, at most kMaxSongSeconds), then every note is released and kTailSeconds
// more let the releases ring out. The renderer owns copies of the song and the bank and is
// neither copied nor moved (its driver refers to them); one thread at a time uses it, e.g. a
// worker that renders ahead while a player takes the finished chunks.
class SongRenderer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr double kTailSeconds = 1.0;

    SongRenderer(MidiSong song, InstrumentBank bank, FmEmulator emulator = FmEmulator::Precise);
    ~SongRenderer();
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    int64_t totalFrames() const { return totalFrames_; }
    int64_t renderedFrames() const { return position_; }
    bool finished() const { return position_ >= totalFrames_; }

    // Renders the next frames, at most maxFrames of them, into out (2 samples a frame,
    // interleaved); returns how many, 0 once finished.
    size_t render(int16_t* out, size_t maxFrames);

    // Back to the start of the song.
    void restart();
    // Goes on from frame (clamped to the song's frames): the events before it are played on the
    // chip at once, without the time between them, so the notes sounding there start afresh.
    void seek(int64_t frame);

private:
    MidiSong song_;
    InstrumentBank bank_;
    std::unique_ptr<Copl> chip_;
    std::unique_ptr<OplDriver> driver_;
    std::vector<int64_t> eventFrames_;  // the frame each event takes effect at
    int64_t endFrame_ = 0;              // the song's end: every note released
    int64_t totalFrames_ = 0;
    int64_t position_ = 0;
    size_t nextEvent_ = 0;
    bool released_ = false;
    int gain_;  // in 1/256
};

// The whole song at once, as a 44100 Hz 16-bit stereo Pcm.
Pcm renderSong(const MidiSong& song, const InstrumentBank& bank, FmEmulator emulator = FmEmulator::Precise);

}  // namespace gf
