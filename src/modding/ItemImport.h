// Files from anywhere taken in as items of the game, by the rules pack takes edited files by:
// pictures mapped to the game's palette, wave files turned into voices, sounds checked for the
// kind of their entry. The window's Replace Image and Replace Sound and the edit command use them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit/EditedGame.h"
#include "gamedata/SoundArchive.h"
#include "modding/PaletteMapping.h"

namespace gf {

// The bytes of a sound file checked as what its entry holds, the kind of the entry (an entry of
// no kind may become one): a voice must decode (a block length some programs write short is
// mended, a voice of several channels mixed down, each with a warning), a song read as a MIDI
// file, a bank as a bank, and the data keep the signature of the entry's kind. Error 13 naming
// name otherwise.
Bytes checkedSound(Bytes data, SoundKind kind, const std::string& name, std::vector<std::string>& warnings);
// What checkedSound warns of a voice of several channels.
std::string mixedDownText(const std::string& path, int channels);
// A wave file as the voice pack makes of it (resample: to the nearest rate a voice holds when
// the file's is farther from it than a tenth of a percent), with pack's warnings.
Bytes voiceOfWaveFile(const Bytes& wav, const std::string& name, bool resample, std::vector<std::string>& warnings);

// The game's palette as the PNG files carry it, from GAME.PAL on disk.
PaletteRgb gamePaletteOf(const EditedGame& game);

// A picture taken in as an image of the game: the mapping, and what pack would warn of it.
struct ImportedImage : MappedImage {
    size_t transparentPixels = 0;       // of alpha 0, which keep the colour stored under them
    std::vector<std::string> warnings;  // pack's, one for each of the three counts above 0
};

// A PNG or bitmap file (any size the archive holds: 1 to 255 each way, else error 9 saying so)
// as indices of palette, as pack maps an edited PNG: an indexed picture in the palette keeps its
// indices, any other colour is the palette's equal, else its nearest; a colour the palette holds
// at several indices keeps the index before holds at that place (the image replaced, when of the
// same size), else the lowest. exact: a colour the palette lacks or a transparent pixel is an
// error instead of a warning (9). name starts every error and warning.
ImportedImage importPicture(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact = false,
                            const IndexedImage* before = nullptr);
// The mapping alone.
MappedImage importImage(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact = false,
                        const IndexedImage* before = nullptr);
// The same as importPicture of a picture decoded already (pack's edited PNGs).
ImportedImage mapPicture(const DecodedPicture& picture, const std::string& name, const PaletteRgb& palette, bool exact,
                         const IndexedImage* before);

// Image `image` of a group replaced by a picture file (importPicture, the image replaced as
// before); count: the pixels given the nearest colour; the warnings importImage gives.
EditOutcome replaceImageFromFile(const EditedGame& game, int32_t episode, int32_t group, int32_t image,
                                 const Bytes& file, const std::string& name, bool exact = false);

// A sound entry given the bytes of a file of its kind (checkedSound): a voice a Creative Voice
// file or a wave file (turned into a voice as pack turns one, resampled, with pack's warnings),
// a song a MIDI file, the bank a bank. An empty entry takes any of the three. Error 13 naming
// name for a file of another kind, 9 for an entry outside the directory.
EditOutcome replaceSound(const EditedGame& game, int32_t entry, const Bytes& file, const std::string& name);

}  // namespace gf
