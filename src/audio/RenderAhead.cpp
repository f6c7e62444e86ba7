// The worker that reads a sound source ahead of its player.
#include "audio/RenderAhead.h"

#include <algorithm>
#include <cstring>

namespace gf {

RenderAhead::RenderAhead(std::unique_ptr<SoundSource> source, size_t aheadFrames)
    : source_(std::move(source)),
      sampleRate_(source_->sampleRate()),
      channels_(source_->channels()),
      totalFrames_(source_->totalFrames()),
      aheadSamples_(std::max(aheadFrames, kChunkFrames) * static_cast<size_t>(channels_)) {
    worker_ = std::thread([this] { work(); });
}

RenderAhead::~RenderAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void RenderAhead::work() {
    const size_t channels = static_cast<size_t>(channels_);
    std::vector<int16_t> chunk(kChunkFrames * channels);
    for (;;) {
        int64_t seekTo = -1;
        uint64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // After the end the worker stays for a seek back into the sound.
            changed_.wait(lock, [&] {
                return stopping_ || seekTo_ >= 0 || (!sourceEnded_ && buffer_.size() - readFrom_ < aheadSamples_);
            });
            if (stopping_) return;
            std::swap(seekTo, seekTo_);
            generation = generation_;
        }
        // The source is read outside the lock: the player takes buffered frames meanwhile.
        if (seekTo >= 0) source_->seek(seekTo);
        const size_t frames = source_->read(chunk.data(), kChunkFrames);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (generation != generation_) continue;  // read from before a seek: not wanted
            // Taken samples are dropped once they are half the buffer, so appending stays cheap.
            if (readFrom_ > 0 && readFrom_ >= buffer_.size() / 2) {
                buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readFrom_));
                readFrom_ = 0;
            }
            buffer_.insert(buffer_.end(), chunk.begin(),
                           chunk.begin() + static_cast<std::ptrdiff_t>(frames * channels));
            if (frames == 0) sourceEnded_ = true;
        }
        changed_.notify_all();
    }
}

void RenderAhead::seek(int64_t frame) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frame = std::clamp<int64_t>(frame, 0, totalFrames_);
        seekTo_ = frame;
        ++generation_;
        buffer_.clear();
        readFrom_ = 0;
        sourceEnded_ = false;
        nextFrame_ = frame;
    }
    changed_.notify_all();
}

int64_t RenderAhead::nextFrame() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextFrame_;
}

size_t RenderAhead::read(int16_t* out, size_t maxFrames) {
    const size_t channels = static_cast<size_t>(channels_);
    size_t frames = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        frames = std::min(maxFrames, (buffer_.size() - readFrom_) / channels);
        if (frames > 0) std::memcpy(out, buffer_.data() + readFrom_, frames * channels * sizeof(int16_t));
        readFrom_ += frames * channels;
        nextFrame_ += static_cast<int64_t>(frames);
    }
    if (frames > 0) changed_.notify_all();
    return frames;
}

size_t RenderAhead::bufferedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (buffer_.size() - readFrom_) / static_cast<size_t>(channels_);
}

bool RenderAhead::waitForFrames(size_t frames) const {
    // Never more than the buffer holds, which would wait for ever.
    const size_t samples = std::min(frames * static_cast<size_t>(channels_), aheadSamples_);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return sourceEnded_ || buffer_.size() - readFrom_ >= samples; });
    return buffer_.size() - readFrom_ >= samples;
}

bool RenderAhead::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sourceEnded_ && readFrom_ == buffer_.size();
}

}  // namespace gf
