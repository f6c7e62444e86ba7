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
    // The size test comes first because the comparisons reach byte 11. Bytes 4 to 7, the RIFF
    // length, are not looked at.
    return file.size() >= 12 && std::equal(file.begin(), file.begin() + 4, "RIFF") &&
           std::equal(file.begin() + 8, file.begin() + 12, "WAVE");
}

// The mono mix of a voice of several channels, each sample the mean of its frame (never clipped).
std::vector<int16_t> mixedDown(const Pcm& pcm) {
    std::vector<int16_t> mono(pcm.frames());
    for (size_t i = 0; i < mono.size(); ++i) {
        long sum = 0;
        for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[i * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
        // Integer division drops the fraction, so half the channel count is added first, and
        // negative sums are negated around it to round the same way. Two channels holding 3 and 4
        // give (7 + 1) / 2 = 4, and -3 and -4 give -4.
        mono[i] = static_cast<int16_t>(sum >= 0 ? (sum + pcm.channels / 2) / pcm.channels : -((-sum + pcm.channels / 2) / pcm.channels));
    }
    return mono;
}

}  // namespace

std::string mixedDownText(const std::string& path, int channels) {
    return path + ": " + std::to_string(channels) + " channels mixed down to one; a voice of the game is mono.";
}

// The bytes of a sound file checked as what its entry holds (an entry of no kind may become one),
// a voice mended or mixed down as the warnings say.
Bytes checkedSound(Bytes data, SoundKind kind, const std::string& name, std::vector<std::string>& warnings) {
    // now is what the file's signature says, and as is what it must decode as. They differ only
    // when the entry already has a kind; when both are None, the bytes are returned without
    // decoding.
    const SoundKind now = soundKindOf(data.data(), data.size());
    const SoundKind as = kind == SoundKind::None ? now : kind;
    if (as == SoundKind::Voice) {
        Pcm pcm;
        try {
            pcm = decodeVoice(data, name);
        } catch (const RuntimeError& e) {
            // Mending is tried only after the plain decode has failed. A second failure is
            // swallowed, so the error reported is the first one, about the file as it was given.
            const std::optional<MendedVoice> mended = mendedBlockLength(data);
            std::optional<Pcm> read;
            if (mended) try {
                    read = decodeVoice(mended->voice, name);
                } catch (const RuntimeError&) {
                }
            if (!read) throw RuntimeError(e.kind(), e.description() + " Save it as a .wav instead.", e.source());
            warnings.push_back(name + ": the length of block " + std::to_string(mended->block) + " (type 9) is " +
                               std::to_string(mended->shortBy) + " bytes short of its data, as some programs write it; "
                               "it is read, and stored, with its length mended.");
            // The bytes and the decoded samples are replaced together; the mix-down below works
            // from pcm, while data is what gets stored.
            data = mended->voice;
            pcm = *read;
        }
        if (pcm.channels > 1) {
            warnings.push_back(mixedDownText(name, pcm.channels));
            data = voiceOfMono(mixedDown(pcm), pcm.sampleRate, pcm.bitsPerSample);
        }
    }
    // The parsed song or bank is discarded; the call is made for the error it throws on bytes it
    // cannot read.
    if (as == SoundKind::Midi) (void)readMidiFile(data, name);
    if (as == SoundKind::InstrumentBank) (void)readInstrumentBank(data.data(), data.size(), name);
    // The signature is looked up again because data may have been mended or re-encoded since now
    // was taken. An entry of no kind has nothing to match and skips this test.
    if (now != kind && kind != SoundKind::None && soundKindOf(data.data(), data.size()) != kind)
        throw RuntimeError(ErrorKind::Unsupported, name + ": the file no longer begins with the signature of its kind, "
                                                          "so the game would not take it for what it was.");
    return data;
}

Bytes voiceOfWaveFile(const Bytes& wav, const std::string& name, bool resample, std::vector<std::string>& warnings) {
    const ConvertedVoice voice = convertWavToVoice(wav, name, resample);
    if (voice.channels > 1) warnings.push_back(mixedDownText(name, voice.channels));
    // A rate changed without resampling gets its own wording, and equal rates give no warning.
    if (voice.resampled)
        warnings.push_back(name + ": " + std::to_string(voice.wavRate) + " Hz is resampled to " +
                           std::to_string(voice.voiceRate) + " Hz, the nearest rate a voice holds.");
    else if (voice.voiceRate != voice.wavRate)
        warnings.push_back(name + ": " + std::to_string(voice.wavRate) + " Hz is stored as " +
                           std::to_string(voice.voiceRate) + " Hz, the nearest rate a voice holds.");
    // The converted voice passes the same decoding check as a voice file handed in directly.
    return checkedSound(voice.voice, SoundKind::Voice, name, warnings);
}

PaletteRgb gamePaletteOf(const EditedGame& game) {
    // The palette is read from the game folder at every call, so a caller importing many images
    // should fetch it once and pass it on.
    return gamePaletteRgb(readFileBytes(requireGameFile(game.folder.asOnDisk(), kPaletteFile)));
}

MappedImage importImage(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact,
                        const IndexedImage* before) {
    // Returning the base type cuts off what ImportedImage adds to MappedImage; callers that need
    // those fields use importPicture.
    return importPicture(file, name, palette, exact, before);
}

