// Export of images and sound entries: proposed file names, dialog settings, and the writers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/FileSystem.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"

namespace gf {

// The decimal text of value right-aligned in a field of width characters, the blanks of the field
// replaced by "0". Longer texts are kept whole. The minus sign is part of the text, so
// zeroPad(-5, 3) is "0-5".
std::string zeroPad(int32_t value, int32_t width);

// The file formats an image is exported in. Both hold the palette indices unchanged and the whole
// 256-entry palette in the game's order.
enum class ImageFormat { Bmp, Png };

// "Picture e-ggg-jj.bmp" (".png" for PNG): the episode, the group in three digits and the image
// counted from 1 in two (zeroPad); image counts from 0 here.
std::string pictureFileName(int32_t episode, int32_t group, int32_t image,
                            ImageFormat format = ImageFormat::Bmp);

// "Map e-mm.png" (".bmp" for a bitmap): the episode and the map in two digits (zeroPad), counted
// from 0 as the map list does.
std::string mapFileName(int32_t episode, int32_t map, ImageFormat format = ImageFormat::Png);

// ".bmp" or ".png".
const char* imageFileExtension(ImageFormat format);

// Png when fileName ends in ".png" in any case, Bmp otherwise.
ImageFormat imageFormatOfFile(const std::string& fileName);

// The file image of an indexed image: the 8-bit bitmap of bitmapFile, or an indexed PNG (colour type
// 3, bit depth 8) whose PLTE chunk is the palette in its order, red, green, blue per entry.
Bytes imageFile(const IndexedImage& image, const Palette& palette, ImageFormat format);

// "Sound nnn.voc" (kind 3), "Song nnn.mid" (kind 2), "Gloamfell.ibk" (kind 1); "" for any other
// kind. entry is the directory number in SND.DAT, not the position in the sound list.
std::string soundFileName(int32_t entry, SoundKind kind);

// Writes data as the whole content of fileName. A file of gameFolder (the open game's folder; ""
// for none) is never written over: error 75 naming it (GameFileGuard), with nothing written.
// False, with nothing written, when the file exists and overwrite is false. An existing file is replaced only once the new content is complete, so a
// failed write (RuntimeError 75/76 naming the file) leaves the old file whole. Temporary files
// that an interrupted export left in the file's folder are removed first.
bool saveBytes(const std::string& fileName, const Bytes& data, bool overwrite, const std::string& gameFolder);

// The settings of the save dialog for one kind of item. The filter is in the toolkit's form:
// name filters "Label (*.ext)" separated by ";;".
struct SaveDialogSpec {
    const char* title;
    const char* filter;
    const char* defaultExt;
};

// The save dialog for an image of the Walls/Sprites panel.
const SaveDialogSpec& imageSaveDialog();

// The extension of a dialog's name filter, its first pattern's: "png" for "PNG Files (*.png)",
// "" for "All Files (*)".
std::string filterExtension(const std::string& nameFilter);

// True when the file name part of path has no "." at all.
bool hasNoExtension(const std::string& path);

// What an image save dialog's answer asks for: a name ending in ".png" (any case) is a PNG; with the
// PNG filter chosen, a name without an extension gets ".png" and is one too; anything else is a
// bitmap under the name given.
struct ImageSaveTarget {
    std::string path;
    ImageFormat format = ImageFormat::Bmp;
};
ImageSaveTarget imageSaveTarget(const std::string& chosenPath, const std::string& selectedFilter);

// The save dialog for a sound entry of the given kind; nullptr for an entry of no recognised kind
// (no dialog is shown for it).
const SaveDialogSpec* soundSaveDialog(SoundKind kind);

// Title of the folder dialog of Export All, and the message shown when it has finished.
inline constexpr const char* kExportAllFolderTitle = "Export Path";
inline constexpr const char* kExportAllDoneText = "Done";

// The Length bytes of sound entry `entry` read from SND.DAT at its Offset. Error 9 for an entry
// outside the directory, 53 when SND.DAT has gone, 62 (naming the file and the entry) when the
// entry runs past the end of the file.
Bytes readSoundEntry(const Game& game, int32_t entry);

// Writes every image of every listed group (Offset > 0, not Duplicate) of the current episode
// into folder, named by pictureFileName and holding readImage's bitmap file image: the run of
// ExportAll.h with its default options. Stops with the error of the first item that fails; the
// files written before it remain, and files of later items written meanwhile may remain too. Like
// saveBytes, it first removes the temporary files an interrupted export left in folder.
void exportAllImages(const Game& game, const Episode& episode, const std::string& folder);

// Writes every present sound entry (Offset > 0, Length > 0) of a recognised kind into folder,
// in increasing entry order and named by soundFileName: of several instrument banks the one with
// the highest entry number is what remains. Stops at the first failing item, like the images.
void exportAllSounds(const Game& game, const std::string& folder);

}  // namespace gf
