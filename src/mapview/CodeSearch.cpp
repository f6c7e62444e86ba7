// Code searches: the user's text turned into codes, then one pass over each map's cells.
#include "mapview/CodeSearch.h"

#include <array>
#include <cctype>

#include "base/RuntimeError.h"
#include "mapview/MapRenderer.h"

namespace gf {

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int digitValue(char c) { return isDecimalDigit(c) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10; }

bool digitsFrom(const std::string& text, size_t from, bool (*isDigit)(char)) {
    if (from >= text.size()) return false;
    for (size_t i = from; i < text.size(); ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

// The code a text spells as a number, -1 when it spells none; a number out of range is an error.
// A minus sign makes a number too, so "-1" is refused rather than looked up as a name.
int parsedCode(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                     digitsFrom(text, 2, isHexDigit);
    const bool negative = text[0] == '-' && digitsFrom(text, 1, isDecimalDigit);
    if (!hex && !negative && !digitsFrom(text, 0, isDecimalDigit)) return -1;
    if (!negative) {
        // Stops as soon as the value is too large, so no length of digits can overflow it.
        int value = 0;
        for (size_t i = hex ? 2 : 0; i < text.size() && value < kSymbolCodes; ++i)
            value = value * (hex ? 16 : 10) + digitValue(text[i]);
        if (value < kSymbolCodes) return value;
    }
    throw RuntimeError(ErrorKind::BadValue, "code " + text + ": a code is a number from 0 to 255 (0x00 to 0xFF).");
}

}  // namespace

CodeQuery codeQuery(const SymbolSet& symbols, int plane, const std::string& text) {
    if (plane < 0 || plane >= kSymbolPlanes)
        throw RuntimeError(ErrorKind::BadValue, "plane " + std::to_string(plane) + ": a map has the planes 0 and 1.");
    const std::string wanted = trimmed(text);
    if (wanted.empty()) throw RuntimeError(ErrorKind::BadValue, "a search needs a code or a name.");

    CodeQuery query;
    query.plane = plane;
    const int code = parsedCode(wanted);
    if (code >= 0) {
        query.codes = {code};
        return query;
    }
    const std::string name = lowerCase(wanted);
    for (int c = plane == 1 ? 1 : 0; c < kSymbolCodes; ++c)
        if (lowerCase(trimmed(symbolName(symbols, plane, c))) == name) query.codes.push_back(c);
    if (query.codes.empty())
        throw RuntimeError(ErrorKind::BadValue, "no code of plane " + std::to_string(plane) + " is named \"" +
                                                       wanted + "\".");
    return query;
}

int singleCode(const SymbolSet& symbols, int plane, const std::string& text) {
    const CodeQuery query = codeQuery(symbols, plane, text);
    if (query.codes.size() == 1) return query.codes.front();
    // "Unknown" stands for nearly every code: the first few say which kind of name it is.
    constexpr size_t kCodesNamed = 5;
    std::string codes;
    for (size_t i = 0; i < query.codes.size() && i < kCodesNamed; ++i)
        codes += (i == 0 ? "" : ", ") + std::to_string(query.codes[i]);
    if (query.codes.size() > kCodesNamed) codes += ", ...";
    throw RuntimeError(ErrorKind::BadValue, "\"" + trimmed(text) + "\" stands for " + std::to_string(query.codes.size()) +
                                                " codes of plane " + std::to_string(plane) + " (" + codes +
                                                "); give one of them as a number.");
}

std::vector<int> cellsHoldingAny(const MapCellTable& cells, const CodeQuery& query) {
    std::array<bool, kSymbolCodes> wanted{};
    for (const int code : query.codes)
        if (code >= 0 && code < kSymbolCodes) wanted[static_cast<size_t>(code)] = true;
    std::vector<int> found;
    for (int i = 0; i < kMapCellCount; ++i)
        if (wanted[static_cast<size_t>(cellCode(cells[static_cast<size_t>(i)], query.plane))]) found.push_back(i);
    return found;
}

std::vector<MapCodeMatches> findCodes(const std::vector<MapCellTable>& maps, const CodeQuery& query) {
    std::vector<MapCodeMatches> matches;
    for (size_t m = 0; m < maps.size(); ++m) {
        std::vector<int> cells = cellsHoldingAny(maps[m], query);
        if (!cells.empty()) matches.push_back({static_cast<int>(m), std::move(cells)});
    }
    return matches;
}

}  // namespace gf
