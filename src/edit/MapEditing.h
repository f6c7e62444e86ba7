// The map tools as operations on the game under its edits: pencil, rectangle, flood fill, paste,
// Replace Codes, Add Map and Remove Last Map. Each gives the edits of its result as one step.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "edit/EditedGame.h"

namespace gf {

// The planes a tool paints and compares: plane 0 (the low byte of a cell), plane 1 (the high
// byte) or both.
enum class EditPlanes { Zero, One, Both };

// A code as a tool paints it: 0 to 255 on one plane; on both, the whole cell (plane 1 high).
// Error 9 for a code of one plane above 255.
void requireCodeOf(EditPlanes planes, uint32_t code);

// A cell with code painted on planes, the other plane left as it was.
uint16_t paintedCell(uint16_t cell, EditPlanes planes, uint16_t code);
// The code of a cell on planes (the whole cell for both).
uint16_t codeOnPlanes(uint16_t cell, EditPlanes planes);

// Error 9 for a cell off the map: "cell (70, 3) is not on the map (x and y are 0 to 63)."
void requireMapCell(int x, int y);

// A map of the game: episode and map.
struct MapRef {
    int32_t episode = 1;
    int32_t map = 0;
};

// A block of cells, row by row: what copy gives and paste takes.
struct CellBlock {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> cells;  // width * height
};

// Paints code on the cells (64y + x, each 0 to 4095) of a map: a pencil stroke or one cell.
// Error 9 for a cell outside the map, a code out of range or a map the episode lacks.
EditOutcome setCells(const EditedGame& game, MapRef map, EditPlanes planes, const std::vector<int>& cells, uint32_t code);

// Paints code on the rectangle between two corners (either order, corners included).
EditOutcome fillRectangle(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1,
                          uint32_t code);

// Paints code on the cell (x, y) and on every cell reached from it through the four neighbours
// that holds the same code on planes as it does.
EditOutcome floodFill(const EditedGame& game, MapRef map, EditPlanes planes, int x, int y, uint32_t code);

// The block of the rectangle between two corners (either order, corners included).
CellBlock copyBlock(const EditedGame& game, MapRef map, int x0, int y0, int x1, int y1);
// Puts block with its top left corner at (x, y), on planes; what falls outside the map is cut.
EditOutcome pasteBlock(const EditedGame& game, MapRef map, EditPlanes planes, int x, int y, const CellBlock& block);

// The rectangle between two corners emptied on planes (code 0: nothing on plane 1, plane 0's
// code 0): Delete, and the first half of Cut.
EditOutcome clearRectangle(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1);
// The rectangle between two corners moved by (dx, dy) on planes, as one step: its cells emptied,
// then put at the new place (what falls off the map is lost).
EditOutcome moveBlock(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1, int dx, int dy);

// Which maps Replace Codes changes: one map, or every map of the episode (map = nullopt).
struct CodeReplacement {
    int32_t episode = 1;
    std::optional<int32_t> map;
    EditPlanes planes = EditPlanes::Zero;
    uint32_t from = 0;
    uint32_t to = 0;
};
// How many cells the replacement would change, without changing any: what a dialog shows first.
int64_t countReplacement(const EditedGame& game, const CodeReplacement& replacement);
// Every cell holding from on the planes given to instead; count: the cells changed.
EditOutcome replaceCodes(const EditedGame& game, const CodeReplacement& replacement);

// A map after the episode's last: empty, or a copy of map copyOf. Error 9 past 32767 maps.
EditOutcome addMap(const EditedGame& game, int32_t episode, std::optional<int32_t> copyOf = std::nullopt);
// The episode's last map removed (maps are numbered by their place; only the last can go).
// Error 9 for the only map.
EditOutcome removeLastMap(const EditedGame& game, int32_t episode);

}  // namespace gf
