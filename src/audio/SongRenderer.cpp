// The song renderer over the chip emulators.
#include "audio/SongRenderer.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>

#include <algorithm>
#include <cmath>

#include "audio/OplDriver.h"

namespace gf {

namespace {

// Frames per emulator call: the emulators fill their own buffers in pieces of about this size.
constexpr int64_t kMaxUpdateFrames = 512;

// Output gain in 1/256: the precise emulator is about two thirds as loud as the fast one; both
// are brought to one loudness that leaves room for nine voices at a usual level, and saturate
// rather than wrap beyond it.
int gainOf(FmEmulator emulator) { return emulator == FmEmulator::Fast ? 333 : 512; }

std::unique_ptr<Copl> makeChip(FmEmulator emulator) {
    if (emulator == FmEmulator::Fast) return std::make_unique<CEmuopl>(SongRenderer::kSampleRate, true, true);
    return std::make_unique<CNemuopl>(SongRenderer::kSampleRate);
}

int64_t frameAt(double seconds) { return static_cast<int64_t>(std::llround(seconds * SongRenderer::kSampleRate)); }

}  // namespace

SongRenderer::SongRenderer(MidiSong song, InstrumentBank bank, FmEmulator emulator)
    : song_(std::move(song)),
      bank_(std::move(bank)),
      chip_(makeChip(emulator)),
      driver_(std::make_unique<OplDriver>(*chip_, bank_)),
      gain_(gainOf(emulator)) {
    const double end = std::clamp(song_.seconds, 0.0, kMaxSongSeconds);
    endFrame_ = frameAt(end);
    eventFrames_.reserve(song_.events.size());
    for (const MidiEvent& e : song_.events) eventFrames_.push_back(std::min(frameAt(e.seconds), endFrame_));
    totalFrames_ = endFrame_ + frameAt(kTailSeconds);
    restart();
}

SongRenderer::~SongRenderer() = default;

void SongRenderer::restart() {
    driver_->reset();
    position_ = 0;
    nextEvent_ = 0;
    released_ = false;
}

void SongRenderer::seek(int64_t frame) {
    restart();
    position_ = std::clamp<int64_t>(frame, 0, totalFrames_);
    // The events of the frame itself are render()'s, as they would be when playing on.
    while (nextEvent_ < song_.events.size() && eventFrames_[nextEvent_] < position_)
        driver_->play(song_.events[nextEvent_++]);
    if (position_ > endFrame_) {
        driver_->releaseAll();
        released_ = true;
    }
}

size_t SongRenderer::render(int16_t* out, size_t maxFrames) {
    size_t done = 0;
    while (done < maxFrames && position_ < totalFrames_) {
        while (nextEvent_ < song_.events.size() && eventFrames_[nextEvent_] <= position_)
            driver_->play(song_.events[nextEvent_++]);
        if (!released_ && position_ >= endFrame_) {
            driver_->releaseAll();
            released_ = true;
        }
        int64_t until = std::min(totalFrames_, position_ + static_cast<int64_t>(maxFrames - done));
        if (nextEvent_ < song_.events.size()) until = std::min(until, eventFrames_[nextEvent_]);
        if (!released_) until = std::min(until, endFrame_);
        const int64_t frames = std::min(until - position_, kMaxUpdateFrames);
        int16_t* samples = out + kChannels * done;
        chip_->update(samples, static_cast<int>(frames));
        // The chip in OPL2 layout has one output. The precise emulator's right side trails its
        // left by a fraction of a sample (the OPL3 puts out its sides on alternate cycles), so
        // the left side is heard on both.
        for (int64_t f = 0; f < frames; ++f) {
            const auto v = static_cast<int16_t>(std::clamp((samples[2 * f] * gain_) / 256, -32768, 32767));
            samples[2 * f] = v;
            samples[2 * f + 1] = v;
        }
        done += static_cast<size_t>(frames);
        position_ += frames;
    }
    return done;
}

Pcm renderSong(const MidiSong& song, const InstrumentBank& bank, FmEmulator emulator) {
    SongRenderer renderer(song, bank, emulator);
    Pcm pcm;
    pcm.sampleRate = SongRenderer::kSampleRate;
    pcm.channels = SongRenderer::kChannels;
    pcm.bitsPerSample = 16;
    pcm.cut = song.cut;
    pcm.samples.resize(static_cast<size_t>(renderer.totalFrames()) * SongRenderer::kChannels);
    size_t at = 0;
    while (!renderer.finished()) at += renderer.render(pcm.samples.data() + at * SongRenderer::kChannels, 1 << 16);
    return pcm;
}

}  // namespace gf
