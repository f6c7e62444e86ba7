// Voices and songs as sound sources.
#include "audio/SoundSource.h"

#include <algorithm>
#include <cstring>

#include "audio/EntryAudio.h"
#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "base/RuntimeError.h"

namespace gf {

size_t PcmSource::read(int16_t* out, size_t maxFrames) {
    const size_t frames = std::min(maxFrames, pcm_.frames() - position_);
    const size_t channels = static_cast<size_t>(pcm_.channels);
    if (frames > 0) std::memcpy(out, pcm_.samples.data() + position_ * channels, frames * channels * sizeof(int16_t));
    position_ += frames;
    return frames;
}

void PcmSource::seek(int64_t frame) {
    position_ = static_cast<size_t>(std::clamp<int64_t>(frame, 0, static_cast<int64_t>(pcm_.frames())));
}

std::unique_ptr<SoundSource> entrySoundSource(SoundKind kind, const Bytes& bytes, const std::string& name,
                                              const InstrumentBank& songBank, FmEmulator emulator) {
    if (kind == SoundKind::Midi) return std::make_unique<SongSource>(readMidiFile(bytes, name), songBank, emulator);
    // Voices are short and decode in a moment; entryPcm also refuses what has no sound.
    return std::make_unique<PcmSource>(entryPcm(kind, bytes, name, songBank, emulator));
}

}  // namespace gf