ImportedImage importPicture(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact,
                            const IndexedImage* before) {
    // The header of a PNG tells the size before any pixel is decoded.
    if (const std::optional<PngSize> size = pngHeaderSize(file))
        if (size->width > static_cast<uint32_t>(kMaxImageSide) || size->height > static_cast<uint32_t>(kMaxImageSide))
            throw RuntimeError(ErrorKind::BadValue, name + ": an image of " + std::to_string(size->width) + " x " +
                                                        std::to_string(size->height) +
                                                        " pixels; each side of an image of the game is 1 to 255.");
    // Pictures without a PNG header reach this point unmeasured; their size is checked in
    // mapPicture, after decoding.
    return mapPicture(decodePicture(file, name), name, palette, exact, before);
}

ImportedImage mapPicture(const DecodedPicture& picture, const std::string& name, const PaletteRgb& palette, bool exact,
                         const IndexedImage* before) {
    ImportedImage imported;
    imported.transparentPixels = picture.transparentPixels;
    if (picture.transparentPixels > 0) {
        const std::string text = name + ": " + std::to_string(picture.transparentPixels) + " pixels are transparent";
        // With exact set, transparent or inexact pixels end the import with an error; otherwise
        // each becomes a warning.
        if (exact) throw RuntimeError(ErrorKind::BadValue, text + " (--exact allows none).");
        imported.warnings.push_back(text + "; the game's images have no transparency, so they keep the colour stored under them.");
    }
    const MappedImage mapped = mapToGamePalette(picture, palette, before);
    requireImageSize(mapped.image, name);
    if (mapped.inexactPixels > 0) {
        const std::string text = name + ": " + std::to_string(mapped.inexactPixels) + " pixels have colours the game's palette lacks";
        if (exact) throw RuntimeError(ErrorKind::BadValue, text + " (--exact allows none).");
        imported.warnings.push_back(text + "; they were given the nearest.");
    }
    // This stays a warning even with exact set, because the colour itself is kept and only the
    // choice of index is open.
    if (mapped.duplicatePixels > 0)
        imported.warnings.push_back(name + ": " + std::to_string(mapped.duplicatePixels) +
                                    " pixels have colours the game's palette holds at more than one index; they were "
                                    "given the lowest.");
    // Only the base part is assigned, so the fields ImportedImage adds, filled in above, stay as
    // they are.
    static_cast<MappedImage&>(imported) = mapped;
    return imported;
}

EditOutcome replaceImageFromFile(const EditedGame& game, int32_t episode, int32_t group, int32_t image,
                                 const Bytes& file, const std::string& name, bool exact) {
    const std::shared_ptr<const GroupContent> now = editedGroup(game, episode, group);
    // before points into the group held by now, so now must live until the import is done. It is
    // null when the group or the index does not exist, and image >= 0 is tested before the cast
    // that would make a negative index huge.
    const IndexedImage* before =
        now && image >= 0 && static_cast<size_t>(image) < now->images.size() ? &now->images[static_cast<size_t>(image)].image : nullptr;
    ImportedImage imported = importPicture(file, name, gamePaletteOf(game), exact, before);
    EditOutcome outcome = replaceImage(game, episode, group, image, imported.image);
    // The count reported is the number of pixels given a nearest colour, not the number of images
    // replaced.
    outcome.count = static_cast<int64_t>(imported.inexactPixels);
    outcome.warnings = std::move(imported.warnings);
    return outcome;
}

EditOutcome replaceSound(const EditedGame& game, int32_t entry, const Bytes& file, const std::string& name) {
    const std::shared_ptr<const Bytes> now = editedSound(game, entry);
    EditOutcome outcome;
    // An entry that exists keeps its own kind whatever the file is; only an empty one takes its
    // kind from the file.
    const SoundKind kind = now ? soundKindOf(now->data(), now->size()) : soundKindOf(file.data(), file.size());
    const std::string entryName = "sound entry " + std::to_string(entry) + " of " + kSoundFile;
    Bytes data;
    // A WAV is converted for a voice entry or an empty one. Offered to a song or a bank, it goes
    // to checkedSound as it is and must read as that kind.
    if (isWaveFile(file) && (kind == SoundKind::Voice || !now)) {
        data = voiceOfWaveFile(file, name, true, outcome.warnings);
    } else {
        if (!now && kind == SoundKind::None)
            throw RuntimeError(ErrorKind::Unsupported, name + ": " + entryName +
                                                            " is empty; it takes a voice, a song or a bank, and the file is none of them.");
        data = checkedSound(file, kind, name, outcome.warnings);
    }
    // Measured after conversion, mending and mixing, since the limit applies to the bytes stored
    // and not to the file handed in.
    if (data.size() > kMaxSoundEntryLength)
        throw RuntimeError(ErrorKind::BadValue, name + ": " + std::to_string(data.size()) + " bytes; an entry holds at most " +
                                                    std::to_string(kMaxSoundEntryLength) + ".");
    // The edit is made in a copy of the edits; game is const and keeps its own, so the caller
    // decides whether to adopt the outcome.
    outcome.edits = game.edits;
    outcome.edits.sounds[entry] = std::make_shared<const Bytes>(std::move(data));
    outcome.count = 1;
    outcome.text = (now ? "Replace Sound " : "Add Sound ") + std::to_string(entry);
    return outcome;
}

}  // namespace gf
