// What the cell inspector shows of one map cell: its place, both codes and their names.
#pragma once

#include <array>
#include <string>

#include "gamedata/MapArchive.h"
#include "mapview/SymbolSet.h"

namespace gf {

struct MapCellInfo {
    int x = 0;  // column, 0-63
    int y = 0;  // row, 0-63
    std::array<int, kSymbolPlanes> codes{};
    std::array<std::string, kSymbolPlanes> names;  // symbolName() of each code
};

// Cell (x, y) of the map. Error 9 when x or y lies outside 0-63.
MapCellInfo mapCellInfo(const MapCellTable& cells, const SymbolSet& symbols, int x, int y);

// One line for a status bar, codes in decimal and hex:
// "x 12, y 34 | plane 0: 5 (0x05) Stone wall | plane 1: 0 (0x00) Nothing".
std::string mapCellText(const MapCellInfo& info);

}  // namespace gf
