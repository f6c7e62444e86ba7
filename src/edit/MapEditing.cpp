// The map tools: each reads the map under the edits, changes a copy and gives the edits back.
#include "edit/MapEditing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/RuntimeError.h"
#include "gamedata/MapArchive.h"

namespace gf {

namespace {

// Builds the outcome of a map edit as a new value: the game comes in const, so a tool that throws
// leaves the edits as they were. The painting tools check their arguments, paint a local copy
// through paintedCell and hand the old and new tables to withCells, which counts the differences
// and stores the table. clearRectangle is a fill with code 0, and moveBlock chains copyBlock,
// clearRectangle and pasteBlock. The two replacement functions share one helper, so the count
// shown beforehand matches the change made. addMap and removeLastMap alter the episode's map count
// together with its stored tables.
std::string cellsText(int64_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

// The width follows the value, not the planes: 5 gives "0x05" even for a whole cell, 300 gives
// "0x012C". The longest text, four digits for a code up to 0xFFFF, takes 7 of the 8 bytes with its
// terminator.
std::string codeText(uint32_t code) {
    char text[8];
    std::snprintf(text, sizeof text, code > 0xFF ? "0x%04X" : "0x%02X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

void requireMapCell(int x, int y) {
    if (x < 0 || x >= kMapSide || y < 0 || y >= kMapSide)
        throw RuntimeError(ErrorKind::BadValue, "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                                    ") is not on the map (x and y are 0 to 63).");
}

namespace {

void requireCell(int x, int y) { requireMapCell(x, y); }

// The outcome of cells as the new cells of map, counting the cells that changed.
EditOutcome withCells(const EditedGame& game, MapRef map, const MapCellTable& before, const MapCellTable& after,
                      const std::string& what) {
    EditOutcome outcome;
    outcome.edits = game.edits;
    // Comparing the tables, not counting paint calls, means a cell painted twice counts once and a
    // cell that already held the code counts zero.
    for (size_t i = 0; i < after.size(); ++i) outcome.count += before[i] != after[i] ? 1 : 0;
    // An edit that changes nothing stores no table, so its edits stay equal to those of game.
    if (outcome.count > 0) outcome.edits.maps[{map.episode, map.map}] = std::make_shared<const MapCellTable>(after);
    outcome.text = what + " " + cellsText(outcome.count);
    return outcome;
}

}  // namespace

// Callers run this on the 32-bit code before narrowing it to 16 bits; without it 65536 would be
// painted as 0.
void requireCodeOf(EditPlanes planes, uint32_t code) {
    const uint32_t top = planes == EditPlanes::Both ? 0xFFFF : 0xFF;
    if (code > top)
        throw RuntimeError(ErrorKind::BadValue, "code " + std::to_string(code) + ": a code of " +
                                                    (planes == EditPlanes::Both ? "both planes is 0 to 65535."
                                                                                : "one plane is 0 to 255."));
}

// Cell 0x1234 with code 0x56 becomes 0x1256 on plane 0 and 0x5634 on plane 1; on both, the code
// replaces the whole cell.
uint16_t paintedCell(uint16_t cell, EditPlanes planes, uint16_t code) {
    switch (planes) {
        case EditPlanes::Zero: return static_cast<uint16_t>((cell & 0xFF00) | (code & 0xFF));
        case EditPlanes::One: return static_cast<uint16_t>((cell & 0x00FF) | ((code & 0xFF) << 8));
        case EditPlanes::Both: break;
    }
    return code;
}

// The high byte is shifted down, so a plane 1 code compares directly with a code of 0 to 255:
// 0x1234 gives 0x12 there. It undoes the shift of paintedCell.
uint16_t codeOnPlanes(uint16_t cell, EditPlanes planes) {
    switch (planes) {
        case EditPlanes::Zero: return cell & 0xFF;
        case EditPlanes::One: return cell >> 8;
        case EditPlanes::Both: break;
    }
    return cell;
}

EditOutcome setCells(const EditedGame& game, MapRef map, EditPlanes planes, const std::vector<int>& cells, uint32_t code) {
    requireCodeOf(planes, code);
    const MapCellTable before = editedMap(game, map.episode, map.map);
    MapCellTable after = before;
    for (const int cell : cells) {
        // This call always throws, since the row it passes is off the map: 4100 is reported as (4,
        // 64). Negative cells get row -1 explicitly because division truncates toward zero, and -5
        // / 64 would name row 0.
        if (cell < 0 || cell >= kMapCellCount) requireCell(cell % kMapSide, cell < 0 ? -1 : cell / kMapSide);
        after[static_cast<size_t>(cell)] = paintedCell(after[static_cast<size_t>(cell)], planes, static_cast<uint16_t>(code));
    }
    return withCells(game, map, before, after, "Paint");
}

EditOutcome fillRectangle(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1,
                          uint32_t code) {
    requireCell(x0, y0);
    requireCell(x1, y1);
    requireCodeOf(planes, code);
    const MapCellTable before = editedMap(game, map.episode, map.map);
    MapCellTable after = before;
    // The corners may come in either order: (5, 3) and (2, 4) cover x 2 to 5 and y 3 to 4, 8
    // cells. Both were checked above, so each index lies inside the table.
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            uint16_t& cell = after[static_cast<size_t>(y * kMapSide + x)];
            cell = paintedCell(cell, planes, static_cast<uint16_t>(code));
        }
    return withCells(game, map, before, after, "Fill");
}

EditOutcome floodFill(const EditedGame& game, MapRef map, EditPlanes planes, int x, int y, uint32_t code) {
    requireCell(x, y);
    requireCodeOf(planes, code);
    const MapCellTable before = editedMap(game, map.episode, map.map);
    MapCellTable after = before;
    // The code to match is taken from the untouched table, as are the comparisons below, so cells
    // already painted cannot alter which cells belong to the area.
    const uint16_t match = codeOnPlanes(before[static_cast<size_t>(y * kMapSide + x)], planes);
    std::vector<bool> seen(kMapCellCount, false);
    std::vector<int> todo{y * kMapSide + x};
    // A cell is marked when it is put on the stack, not when it is taken off, so it enters once at
    // most. This also ends the loop when the new code equals the old one.
    seen[static_cast<size_t>(todo.back())] = true;
    while (!todo.empty()) {
        const int cell = todo.back();
        todo.pop_back();
        after[static_cast<size_t>(cell)] = paintedCell(after[static_cast<size_t>(cell)], planes, static_cast<uint16_t>(code));
        const int cx = cell % kMapSide, cy = cell / kMapSide;
        const int next[4][2] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
        for (const auto& n : next) {
            // The test is on x and y because an index alone would wrap: the right neighbour of
            // (63, 0) would be index 64, which is cell (0, 1).
            if (n[0] < 0 || n[0] >= kMapSide || n[1] < 0 || n[1] >= kMapSide) continue;
            const int i = n[1] * kMapSide + n[0];
            if (seen[static_cast<size_t>(i)] || codeOnPlanes(before[static_cast<size_t>(i)], planes) != match) continue;
            seen[static_cast<size_t>(i)] = true;
            todo.push_back(i);
        }
    }
    return withCells(game, map, before, after, "Flood fill");
}

// Takes whole cells, both planes; the choice of planes is made when the block is pasted. The row
// by row order is what pasteBlock's indexing relies on.
CellBlock copyBlock(const EditedGame& game, MapRef map, int x0, int y0, int x1, int y1) {
    requireCell(x0, y0);
    requireCell(x1, y1);
    const MapCellTable cells = editedMap(game, map.episode, map.map);
    CellBlock block;
    block.width = std::abs(x1 - x0) + 1;
    block.height = std::abs(y1 - y0) + 1;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) block.cells.push_back(cells[static_cast<size_t>(y * kMapSide + x)]);
    return block;
}

EditOutcome pasteBlock(const EditedGame& game, MapRef map, EditPlanes planes, int x, int y, const CellBlock& block) {
    // Negative sides are refused before the casts, which would turn them into huge sizes. A block
    // of 0 by 0 with no cells passes and changes nothing.
    if (block.width < 0 || block.height < 0 ||
        block.cells.size() != static_cast<size_t>(block.width) * static_cast<size_t>(block.height))
        throw RuntimeError(ErrorKind::Internal, "a block of cells whose size is not its width times its height");
    const MapCellTable before = editedMap(game, map.episode, map.map);
    MapCellTable after = before;
    for (int by = 0; by < block.height; ++by)
        for (int bx = 0; bx < block.width; ++bx) {
            const int cx = x + bx, cy = y + by;
            // The corner itself may lie off the map, as after a move. A block 4 wide pasted at x =
            // 62 lands its first two columns only.
            if (cx < 0 || cx >= kMapSide || cy < 0 || cy >= kMapSide) continue;
            uint16_t& cell = after[static_cast<size_t>(cy * kMapSide + cx)];
            const uint16_t pasted = block.cells[static_cast<size_t>(by * block.width + bx)];
            // Only the chosen plane crosses over: 0x1234 pasted on plane 1 into 0x5678 gives
            // 0x1278.
            cell = paintedCell(cell, planes, codeOnPlanes(pasted, planes));
        }
    return withCells(game, map, before, after, "Paste");
}

EditOutcome clearRectangle(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1) {
    EditOutcome outcome = fillRectangle(game, map, planes, x0, y0, x1, y1, 0);
    // Replaces the "Fill" text; the count stays that of the fill, so cells already empty on these
    // planes are not in it.
    outcome.text = "Delete " + cellsText(outcome.count);
    return outcome;
}

EditOutcome moveBlock(const EditedGame& game, MapRef map, EditPlanes planes, int x0, int y0, int x1, int y1, int dx, int dy) {
    // The copy has to come before the clearing, which would otherwise leave only emptied cells to
    // paste. Having it apart also lets the old and new places overlap.
    const CellBlock block = copyBlock(game, map, x0, y0, x1, y1);
    const EditOutcome cleared = clearRectangle(game, map, planes, x0, y0, x1, y1);
    // The paste runs over the cleared edits, so its result holds both halves. The smaller
    // coordinates give the block's top left corner whichever corners were passed.
    EditOutcome moved = pasteBlock({game.folder, cleared.edits}, map, planes, std::min(x0, x1) + dx, std::min(y0, y1) + dy, block);
    // The cells changed from the map before the move, not from the cleared one.
    const MapCellTable before = editedMap(game, map.episode, map.map);
    const MapCellTable after = editedMap({game.folder, moved.edits}, map.episode, map.map);
    // The paste counted against the cleared map: one nonzero cell moved onto an empty one counts 1
    // there, but 2 here, its old place and its new one.
    moved.count = 0;
    for (size_t i = 0; i < after.size(); ++i) moved.count += before[i] != after[i] ? 1 : 0;
    // A move by (0, 0) still stored a table while clearing and pasting, so the original edits are
    // put back when nothing differs.
    if (moved.count == 0) moved.edits = game.edits;
    // The text gives the size of the rectangle, which can differ from count.
    moved.text = "Move " + cellsText(static_cast<int64_t>(block.cells.size()));
    return moved;
}

namespace {

// The maps a replacement runs over.
std::vector<int32_t> replacedMaps(const EditedGame& game, const CodeReplacement& r) {
    if (r.map) {
        (void)editedMap(game, r.episode, *r.map);  // the error of a map the episode lacks
        return {*r.map};
    }
    std::vector<int32_t> maps;
    // The count is the one under the edits, so added maps are included and removed ones are not.
    for (int32_t m = 0; m < editedMapCount(game, r.episode); ++m) maps.push_back(m);
    return maps;
}

// The cells of map after the replacement, and how many changed.
MapCellTable replacedCells(const MapCellTable& cells, const CodeReplacement& r, int64_t& changed) {
    MapCellTable after = cells;
    for (uint16_t& cell : after)
        if (codeOnPlanes(cell, r.planes) == r.from) {
            cell = paintedCell(cell, r.planes, static_cast<uint16_t>(r.to));
            // Adds to the caller's total without resetting it, which lets countReplacement sum
            // over maps. With from equal to to, cells match but none counts as changed.
            if (r.from != r.to) ++changed;
        }
    return after;
}

}  // namespace

int64_t countReplacement(const EditedGame& game, const CodeReplacement& replacement) {
    requireCodeOf(replacement.planes, replacement.from);
    requireCodeOf(replacement.planes, replacement.to);
    int64_t changed = 0;
    for (const int32_t m : replacedMaps(game, replacement))
        (void)replacedCells(editedMap(game, replacement.episode, m), replacement, changed);
    return changed;
}

EditOutcome replaceCodes(const EditedGame& game, const CodeReplacement& replacement) {
    requireCodeOf(replacement.planes, replacement.from);
    requireCodeOf(replacement.planes, replacement.to);
    EditOutcome outcome;
    outcome.edits = game.edits;
    for (const int32_t m : replacedMaps(game, replacement)) {
        const MapCellTable before = editedMap(game, replacement.episode, m);
        // Starts at zero for each map, because it decides whether this map's table is stored; the
        // total is kept in outcome.count.
        int64_t changed = 0;
        const MapCellTable after = replacedCells(before, replacement, changed);
        if (changed > 0) outcome.edits.maps[{replacement.episode, m}] = std::make_shared<const MapCellTable>(after);
        outcome.count += changed;
    }
    outcome.text = "Replace " + codeText(replacement.from) + " by " + codeText(replacement.to) + " in " +
                   cellsText(outcome.count);
    return outcome;
}

EditOutcome addMap(const EditedGame& game, int32_t episode, std::optional<int32_t> copyOf) {
    const int32_t count = editedMapCount(game, episode);
    if (count >= kMaxMapCount)
        throw RuntimeError(ErrorKind::BadValue, mapArchiveName(episode) + " holds " + std::to_string(kMaxMapCount) +
                                                    " maps, as many as an archive holds.");
    // The copy is read under the edits, so it carries unsaved changes of the source map.
    const MapCellTable cells = copyOf ? editedMap(game, episode, *copyOf) : MapCellTable{};
    EditOutcome outcome;
    outcome.edits = game.edits;
    // Maps are numbered from 0, so the old count is the new map's number: with 3 maps, Map 3 is
    // added and the count becomes 4.
    outcome.edits.mapCounts[episode] = count + 1;
    // Given whole, so a map the archive held at that place before a removal does not come back.
    outcome.edits.maps[{episode, count}] = std::make_shared<const MapCellTable>(cells);
    // Counts the one map, not its cells.
    outcome.count = 1;
    outcome.text = copyOf ? "Add Map " + std::to_string(count) + " (a copy of Map " + std::to_string(*copyOf) + ")"
                          : "Add Map " + std::to_string(count);
    return outcome;
}

EditOutcome removeLastMap(const EditedGame& game, int32_t episode) {
    const int32_t count = editedMapCount(game, episode);
    if (count <= 1)
        throw RuntimeError(ErrorKind::BadValue, mapArchiveName(episode) + " holds " + std::to_string(count) +
                                                    (count == 1 ? " map" : " maps") + "; an archive keeps at least one.");
    EditOutcome outcome;
    outcome.edits = game.edits;
    outcome.edits.mapCounts[episode] = count - 1;
    // Drops the removed map's edited cells along with its place; if it had none, erase does
    // nothing. With 3 maps, Map 2 goes and the count becomes 2.
    outcome.edits.maps.erase({episode, count - 1});
    outcome.count = 1;
    outcome.text = "Remove Map " + std::to_string(count - 1);
    return outcome;
}

}  // namespace gf
