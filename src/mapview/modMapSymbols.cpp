// The map symbols: colour table, symbol file loading and tile building.
#include "mapview/modMapSymbols.h"

#include <utility>

#include "gamedata/FileSystem.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/RuntimeError.h"
#include "picture/modPicture.h"
#include "settings/clsINI.h"

namespace gf {

// Turns an episode's symbol file into a global table of 7 x 7 tiles, one for each plane and code.
// A load walks the planes code by code: ReadSymbol splits the file's value or picks a default,
// MakeSymbolPicture draws the pattern, and the finished symbol then replaces the table's entry.
// Tiles take their pixels from ColourTable at the moment they are drawn, so InitColourTable has to
// run before the first load; until then that table is all zero and every tile would come out
// black.
std::array<ColorRef, 16> ColourTable{};
ColorRef TransparentColour = 0;
// Each entry owns its tile, so a pointer to a tile is good only until a load replaces that entry.
SymbolTable Symbols;

namespace {

// Red sits in the lowest byte: Rgb(168, 86, 0) is 168 + 86 * 256 = 22184.
constexpr ColorRef Rgb(ColorRef r, ColorRef g, ColorRef b) { return r | (g << 8) | (b << 16); }

// The 16 tile colours, indexed by one hexadecimal digit; levels 0, 86, 168, 252 only.
constexpr std::array<ColorRef, 16> kTileColours = {
    Rgb(0, 0, 0),      Rgb(0, 0, 168),     Rgb(0, 168, 0),    Rgb(0, 168, 168),
    Rgb(168, 0, 0),    Rgb(168, 0, 168),   Rgb(168, 86, 0),   Rgb(168, 168, 168),
    Rgb(86, 86, 86),   Rgb(86, 86, 252),   Rgb(86, 252, 86),  Rgb(86, 252, 252),
    Rgb(252, 86, 86),  Rgb(252, 86, 252),  Rgb(252, 252, 86), Rgb(252, 252, 252),
};

struct SymbolDefault {
    const char* name;
    char digit;
};
constexpr SymbolDefault kCodeZeroDefault{"Nothing", '0'};
constexpr SymbolDefault kOtherCodeDefault{"Unknown", 'F'};

// The value of one hexadecimal digit, or -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The symbol a file entry defines (or the code's default), built completely before it replaces
// the table's entry, so a failure leaves that entry as it was.
MapSymbol ReadSymbol(const clsINI& ini, const std::string& fileName, int plane, int code,
                     const std::string& oldTag) {
    const std::string section = "Plane " + std::to_string(plane);
    const std::string where = fileName + ", [" + section + "] code " + std::to_string(code) + ": ";
    const std::string value = ini.ReadString(section, std::to_string(code));

    MapSymbol symbol;
    // Only an empty value counts as undefined. A value of two bare commas is a definition, and
    // fails later because its pattern is too short.
    symbol.Defined = !value.empty();
    if (symbol.Defined) {
        // Split at the first two commas only: the name may hold commas, tag and pattern may not.
        const size_t first = value.find(',');
        // Without a first comma this is npos as well, so the one test below catches values with no
        // comma and values with a single one.
        const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
        if (second == std::string::npos)
            throw RuntimeError(ErrSubscriptOutOfRange,
                               where + "the value \"" + value +
                                   "\" needs three fields separated by commas: tag,pattern,name");
        symbol.Tag = value.substr(0, first);
        // With the tag "ab" and 49 digits the commas stand at 2 and 52, and 52 - 2 - 1 = 49
        // characters are taken.
        symbol.Pattern = value.substr(first + 1, second - first - 1);
        symbol.Name = value.substr(second + 1);
    } else {
        const SymbolDefault& d = code == 0 ? kCodeZeroDefault : kOtherCodeDefault;
        // The tag outlives the load: a code this file leaves out still carries the tag that an
        // earlier file gave it.
        symbol.Tag = oldTag;
        symbol.Name = d.name;
        symbol.Pattern = std::string(kPatternLength, d.digit);
    }
    try {
        symbol.Picture = MakeSymbolPicture(symbol.Pattern);
    } catch (const RuntimeError& e) {
        // Only the text gains the file, plane and code; the error number is passed on unchanged.
        throw RuntimeError(e.Number(), where + e.Description());
    }
    return symbol;
}

}  // namespace

void InitColourTable() {
    ColourTable = kTileColours;
    TransparentColour = ColourTable[0];
}

std::string SymbolFilePath(int32_t episode) {
    return JoinPath(Program().Folder, "Episode" + std::to_string(episode) + ".gfm");
}

bool LoadMapSymbols(int32_t episode) {
    const std::string fileName = "Episode" + std::to_string(episode) + ".gfm";
    clsINI ini;
    ini.AllowSaveFile(false);  // a symbol file is only read
    ini.LoadINI(SymbolFilePath(episode));
    for (int plane = 0; plane < kSymbolPlanes; ++plane)
        for (int code = 0; code < kSymbolCodes; ++code) {
            MapSymbol& entry = Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            // The old tag is passed by reference and is still intact while ReadSymbol runs, since
            // the assignment happens only after it returns.
            entry = ReadSymbol(ini, fileName, plane, code, entry.Tag);  // the old picture goes
        }
    return true;
}

std::unique_ptr<Picture> MakeSymbolPicture(const std::string& pattern) {
    if (pattern.size() < static_cast<size_t>(kPatternLength))
        throw RuntimeError(ErrTypeMismatch, "the pattern \"" + pattern + "\" has " +
                                                std::to_string(pattern.size()) + " digits, not " +
                                                std::to_string(kPatternLength));
    // All 49 digits are checked before anything is drawn, so the drawing loop never turns a -1
    // into an index.
    for (int k = 0; k < kPatternLength; ++k)
        if (HexValue(pattern[static_cast<size_t>(k)]) < 0)
            throw RuntimeError(ErrTypeMismatch, "character " + std::to_string(k + 1) +
                                                    " of the pattern \"" + pattern + "\" ('" +
                                                    pattern[static_cast<size_t>(k)] +
                                                    "') is not a hexadecimal digit");

    auto bitmap = CreateCompatibleBitmap(nullptr, kSymbolSide, kSymbolSide);
    auto dc = CreateCompatibleDC(nullptr);
    Bitmap* previous = SelectObject(*dc, bitmap.get());
    // Drawn column by column although the pattern runs row by row: pixel x = 2, y = 1 takes index
    // 7 * 1 + 2 = 9, the tenth digit.
    for (int x = 0; x < kSymbolSide; ++x)
        for (int y = 0; y < kSymbolSide; ++y)
            SetPixel(*dc, x, y,
                     ColourTable[static_cast<size_t>(HexValue(pattern[static_cast<size_t>(kSymbolSide * y + x)]))]);
    // The bitmap leaves the drawing context before its ownership passes to the picture.
    SelectObject(*dc, previous);
    return BitmapToPicture(std::move(bitmap), 0);
}

}  // namespace gf
