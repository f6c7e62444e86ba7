// The sound of a sound archive entry: PCM to play, and the wave file to export, by its kind.
#pragma once

#include <cstdint>
#include <string>

#include "audio/InstrumentBank.h"
#include "audio/Pcm.h"
#include "audio/SongRenderer.h"
#include "audio/WavStream.h"
#include "base/ByteSink.h"
#include "base/FileSystem.h"

namespace gf {

// A voice (kind SoundKind::Voice) decoded at its own rate and sample format; a song (SoundKind::Midi) rendered
// whole with songBank (44100 Hz, 16-bit, stereo). Error 13 naming the entry for an instrument
// bank or an entry of no known kind, which have no sound; the readers' errors otherwise.
// name names the entry in messages ("VOC 12"). A player of songs renders them in chunks with a
// SongRenderer instead.
Pcm entryPcm(SoundKind kind, const Bytes& bytes, const std::string& name, const InstrumentBank& songBank,
             FmEmulator emulator = FmEmulator::Precise);

// The wave file of entryPcm written into sink block by block: a song is rendered as it is written,
// so its length costs no memory. The errors of entryPcm, raised before anything is written (the
// song is read first), and the sink's.
WavWriteResult writeEntryWav(SoundKind kind, const Bytes& bytes, const std::string& name,
                             const InstrumentBank& songBank, FmEmulator emulator, ByteSink& sink,
                             const WavProgress& progress = {});

// The wave file image of entryPcm: writeEntryWav into memory.
Bytes entryWavImage(SoundKind kind, const Bytes& bytes, const std::string& name, const InstrumentBank& songBank,
                    FmEmulator emulator = FmEmulator::Precise);

}  // namespace gf
