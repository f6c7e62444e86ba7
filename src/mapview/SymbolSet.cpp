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
// reads 49 digits for every symbol a file defines.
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

// The two default symbols, with an empty tag, made once and shared by every set.
struct SymbolDefaults {
    MapSymbol codeZero = defaultSymbol(kCodeZeroDefault);
    MapSymbol otherCode = defaultSymbol(kOtherCodeDefault);

    const MapSymbol& of(int code) const { return code == 0 ? codeZero : otherCode; }
};

const SymbolDefaults& symbolDefaults() {
    static const SymbolDefaults defaults;
    return defaults;
}

// The symbol a non-empty file value defines, built completely before it replaces the table's
// entry, so a failure leaves that entry as it was.
MapSymbol definedSymbol(const std::string& value, const std::string& fileName, const std::string& section, int code) {
    // Made only for an error.
    const auto where = [&] { return fileName + ", [" + section + "] code " + std::to_string(code) + ": "; };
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

int codeOfKeyName(const std::string& name) {
    if (name.empty() || name.size() > 3 || (name.size() > 1 && name[0] == '0')) return -1;
    int code = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return -1;
        code = code * 10 + (c - '0');
    }
    return code < kSymbolCodes ? code : -1;
}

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
    const SymbolDefaults& defaults = symbolDefaults();
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        const std::string section = "Plane " + std::to_string(plane);
        // The value of each code, from the first key of its name; the section's keys are read
        // once, not searched for each of the 256 codes.
        std::array<const std::string*, kSymbolCodes> values{};
        ini.forEachKey(section, [&values](const std::string& name, const std::string& value) {
            const int code = codeOfKeyName(name);
            if (code >= 0 && values[static_cast<size_t>(code)] == nullptr) values[static_cast<size_t>(code)] = &value;
        });
        // In code order, so that a failure leaves the codes before it loaded and the others as they were.
        for (int code = 0; code < kSymbolCodes; ++code) {
            Entry& entry = entries_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            const std::string* value = values[static_cast<size_t>(code)];
            if (value != nullptr && !value->empty()) {
                entry.own = definedSymbol(*value, fileName, section, code);  // the old tile goes
                entry.shared = nullptr;
            } else if (entry.shared != nullptr || entry.own.tag.empty()) {
                entry.own = MapSymbol{};
                entry.shared = &defaults.of(code);
            } else {
                // An empty value is no definition: the code takes its default and keeps its tag.
                MapSymbol symbol = defaults.of(code);
                symbol.tag = std::move(entry.own.tag);
                entry.own = std::move(symbol);
            }
        }
    }
    // Only after every symbol loaded: a failure above leaves the images as they were too.
    images_ = readCodeImages(ini);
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
