// The map symbols: symbol file loading and tile building.
#include "mapview/SymbolSet.h"

#include <array>
#include <cstdint>
#include <utility>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"
#include "settings/IniDocument.h"

namespace gf {


namespace {

struct SymbolDefault {
    const char* name;
    char digit;
};
constexpr SymbolDefault kCodeZeroDefault{"Nothing", '0'};
constexpr SymbolDefault kOtherCodeDefault{"Unknown", 'F'};

// The value of every byte as a hexadecimal digit (0-9, A-F, a-f), or -1: a table, as a load
// reads 49 digits for each of 512 symbols.
constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> values{};
    for (auto& value : values) value = -1;
    for (int d = 0; d < 10; ++d) values[static_cast<size_t>('0' + d)] = static_cast<int8_t>(d);
    for (int d = 0; d < 6; ++d) {
        values[static_cast<size_t>('A' + d)] = static_cast<int8_t>(10 + d);
        values[static_cast<size_t>('a' + d)] = static_cast<int8_t>(10 + d);
    }
    return values;
}();

int hexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// The symbol of a code the file leaves out, but for its tag, which stays the entry's own.
MapSymbol defaultSymbol(const SymbolDefault& d) {
    MapSymbol symbol;
    symbol.name = d.name;
    symbol.pattern = std::string(kPatternLength, d.digit);
    symbol.tile = makeSymbolTile(symbol.pattern);
    return symbol;
}

// The two default symbols, made once a load: nearly every code of a file takes one of them.
struct SymbolDefaults {
    MapSymbol codeZero = defaultSymbol(kCodeZeroDefault);
    MapSymbol otherCode = defaultSymbol(kOtherCodeDefault);
};

// The symbol a file entry defines (or the code's default), built completely before it replaces
// the table's entry, so a failure leaves that entry as it was.
MapSymbol readSymbol(const IniDocument& ini, const std::string& fileName, const std::string& section, int code,
                     const std::string& oldTag, const SymbolDefaults& defaults) {
    // Made only for an error: a load builds 512 symbols.
    const auto where = [&] { return fileName + ", [" + section + "] code " + std::to_string(code) + ": "; };
    const std::string value = ini.readString(section, std::to_string(code));

    if (value.empty()) {
        MapSymbol symbol = code == 0 ? defaults.codeZero : defaults.otherCode;
        symbol.tag = oldTag;
        return symbol;
    }
    MapSymbol symbol;
    symbol.defined = true;
    // Split at the first two commas only: the name may hold commas, tag and pattern may not.
    const size_t first = value.find(',');
    const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second == std::string::npos)
        throw RuntimeError(ErrorKind::BadValue,
                           where() + "the value \"" + excerpt(value) +
                               "\" needs three fields separated by commas: tag,pattern,name");
    symbol.tag = value.substr(0, first);
    symbol.pattern = value.substr(first + 1, second - first - 1);
    symbol.name = value.substr(second + 1);
    try {
        symbol.tile = makeSymbolTile(symbol.pattern);
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.kind(), where() + e.description());
    }
    return symbol;
}

}  // namespace

std::string symbolName(const SymbolSet& symbols, int plane, int code) {
    const MapSymbol& symbol = symbols.symbol(plane, code);
    if (symbol.defined) return symbol.name;
    // Also right for a set that was never loaded, whose entries are all blank.
    return (code == 0 ? kCodeZeroDefault : kOtherCodeDefault).name;
}

std::string symbolFilePath(const std::string& folder, int32_t episode) {
    return joinPath(folder, "Episode" + std::to_string(episode) + ".gfm");
}

MapTile SymbolSet::tile(int plane, int code) const {
    if (plane == 1 && code == 0) return {};  // a cell with nothing over its ground
    const RgbImage& image = symbol(plane, code).tile;
    if (image.isNull()) return {};
    return {&image, plane == 0 ? TileBlend::Opaque : TileBlend::Keyed, kTransparentColour};
}

bool SymbolSet::load(const std::string& path) {
    IniDocument ini;
    ini.setAllowSave(false);  // a symbol file is only read
    ini.load(path);
    return load(ini, toFsPath(path).filename().u8string());
}

bool SymbolSet::load(const IniDocument& ini, const std::string& fileName) {
    const SymbolDefaults defaults;
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        const std::string section = "Plane " + std::to_string(plane);
        for (int code = 0; code < kSymbolCodes; ++code) {
            MapSymbol& entry = symbols_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            entry = readSymbol(ini, fileName, section, code, entry.tag, defaults);  // the old tile goes
        }
    }
    return true;
}

RgbImage makeSymbolTile(const std::string& pattern) {
    if (pattern.size() < static_cast<size_t>(kPatternLength))
        throw RuntimeError(ErrorKind::Unsupported, "the pattern \"" + excerpt(pattern) + "\" has " +
                                                std::to_string(pattern.size()) + " digits, not " +
                                                std::to_string(kPatternLength));
    // Rows follow each other in the tile, so digit k is pixel k; the first bad digit is reported.
    RgbImage tile = RgbImage::forOverwrite(kSymbolSide, kSymbolSide);
    Colour* const pixels = tile.row(0);
    for (int k = 0; k < kPatternLength; ++k) {
        const int value = hexValue(pattern[static_cast<size_t>(k)]);
        if (value < 0)
            throw RuntimeError(ErrorKind::Unsupported, "character " + std::to_string(k + 1) +
                                                    " of the pattern \"" + excerpt(pattern) + "\" ('" +
                                                    excerpt(pattern.substr(static_cast<size_t>(k), 1)) +
                                                    "') is not a hexadecimal digit");
        pixels[k] = kSymbolColours[static_cast<size_t>(value)] | kOpaque;
    }
    return tile;
}

}  // namespace gf
