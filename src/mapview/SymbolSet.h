// The map symbols of an episode: the 16-colour table, the symbol file and the 7 x 7 tiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Image.h"
#include "mapview/CodeImages.h"
#include "mapview/TileSource.h"

namespace gf {

class IniDocument;

inline constexpr int kSymbolSide = 7;
inline constexpr int kPatternLength = kSymbolSide * kSymbolSide;  // 49
inline constexpr int kSymbolPlanes = 2;
inline constexpr int kSymbolCodes = kCellCodes;

// The 16 tile colours, indexed by one hexadecimal digit; components take only the levels 0, 86,
// 168 and 252.
inline constexpr std::array<Colour, 16> kSymbolColours = {
    rgb(0, 0, 0),     rgb(0, 0, 168),    rgb(0, 168, 0),    rgb(0, 168, 168),
    rgb(168, 0, 0),   rgb(168, 0, 168),  rgb(168, 86, 0),   rgb(168, 168, 168),
    rgb(86, 86, 86),  rgb(86, 86, 252),  rgb(86, 252, 86),  rgb(86, 252, 252),
    rgb(252, 86, 86), rgb(252, 86, 252), rgb(252, 252, 86), rgb(252, 252, 252),
};
// The colour left out of plane-1 tiles: black.
inline constexpr Colour kTransparentColour = kSymbolColours[0];

struct MapSymbol {
    std::string name;
    std::string tag;      // first field of the definition, stored as read
    std::string pattern;  // 49 hexadecimal digits, row by row from the top-left
    RgbImage tile;        // the 7 x 7 tile; empty until the first load
    bool defined = false;  // the symbol file gave a non-empty value
};

// The symbols of both planes, symbol(plane, code). Empty (no tiles) until the first load. As the
// tiles of a map: plane 0 opaque, plane 1 with kTransparentColour left out and its code 0 never
// drawn, no tile for a code that has none yet.
class SymbolSet : public TileSource {
public:
    int tileSide() const override { return kSymbolSide; }
    MapTile tile(int plane, int code) const override;

    const MapSymbol& symbol(int plane, int code) const {
        const Entry& entry = entries_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
        return entry.shared != nullptr ? *entry.shared : entry.own;
    }

    // Loads all 512 symbols from the symbol file at path (a missing file gives every code its
    // default: code 0 "Nothing" black, others "Unknown" white). Always true when it returns.
    // Error 9 for a value with fewer than two commas, 13 for a bad pattern; the description names
    // the file (by its name), the plane and the code. Symbols before the failing one hold the new
    // definitions; the failing one and those after it keep what they held.
    bool load(const std::string& path);
    // The same from a symbol file already read into ini; fileName names it in errors.
    bool load(const IniDocument& ini, const std::string& fileName);

    // The images the file's image sections give codes (readCodeImages), as the last load that
    // returned read them, and the keys that gave none and why. Whether the episode has those
    // images is for the session to check.
    const CodeImages& codeImages() const { return images_.images; }
    const std::vector<CodeImageProblem>& codeImageProblems() const { return images_.problems; }

private:
    // A file defines a few codes and leaves the others, nearly all of the 512, to the two
    // defaults: such an entry points at the default, shared by every set, instead of holding a
    // copy of its pattern and tile. It holds a symbol of its own when the file defines the code,
    // when the code's tag is kept from an earlier file, and before the first load (blank).
    struct Entry {
        MapSymbol own;
        const MapSymbol* shared = nullptr;
    };
    std::array<std::array<Entry, kSymbolCodes>, kSymbolPlanes> entries_;
    CodeImageSections images_;
};

// The name a viewer shows for a code: the symbol's name when the symbol file defines the code
// (even an empty one), else the default, "Nothing" for code 0 and "Unknown" for any other.
std::string symbolName(const SymbolSet& symbols, int plane, int code);

// The code whose key this is: the code's decimal digits exactly, as a lookup of the code would
// name it ("7"; not "07", " 7" or "+7"); -1 for any other name.
int codeOfKeyName(const std::string& name);

// "Episode<n>.gfm" in folder.
std::string symbolFilePath(const std::string& folder, int32_t episode);

// A new 7 x 7 tile: pixel (x, y) = kSymbolColours[hex digit 7y + x of pattern] (0-9, A-F, a-f).
// Characters after the 49th are ignored. Error 13 when the pattern is shorter than 49 or one of
// its first 49 characters is not a hexadecimal digit.
RgbImage makeSymbolTile(const std::string& pattern);

}  // namespace gf
