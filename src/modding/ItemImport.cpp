// Taking in a picture or a sound file for an item, as pack takes an edited file.
#include "modding/ItemImport.h"

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/VoiceDecoder.h"
#include "base/FileBytes.h"
#include "base/RuntimeError.h"
#include "edit/ImageEditing.h"
#include "gamedata/ImageArchive.h"
#include "modding/WavToVoice.h"
#include "picture/BmpPicture.h"

namespace gf {

namespace {

bool isWaveFile(const Bytes& file) {
    return file.size() >= 12 && std::equal(file.begin(), file.begin() + 4, "RIFF") &&
           std::equal(file.begin() + 8, file.begin() + 12, "WAVE");
}

}  // namespace

void requireSoundKind(const Bytes& data, SoundKind kind, const std::string& name) {
    if (kind == SoundKind::Voice) (void)decodeVoice(data, name);
    if (kind == SoundKind::Midi) (void)readMidiFile(data, name);
    if (kind == SoundKind::InstrumentBank) (void)readInstrumentBank(data, name);
    const SoundKind now = soundKindOf(data.data(), data.size());
    if (now != kind && kind != SoundKind::None)
        throw RuntimeError(ErrorKind::Unsupported, name + ": the file no longer begins with the signature of its kind, "
                                                          "so the game would not take it for what it was.");
    if (now != kind)
        throw RuntimeError(ErrorKind::Unsupported, name + ": an entry of no recognised kind cannot become a sound, song "
                                                          "or bank, and the file now begins with one's signature.");
}

PaletteRgb gamePaletteOf(const EditedGame& game) {
    return gamePaletteRgb(readFileBytes(requireGameFile(game.folder.asOnDisk(), kPaletteFile)));
}

MappedImage importImage(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact) {
    // The header of a PNG tells the size before any pixel is decoded.
    if (const std::optional<PngSize> size = pngHeaderSize(file))
        if (size->width > static_cast<uint32_t>(kMaxImageSide) || size->height > static_cast<uint32_t>(kMaxImageSide))
            throw RuntimeError(ErrorKind::BadValue, name + ": an image of " + std::to_string(size->width) + " x " +
                                                        std::to_string(size->height) +
                                                        " pixels; each side of an image of the game is 1 to 255.");
    const DecodedPicture picture = decodePicture(file, name);
    MappedImage mapped = mapToGamePalette(picture, palette);
    requireImageSize(mapped.image, name);
    if (exact && mapped.inexactPixels > 0)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(mapped.inexactPixels) +
                                                    " pixels have colours the game's palette lacks (--exact allows none).");
    return mapped;
}

std::string inexactPixelsText(const MappedImage& mapped, const std::string& name) {
    if (mapped.inexactPixels == 0) return {};
    return name + ": " + std::to_string(mapped.inexactPixels) +
           " pixels have colours the game's palette lacks; they were given the nearest.";
}

EditOutcome replaceImageFromFile(const EditedGame& game, int32_t episode, int32_t group, int32_t image,
                                 const Bytes& file, const std::string& name, bool exact) {
    const MappedImage mapped = importImage(file, name, gamePaletteOf(game), exact);
    EditOutcome outcome = replaceImage(game, episode, group, image, mapped.image);
    outcome.count = static_cast<int64_t>(mapped.inexactPixels);
    if (mapped.inexactPixels > 0) outcome.warnings.push_back(inexactPixelsText(mapped, name));
    return outcome;
}

EditOutcome replaceSound(const EditedGame& game, int32_t entry, const Bytes& file, const std::string& name) {
    const std::shared_ptr<const Bytes> now = editedSound(game, entry);
    EditOutcome outcome;
    Bytes data = file;
    const bool empty = !now;
    SoundKind kind = empty ? soundKindOf(file.data(), file.size()) : soundKindOf(now->data(), now->size());
    if (isWaveFile(file) && (kind == SoundKind::Voice || empty)) {
        const ConvertedVoice voice = convertWavToVoice(file, name);
        if (voice.voiceRate != voice.wavRate)
            outcome.warnings.push_back(name + ": " + std::to_string(voice.wavRate) + " Hz is stored as " +
                                       std::to_string(voice.voiceRate) + " Hz, the nearest rate a voice holds.");
        data = voice.voice;
        kind = SoundKind::Voice;
    }
    const std::string entryName = "sound entry " + std::to_string(entry) + " of " + kSoundFile;
    if (empty && kind == SoundKind::None)
        throw RuntimeError(ErrorKind::Unsupported, name + ": " + entryName +
                                                        " is empty; it takes a voice, a song or a bank, and the file is none of them.");
    requireSoundKind(data, kind, name);
    if (data.size() > kMaxSoundEntryLength)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(data.size()) + " bytes; an entry holds at most " +
                                                    std::to_string(kMaxSoundEntryLength) + ".");
    outcome.edits = game.edits;
    outcome.edits.sounds[entry] = std::make_shared<const Bytes>(std::move(data));
    outcome.count = 1;
    outcome.text = (empty ? "Add Sound " : "Replace Sound ") + std::to_string(entry);
    return outcome;
}

}  // namespace gf
