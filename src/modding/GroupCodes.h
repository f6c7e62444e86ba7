// The codes file of a new image group: its 90 code bytes as a modder writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedata/ImageArchive.h"

namespace gf {

// The 90 code bytes of text: numbers 0 to 255, decimal or 0xNN (as the codes command prints
// them), between blanks, line ends or commas. name starts every error (9): a word that is no
// byte, more or fewer than 90 of them.
std::array<uint8_t, kCodeBytes> readGroupCodes(const std::string& text, const std::string& name);

}  // namespace gf
