// The cell inspector's facts and its status line.
#include "mapview/MapCellInfo.h"

#include <cstdio>

#include "base/RuntimeError.h"
#include "mapview/MapRenderer.h"

namespace gf {

// Splits one cell's 16-bit value into a code and a name per plane, then formats them as a status
// line. mapCellInfo() checks the coordinates before indexing the table; mapCellText() works from
// the filled info alone, without the map or the symbols.
MapCellInfo mapCellInfo(const MapCellTable& cells, const SymbolSet& symbols, int x, int y) {
    if (x < 0 || y < 0 || x >= kMapSide || y >= kMapSide)
        throw RuntimeError(ErrorKind::BadValue, "Cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                                       ") lies outside the 64 x 64 map.");
    MapCellInfo info;
    info.x = x;
    info.y = y;
    // Cells lie row by row: x 12, y 34 is index 34 * 64 + 12 = 2188.
    const uint16_t cell = cells[static_cast<size_t>(y * kMapSide + x)];
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        const int code = cellCode(cell, plane);
        info.codes[static_cast<size_t>(plane)] = code;
        info.names[static_cast<size_t>(plane)] = symbolName(symbols, plane, code);
    }
    return info;
}

std::string mapCellText(const MapCellInfo& info) {
    std::string text = "x " + std::to_string(info.x) + ", y " + std::to_string(info.y);
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        char hex[8];
        // The mask limits the code to two hex digits, so the text and its terminator take 5 of the
        // 8 bytes.
        std::snprintf(hex, sizeof hex, "0x%02X", info.codes[static_cast<size_t>(plane)] & 0xFF);
        text += " | plane " + std::to_string(plane) + ": " + std::to_string(info.codes[static_cast<size_t>(plane)]) +
                " (" + hex + ") " + info.names[static_cast<size_t>(plane)];
    }
    return text;
}

}  // namespace gf
