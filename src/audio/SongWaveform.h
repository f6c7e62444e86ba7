// The waveform of a song, rendered on a worker thread and reduced to columns as it comes.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/SongRenderer.h"
#include "audio/Waveform.h"

namespace gf {

// Renders the song as it plays (44100 Hz stereo, the precise emulator) into columns columns.
// The window asks for the columns done so far whenever it redraws; destroying it stops the worker
// within one block.
class SongWaveform {
public:
    SongWaveform(MidiSong song, InstrumentBank bank, int columns);
    ~SongWaveform();
    SongWaveform(const SongWaveform&) = delete;
    SongWaveform& operator=(const SongWaveform&) = delete;

    int columns() const { return columns_; }
    // The first columns, as many as are done.
    std::vector<WaveColumn> doneColumns() const;
    bool finished() const { return finished_; }

private:
    void work();

    SongRenderer renderer_;
    const int columns_;
    mutable std::mutex mutex_;
    WaveformBuilder builder_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;
};

}  // namespace gf
