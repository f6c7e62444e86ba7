// The map symbols: the 16-colour table, the per-episode symbol files and the 7 x 7 tiles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "picture/Raster.h"

namespace gf {

inline constexpr int kSymbolSide = 7;
inline constexpr int kPatternLength = kSymbolSide * kSymbolSide;  // 49
inline constexpr int kSymbolPlanes = 2;
inline constexpr int kSymbolCodes = 256;

// 16 colour values; components take only the levels 0, 86, 168 and 252. Filled by
// InitColourTable.
extern std::array<ColorRef, 16> ColourTable;
// The colour left out of plane-1 tiles: ColourTable[0], black.
extern ColorRef TransparentColour;

struct MapSymbol {
    std::string Name;
    std::string Tag;      // first field of the definition, stored as read
    std::string Pattern;  // 49 hexadecimal digits, row by row from the top-left
    std::unique_ptr<::gf::Picture> Picture;  // the 7 x 7 tile; the symbol owns it
    bool Defined = false;                   // the symbol file gave a non-empty value
};

using SymbolTable = std::array<std::array<MapSymbol, kSymbolCodes>, kSymbolPlanes>;

// Symbols[plane][code]; empty (no pictures) until the first LoadMapSymbols.
extern SymbolTable Symbols;

// Fills ColourTable and sets TransparentColour = ColourTable[0].
void InitColourTable();

// "Episode<n>.gfm" in the program's folder.
std::string SymbolFilePath(int32_t episode);

// Loads all 512 entries of Symbols from the episode's symbol file (a missing file gives every
// code its default: code 0 "Nothing" black, others "Unknown" white). Always true when it returns.
// Error 9 for a value with fewer than two commas, 13 for a bad pattern; the description names the
// file, the plane and the code. Entries before the failing one hold the new symbols; the failing
// one and those after it keep what they held.
bool LoadMapSymbols(int32_t episode);

// A new 7 x 7 tile: pixel (x, y) = ColourTable[hex digit 7y + x of pattern] (0-9, A-F, a-f).
// Characters after the 49th are ignored. Error 13 when the pattern is shorter than 49 or one of
// its first 49 characters is not a hexadecimal digit.
std::unique_ptr<Picture> MakeSymbolPicture(const std::string& pattern);

}  // namespace gf
