// A recording stand-in for the window's sound output: what would have been heard, and when.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/AudioOutput.h"

namespace gf::test {

class RecordingAudioOutput : public AudioOutput {
public:
    // One sound handed to play(), read whole.
    struct Played {
        int sampleRate;
        int channels;
        int64_t totalFrames;
        std::vector<int16_t> samples;
    };

    std::string unavailable;  // what unavailableReason() says; "" for a working device
    double position = 0;      // what positionSeconds() says while a sound plays
    std::vector<double> seeks;  // every seek() while a sound played
    std::vector<Played> plays;
    int stops = 0;  // calls of stop() while a sound played

    std::string unavailableReason() const override { return unavailable; }

    void play(std::unique_ptr<SoundSource> source) override {
        if (playing_) ++stops;
        Played p{source->sampleRate(), source->channels(), source->totalFrames(), {}};
        std::vector<int16_t> chunk(4096 * static_cast<size_t>(p.channels));
        while (size_t n = source->read(chunk.data(), 4096))
            p.samples.insert(p.samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(n * p.channels));
        plays.push_back(std::move(p));
        playing_ = true;
    }
    void stop() override {
        if (playing_) ++stops;
        playing_ = false;
    }
    bool isPlaying() const override { return playing_; }
    double positionSeconds() const override { return playing_ ? position : 0.0; }
    void seek(double seconds) override {
        if (!playing_) return;
        seeks.push_back(seconds);
        position = seconds;
    }

    // The sound on play reaches its end.
    void finish() {
        playing_ = false;
        if (onFinished) onFinished();
    }

private:
    bool playing_ = false;
};

}  // namespace gf::test
