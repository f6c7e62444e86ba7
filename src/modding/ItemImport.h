// Files from anywhere taken in as items of the game, by the rules pack takes edited files by:
// pictures mapped to the game's palette, wave files turned into voices, sounds checked for the
// kind of their entry. The window's Replace Image and Replace Sound and the edit command use them.
#pragma once

#include <cstdint>
#include <string>

#include "edit/EditedGame.h"
#include "gamedata/SoundArchive.h"
#include "modding/PaletteMapping.h"

namespace gf {

// Error 13 naming name unless data reads as a sound of kind: a voice must decode, a song read as
// a MIDI file, a bank as a bank, and the data begin with the signature of its kind. An entry of
// no recognised kind takes only data of none.
void requireSoundKind(const Bytes& data, SoundKind kind, const std::string& name);

// The game's palette as the PNG files carry it, from GAME.PAL on disk.
PaletteRgb gamePaletteOf(const EditedGame& game);

// A PNG or bitmap file (any size the archive holds: 1 to 255 each way, else error 9 saying so)
// as indices of palette: an indexed picture in the palette keeps its indices, any other colour
// is the palette's equal, else its nearest, counted in inexactPixels. exact: such a colour is an
// error instead (9). name starts every error.
MappedImage importImage(const Bytes& file, const std::string& name, const PaletteRgb& palette, bool exact = false);

// What importImage says of the pixels given the nearest colour: "NAME: 12 pixels have colours
// the game's palette lacks; they were given the nearest." Empty for none.
std::string inexactPixelsText(const MappedImage& mapped, const std::string& name);

// Image `image` of a group replaced by a picture file (importImage); count: the pixels given
// the nearest colour, with the warning that says so.
EditOutcome replaceImageFromFile(const EditedGame& game, int32_t episode, int32_t group, int32_t image,
                                 const Bytes& file, const std::string& name, bool exact = false);

// A sound entry given the bytes of a file of its kind: a voice a Creative Voice file or a wave
// file (PCM mono, turned into a voice as pack turns one, with a warning when its rate is
// rounded), a song a MIDI file, the bank a bank. An empty entry takes any of the three. Error
// 13 naming name for a file of another kind, 9 for an entry outside the directory.
EditOutcome replaceSound(const EditedGame& game, int32_t entry, const Bytes& file, const std::string& name);

}  // namespace gf
