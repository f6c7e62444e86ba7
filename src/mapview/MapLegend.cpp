// Map legends: one counting pass over the cells per plane.
#include "mapview/MapLegend.h"

#include <array>

#include "mapview/MapRenderer.h"

namespace gf {

// Tallies and locates the codes of a map. The legend counts a whole plane first, then walks the
// codes upward, so its rows come out ordered without a sort.
std::vector<MapLegendRow> buildMapLegend(const MapCellTable& cells, const SymbolSet& symbols) {
    std::vector<MapLegendRow> rows;
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        std::array<int, kSymbolCodes> counts{};
        for (const uint16_t cell : cells) ++counts[static_cast<size_t>(cellCode(cell, plane))];
        for (int code = plane == 1 ? 1 : 0; code < kSymbolCodes; ++code) {
            const int count = counts[static_cast<size_t>(code)];
            if (count > 0) rows.push_back({plane, code, count, symbolName(symbols, plane, code)});
        }
    }
    return rows;
}

// Scans by ascending index, which gives drawing order. Code 0 of plane 1 is matched here too,
// although the legend has no row for it.
std::vector<int> cellsHolding(const MapCellTable& cells, int plane, int code) {
    std::vector<int> found;
    for (int i = 0; i < kMapCellCount; ++i)
        if (cellCode(cells[static_cast<size_t>(i)], plane) == code) found.push_back(i);
    return found;
}

}  // namespace gf
