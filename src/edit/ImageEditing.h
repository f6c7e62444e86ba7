// The Walls/Sprites edits as operations on the game under its edits: replace an image, add one
// after a group's last, add a group in an empty slot, remove a group's last image, and set a
// group's code bytes. The images are indices of the game's palette already.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "edit/EditedGame.h"
#include "image/Image.h"

namespace gf {

// Error 9 naming what for an image with a side outside 1 to 255.
void requireImageSize(const IndexedImage& image, const std::string& what);

// Image `image` (from 0) of a group in place of the one there; it keeps the values the archive
// holds beside it. Error 9 for an empty slot or an image the group lacks.
EditOutcome replaceImage(const EditedGame& game, int32_t episode, int32_t group, int32_t image, const IndexedImage& pixels);

// A new image after the group's last. The two values the archive keeps beside each image are,
// as pack gives them, those of the archive's image at that place when it holds one (an image
// removed and added again), else 0. Error 9 for an empty slot or a group of 255 images.
EditOutcome addImage(const EditedGame& game, int32_t episode, int32_t group, const IndexedImage& pixels);

// A new group of one image in an empty slot, its code bytes 0 but the image count, the values
// beside the image as addImage gives them. Error 9 when the slot holds a group.
EditOutcome addGroup(const EditedGame& game, int32_t episode, int32_t group, const IndexedImage& pixels);

// The group's last image removed; the group goes with its only image.
EditOutcome removeLastImage(const EditedGame& game, int32_t episode, int32_t group);

// The group's 90 code bytes. Byte 2 is the image count, which placing the group writes: it must
// be given as the group's count.
EditOutcome setGroupCodes(const EditedGame& game, int32_t episode, int32_t group,
                          const std::array<uint8_t, kCodeBytes>& codes);

// The 90 bytes a text gives as the codes command prints them ("0x00 0x1F ..."), or as 180 hex
// digits; blanks, commas and "0x" are passed over, any case. Error 9 naming the text otherwise.
std::array<uint8_t, kCodeBytes> parseCodeBytes(const std::string& text);

}  // namespace gf
