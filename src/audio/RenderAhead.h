// A sound source read ahead by a worker thread, so that a player's reads never wait for the chip.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/SoundSource.h"

namespace gf {

// Owns the source and a worker that reads it into a buffer of at most aheadFrames frames, refilled
// as the player takes them. The player's read() takes only what is buffered and never blocks on
// the source. Destroying it stops the worker (within one chunk). One player thread at a time; the
// worker alone touches the source after construction.
class RenderAhead {
public:
    static constexpr size_t kChunkFrames = 1024;

    RenderAhead(std::unique_ptr<SoundSource> source, size_t aheadFrames);
    ~RenderAhead();
    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t totalFrames() const { return totalFrames_; }

    // The buffered frames, at most maxFrames of them, into out; 0 when none are buffered yet.
    size_t read(int16_t* out, size_t maxFrames);
    // Frames buffered now.
    size_t bufferedFrames() const;
    // Waits until frames frames are buffered or the source has ended; true when they are.
    bool waitForFrames(size_t frames) const;
    // The source has ended and every frame of it has been read.
    bool finished() const;
    // Drops what is buffered and goes on from frame: the worker seeks the source and reads ahead
    // from there. Reads see only frames from frame on.
    void seek(int64_t frame);
    // The frame the next read() starts with: where the player has got to in the source.
    int64_t nextFrame() const;

private:
    void work();

    std::unique_ptr<SoundSource> source_;
    const int sampleRate_;
    const int channels_;
    const int64_t totalFrames_;
    const size_t aheadSamples_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<int16_t> buffer_;  // buffered samples from readFrom_ on
    size_t readFrom_ = 0;
    bool sourceEnded_ = false;
    bool stopping_ = false;
    int64_t seekTo_ = -1;        // a seek the worker has still to make
    uint64_t generation_ = 0;    // counts seeks: a chunk read before the latest one is dropped
    int64_t nextFrame_ = 0;
    std::thread worker_;
};

}  // namespace gf
