// Wave files written block by block into a sink: a song of any length in a few hundred kilobytes.
#pragma once

#include <cstdint>
#include <functional>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/Pcm.h"
#include "audio/SongRenderer.h"
#include "audio/SoundSource.h"
#include "base/ByteSink.h"

namespace gf {

// Told after each block how many frames of all of them are written; returning false stops the
// write (a Cancel), and the sink then holds only a part of the file.
using WavProgress = std::function<bool(uint64_t framesWritten, uint64_t totalFrames)>;

// How a write went.
struct WavWriteResult {
    bool finished = false;  // every frame written; false when progress stopped it
    bool cut = false;       // the sound was cut at its length limit (a song at kMaxSongSeconds)
    uint64_t frames = 0;    // frames the file holds (its header's count)
};

// The wave file of source at its own rate and channels, bitsPerSample 8 (each sample's high byte
// as 8-bit unsigned, as Pcm keeps 8-bit sources) or 16. The header comes first, its lengths taken
// from source.totalFrames(), so the sink is only appended to; a source that ends early is filled
// up with silence, one with more frames is cut at the count. Errors of wavHeader, of the source
// and of the sink.
WavWriteResult writeSourceWav(SoundSource& source, int bitsPerSample, ByteSink& sink,
                              const WavProgress& progress = {});

// The song rendered at 44100 Hz, 16-bit, stereo with bank into a wave file, block by block: what
// renderSong and wavFileImage give, without the song ever being whole in memory.
WavWriteResult writeSongWav(const MidiSong& song, const InstrumentBank& bank, FmEmulator emulator, ByteSink& sink,
                            const WavProgress& progress = {});

// A decoded sound as a wave file: wavFileImage's bytes into sink.
WavWriteResult writePcmWav(const Pcm& pcm, ByteSink& sink, const WavProgress& progress = {});

}  // namespace gf
