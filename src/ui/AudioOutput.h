// The window's sound output: one sound at a time from a sound source, behind a small interface.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/SoundSource.h"

namespace gf {

// Plays sound sources on the machine's sound device. The window talks to it only through this
// interface, so that tests record what would be heard and the window needs no device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // "" when sound can be played; otherwise, in plain words, why not.
    virtual std::string unavailableReason() const = 0;
    // Starts playing source from its start, stopping the sound that played before. Returns at
    // once: the source is read ahead by a worker while it plays.
    virtual void play(std::unique_ptr<SoundSource> source) = 0;
    // Stops the sound; nothing when none plays.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Where the playing sound is, in seconds from its start, as far as the device has played it;
    // 0 when none plays.
    virtual double positionSeconds() const = 0;
    // Moves the playing sound to seconds from its start; nothing when none plays.
    virtual void seek(double seconds) = 0;

    // Runs when a sound has played to its end (not after stop() or play()).
    std::function<void()> onFinished;
};

// The real one, on the default output device of Qt Multimedia, read from the window's thread.
std::unique_ptr<AudioOutput> makeQtAudioOutput();

}  // namespace gf
