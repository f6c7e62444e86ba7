// The sound of sound archive entries.
#include "audio/EntryAudio.h"

#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "gamedata/SoundArchive.h"
#include "base/RuntimeError.h"

namespace gf {

Pcm entryPcm(SoundKind kind, const Bytes& bytes, const std::string& name, const InstrumentBank& songBank,
             FmEmulator emulator) {
    switch (kind) {
    case SoundKind::Voice: return decodeVoice(bytes, name);
    case SoundKind::Midi: return renderSong(readMidiFile(bytes, name), songBank, emulator);
    case SoundKind::InstrumentBank:
        throw RuntimeError(ErrorKind::Unsupported,
                           name + ": an instrument bank holds no sound to play or write as a wave file.");
    default: throw RuntimeError(ErrorKind::Unsupported, name + ": not a sound of a known kind.");
    }
}

Bytes entryWavImage(SoundKind kind, const Bytes& bytes, const std::string& name, const InstrumentBank& songBank,
                    FmEmulator emulator) {
    return wavFileImage(entryPcm(kind, bytes, name, songBank, emulator));
}

}  // namespace gf
