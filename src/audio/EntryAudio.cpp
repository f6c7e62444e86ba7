// The sound of sound archive entries.
#include "audio/EntryAudio.h"

#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "gamedata/SoundArchive.h"
#include "base/RuntimeError.h"

namespace gf {

// Gives an archive entry its sound by kind: a voice is decoded, while a song is parsed and then
// rendered with the given bank and emulator. Export streams a song into the sink, but decodes a
// voice whole first. The in-memory image is that same export run into a MemorySink.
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

WavWriteResult writeEntryWav(SoundKind kind, const Bytes& bytes, const std::string& name,
                             const InstrumentBank& songBank, FmEmulator emulator, ByteSink& sink,
                             const WavProgress& progress) {
    if (kind == SoundKind::Midi) return writeSongWav(readMidiFile(bytes, name), songBank, emulator, sink, progress);
    // A kind without sound throws while this argument is evaluated, before writePcmWav is entered,
    // so the sink stays untouched.
    return writePcmWav(entryPcm(kind, bytes, name, songBank, emulator), sink, progress);
}

Bytes entryWavImage(SoundKind kind, const Bytes& bytes, const std::string& name, const InstrumentBank& songBank,
                    FmEmulator emulator) {
    MemorySink sink;
    writeEntryWav(kind, bytes, name, songBank, emulator, sink);
    // sink.bytes is a member, so a plain return would copy the whole image.
    return std::move(sink.bytes);
}

}  // namespace gf
