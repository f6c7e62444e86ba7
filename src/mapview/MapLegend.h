// The legend of a map: every code that occurs on each plane, how many cells hold it, its name.
#pragma once

#include <string>
#include <vector>

#include "gamedata/MapArchive.h"
#include "mapview/SymbolSet.h"

namespace gf {

struct MapLegendRow {
    int plane = 0;
    int code = 0;
    int count = 0;     // cells holding the code on that plane
    std::string name;  // symbolName(): the symbol file's name or the default
};

// One row per code that occurs, sorted by plane, then code. Plane-1 code 0 means "nothing on the
// overlay" and is never drawn, so it has no row; plane-0 code 0 is drawn and has one when it occurs.
// The counts of plane 0 therefore add up to 4096, those of plane 1 to the cells with an overlay.
std::vector<MapLegendRow> buildMapLegend(const MapCellTable& cells, const SymbolSet& symbols);

// The indices (64y + x) of the cells holding code on plane, in drawing order.
std::vector<int> cellsHolding(const MapCellTable& cells, int plane, int code);

}  // namespace gf
