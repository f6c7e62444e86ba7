// The song waveform's worker.
#include "audio/SongWaveform.h"

namespace gf {

SongWaveform::SongWaveform(MidiSong song, InstrumentBank bank, int columns)
    : renderer_(std::move(song), std::move(bank), FmEmulator::Precise),
      columns_(columns),
      builder_(static_cast<uint64_t>(renderer_.totalFrames()), SongRenderer::kChannels, columns) {
    worker_ = std::thread([this] { work(); });
}

SongWaveform::~SongWaveform() {
    stopping_ = true;
    worker_.join();
}

void SongWaveform::work() {
    // A tenth of a second a block: the columns fill in smoothly, and a stop waits at most that long.
    std::vector<int16_t> block(4410 * SongRenderer::kChannels);
    while (!stopping_) {
        const size_t frames = renderer_.render(block.data(), 4410);
        if (frames == 0) break;
        std::lock_guard<std::mutex> lock(mutex_);
        builder_.add(block.data(), frames);
    }
    finished_ = renderer_.finished();
}

std::vector<WaveColumn> SongWaveform::doneColumns() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return builder_.doneColumns();
}

}  // namespace gf
