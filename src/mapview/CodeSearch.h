// Finding a code across the maps of an episode: which maps hold it, and in which cells.
#pragma once

#include <string>
#include <vector>

#include "gamedata/MapArchive.h"
#include "mapview/SymbolSet.h"

namespace gf {

// What a search looks for: one or more codes of one plane.
struct CodeQuery {
    int plane = 0;
    std::vector<int> codes;  // ascending, without repeats, never empty
};

// The query a user's text stands for on plane (0 or 1). The text is a code, in decimal (0 to 255,
// leading zeros allowed) or in hexadecimal as the cell inspector writes it (0x00 to 0xFF), or
// else a name as symbolName gives it: compared whole, without regard to case or to blanks around
// either. A name stands for every code of the plane that carries it ("Unknown" for every undefined
// code but 0), except plane-1 code 0, which is never drawn and has no row in the legend.
// Error 9 for a plane other than 0 and 1, an empty text, a number outside 0 to 255, and a name
// no code of the plane carries.
CodeQuery codeQuery(const SymbolSet& symbols, int plane, const std::string& text);

// The one code a user's text stands for on plane, read as codeQuery reads it: error 9 as there,
// and for a name several codes of the plane carry ("\"Unknown\" stands for 252 codes of plane 0
// (3, 4, 5, 6, 8, ...); give one of them as a number.").
int singleCode(const SymbolSet& symbols, int plane, const std::string& text);

// The cells of one map that hold any code of query: indices 64y + x in drawing order (row by
// row from the top, left to right in a row).
std::vector<int> cellsHoldingAny(const MapCellTable& cells, const CodeQuery& query);

struct MapCodeMatches {
    int map = 0;             // the map's index in the archive, as listed ("Map 3")
    std::vector<int> cells;  // as cellsHoldingAny gives them; never empty
};

// Every map holding a code of query, in map order, each with its cells in drawing order; maps
// without one have no entry. maps[i] is map i of the episode.
std::vector<MapCodeMatches> findCodes(const std::vector<MapCellTable>& maps, const CodeQuery& query);

}  // namespace gf
