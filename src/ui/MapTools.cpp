// The map tools: a drag is drawn as a preview of the cells it would change, and becomes one step
// of the edit history when the button comes up.
#include "ui/MapTools.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

namespace gf {

namespace {

// "12 (0x0C) Stone wall", as the cell inspector writes a code.
QString codeText(const SymbolSet& symbols, int plane, int code) {
    // The hex digits are formatted and upper-cased on their own so that the 0x stays lower case.
    // The name is filled in last, so a percent sign in it cannot be taken for a placeholder.
    return QStringLiteral("%1 (0x%2) %3")
        .arg(code)
        .arg(QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper())
        .arg(QString::fromStdString(symbolName(symbols, plane, code)));
}

QRect cellsBetween(MapCellPos a, MapCellPos b) { return QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized(); }

const QRect kWholeMap(0, 0, kMapSide, kMapSide);

// The cells of block put with its top left corner at (x, y) on planes into cells, what falls
// outside the map cut off, as pasteBlock places them.
void putBlock(MapCellTable& cells, const CellBlock& block, int x, int y, EditPlanes planes) {
    for (int by = 0; by < block.height; ++by)
        for (int bx = 0; bx < block.width; ++bx) {
            const int cx = x + bx, cy = y + by;
            // Without this test a column of 64 would land in the first cell of the next row
            // instead of being cut off.
            if (cx < 0 || cy < 0 || cx >= kMapSide || cy >= kMapSide) continue;
            uint16_t& cell = cells[static_cast<size_t>(cy * kMapSide + cx)];
            cell = paintedCell(cell, planes, codeOnPlanes(block.cells[static_cast<size_t>(by * block.width + bx)], planes));
        }
}

void clearArea(MapCellTable& cells, const QRect& area, EditPlanes planes) {
    // There is no bounds check, so the area must lie inside the map; setSelection guarantees that
    // for selection_.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            uint16_t& cell = cells[static_cast<size_t>(y * kMapSide + x)];
            cell = paintedCell(cell, planes, 0);
        }
}

int64_t differingCells(const MapCellTable& a, const MapCellTable& b) {
    int64_t count = 0;
    // A comparison adds 1 when the cells differ. Cells that already held the new code therefore do
    // not count in the step's text.
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

}  // namespace

const char* mapToolName(MapToolKind kind) {
    switch (kind) {
    case MapToolKind::Pencil: return "Pencil";
    case MapToolKind::Rectangle: return "Rectangle";
    case MapToolKind::Fill: return "Fill";
    case MapToolKind::Picker: return "Picker";
    case MapToolKind::Select: return "Select";
    }
    return "";
}

char mapToolKey(MapToolKind kind) {
    switch (kind) {
    case MapToolKind::Pencil: return 'P';
    case MapToolKind::Rectangle: return 'R';
    case MapToolKind::Fill: return 'F';
    case MapToolKind::Picker: return 'I';
    case MapToolKind::Select: return 'S';
    }
    return 0;
}

std::string mapStepText(const char* verb, int64_t cells) {
    // One cell gives "Fill 1 cell"; zero and all other counts take the plural.
    return std::string(verb) + " " + std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

void MapTools::setKind(MapToolKind kind) {
    // An unfinished drag is cancelled before the change, so it cannot be committed under other
    // settings than it was previewed with; setPlanes does the same.
    if (drag_ != Drag::None) cancel();
    kind_ = kind;
    view_.toolStateChanged();
}

void MapTools::setPlanes(EditPlanes planes) {
    if (drag_ != Drag::None) cancel();
    planes_ = planes;
    view_.toolStateChanged();
}

void MapTools::setBrushCode(int plane, int code) {
    // The brush holds plane 0 in its low byte and plane 1 in its high byte. The clamp keeps a code
    // from spilling into the other byte: code 12 for plane 1 turns 0x0005 into 0x0C05.
    code = std::clamp(code, 0, 255);
    brush_ = plane == 0 ? static_cast<uint16_t>((brush_ & 0xFF00) | code)
                        : static_cast<uint16_t>((brush_ & 0x00FF) | (code << 8));
    view_.toolStateChanged();
}

QString MapTools::statusText(const SymbolSet& symbols) const {
    const QString tool = QString::fromUtf8(mapToolName(kind_));
    switch (planes_) {
    case EditPlanes::Zero: return tool + QStringLiteral(", plane 0: ") + codeText(symbols, 0, brushCode(0));
    case EditPlanes::One: return tool + QStringLiteral(", plane 1: ") + codeText(symbols, 1, brushCode(1));
    case EditPlanes::Both: break;
    }
    return tool + QStringLiteral(", both planes: ") + codeText(symbols, 0, brushCode(0)) + QStringLiteral(" / ") +
           codeText(symbols, 1, brushCode(1));
}

EditedGame MapTools::editedGame() const {
    const Session& session = host_.session();
    // Built anew on each call, since every commit may change the session's edits.
    return EditedGame{session.game().folder, session.edits()};
}

// A negative map index stands for no map on show; press and the clipboard commands test for it
// before they use this.
MapRef MapTools::mapRef() const { return MapRef{host_.episode().number, view_.shownMapIndex()}; }

// Turns finished edits into one history step. base_ must hold the cells from before the edit, as
// the number in the step's text is the difference between it and the edited map.
void MapTools::commit(const char* verb, const GameEdits& edits) {
    const EditedGame after{host_.session().game().folder, edits};
    const int64_t changed = differingCells(base_, editedMap(after, mapRef().episode, mapRef().map));
    try {
        host_.applyEdit(mapStepText(verb, changed), edits);
    } catch (...) {
        // The preview is still on screen when applyEdit fails, so the real map is shown again
        // before the exception goes on to the caller.
        view_.showEditedMap();
        throw;
    }
    view_.showEditedMap();
}

void MapTools::setSelection(const QRect& cells) {
    // Clipping here lets the other methods index cells by selection_ without checks of their own.
    selection_ = cells.intersected(kWholeMap);
    view_.showMarkedArea(selection_);
    view_.toolStateChanged();
}

void MapTools::forgetMap() {
    // Unlike cancel, this does not draw base_ back, because those cells belong to the map being
    // left. The clipboard is kept, so a block can be pasted into another map.
    drag_ = Drag::None;
    moving_.reset();
    stroke_.clear();
    inStroke_.reset();
    setSelection({});
}

void MapTools::copySelection() {
    if (selection_.isEmpty() || view_.shownMapIndex() < 0) return;
    // No planes are given here; which ones are written is decided by planes_ at the time of the
    // paste.
    clipboard_ = copyBlock(editedGame(), mapRef(), selection_.left(), selection_.top(), selection_.right(),
                           selection_.bottom());
    view_.toolStateChanged();
}

void MapTools::cutSelection() {
    if (selection_.isEmpty() || view_.shownMapIndex() < 0) return;
    // The copy has to come before the commit, or the clipboard would receive the cleared cells.
    copySelection();
    base_ = view_.drawnCells();
    const EditOutcome cleared = fillRectangle(editedGame(), mapRef(), planes_, selection_.left(), selection_.top(),
                                              selection_.right(), selection_.bottom(), 0);
    commit("Cut", cleared.edits);
}

void MapTools::deleteSelection() {
    if (selection_.isEmpty() || view_.shownMapIndex() < 0) return;
    // Taken for the count in commit. The selection stays in place after the cells are cleared.
    base_ = view_.drawnCells();
    const EditOutcome cleared = fillRectangle(editedGame(), mapRef(), planes_, selection_.left(), selection_.top(),
                                              selection_.right(), selection_.bottom(), 0);
    commit("Delete", cleared.edits);
}

void MapTools::paste() {
    if (!clipboard_ || view_.shownMapIndex() < 0) return;
    // The block goes to the selection's top left corner, whatever the selection's size, or to the
    // map's corner when nothing is selected.
    const QPoint at = selection_.isEmpty() ? QPoint(0, 0) : selection_.topLeft();
    base_ = view_.drawnCells();
    const EditOutcome pasted = pasteBlock(editedGame(), mapRef(), planes_, at.x(), at.y(), *clipboard_);
    commit("Paste", pasted.edits);
    // Set only after the commit succeeded. A block 5 wide pasted at column 62 leaves columns 62
    // and 63 selected.
    setSelection(QRect(at, QSize(clipboard_->width, clipboard_->height)));
}

void MapTools::press(MapCellPos cell) {
    host_.runCommand([&] {
        if (view_.shownMapIndex() < 0) return;
        // base_ stays as it is for the whole drag: previews start from it, cancel returns to it
        // and commit counts against it.
        base_ = view_.drawnCells();
        preview_ = base_;
        anchor_ = last_ = cell;
        const size_t i = static_cast<size_t>(cell.y * kMapSide + cell.x);
        switch (kind_) {
        case MapToolKind::Pencil:
            drag_ = Drag::Stroke;
            stroke_.clear();
            inStroke_.reset();
            addToStroke(cell);
            break;
        case MapToolKind::Rectangle:
            drag_ = Drag::Rectangle;
            previewRectangle(cell);
            break;
        case MapToolKind::Fill:
            // Fill and Picker finish on the press and leave drag_ at None, so the drag and release
            // that follow change nothing.
            commit("Fill", floodFill(editedGame(), mapRef(), planes_, cell.x, cell.y, paintCode()).edits);
            break;
        case MapToolKind::Picker:
            // Only the planes being edited are picked up; the brush keeps its code for the other
            // one.
            if (planes_ != EditPlanes::One) setBrushCode(0, cellCode(base_[i], 0));
            if (planes_ != EditPlanes::Zero) setBrushCode(1, cellCode(base_[i], 1));
            break;
        case MapToolKind::Select:
            // A press inside the selection starts moving it, and one outside starts a new
            // selection. The block is copied now, from the map before the move clears its source.
            if (selection_.contains(cell.x, cell.y)) {
                drag_ = Drag::Moving;
                moving_ = copyBlock(editedGame(), mapRef(), selection_.left(), selection_.top(), selection_.right(),
                                    selection_.bottom());
            } else {
                drag_ = Drag::Selecting;
                setSelection(cellsBetween(cell, cell));
            }
            break;
        }
    });
}

void MapTools::drag(MapCellPos cell) {
    host_.runCommand([&] {
        switch (drag_) {
        // This leaves the whole lambda, so last_ is not touched either.
        case Drag::None: return;
        case Drag::Stroke: {
            // The cells of the line from the last place to this one, so a quick stroke has no gaps.
            const int dx = std::abs(cell.x - last_.x), dy = -std::abs(cell.y - last_.y);
            const int sx = last_.x < cell.x ? 1 : -1, sy = last_.y < cell.y ? 1 : -1;
            int error = dx + dy;
            MapCellPos at = last_;
            while (at != cell) {
                // Both tests use the error from before this step, so one step can move in x and y
                // together. From (0, 0) to (3, 1) the stroke gains (1, 0), (2, 1) and (3, 1); the
                // starting cell is in it already.
                const int twice = 2 * error;
                if (twice >= dy) {
                    error += dy;
                    at.x += sx;
                }
                if (twice <= dx) {
                    error += dx;
                    at.y += sy;
                }
                addToStroke(at);
            }
            break;
        }
        case Drag::Rectangle: previewRectangle(cell); break;
        case Drag::Selecting: setSelection(cellsBetween(anchor_, cell)); break;
        case Drag::Moving: previewMove(cell); break;
        }
        // Updated after the switch, because the stroke needs the previous cell as the start of its
        // line.
        last_ = cell;
    });
}

void MapTools::release(MapCellPos cell) {
    // Brings the preview and last_ up to the final cell, which movedSelection relies on below.
    drag(cell);
    // The drag is over before anything is committed, so a failing commit does not leave it half
    // active.
    const Drag ended = std::exchange(drag_, Drag::None);
    host_.runCommand([&] {
        switch (ended) {
        case Drag::None:
        // The drag has already set the selection, and a selection is no edit, so there is nothing
        // to commit.
        case Drag::Selecting: return;
        case Drag::Stroke:
            commit("Pencil", setCells(editedGame(), mapRef(), planes_, stroke_, paintCode()).edits);
            return;
        case Drag::Rectangle:
            commit("Rectangle",
                   fillRectangle(editedGame(), mapRef(), planes_, anchor_.x, anchor_.y, cell.x, cell.y, paintCode()).edits);
            return;
        case Drag::Moving: {
            const QRect to = movedSelection();
            // Taken out before the early return, so moving_ is empty whichever way the move ends.
            const CellBlock block = *std::exchange(moving_, std::nullopt);
            if (to.topLeft() == selection_.topLeft()) return;
            const EditOutcome cleared = fillRectangle(editedGame(), mapRef(), planes_, selection_.left(),
                                                      selection_.top(), selection_.right(), selection_.bottom(), 0);
            // The paste builds on the cleared edits, not on the session's, so clearing and placing
            // become one undo step. Where source and target overlap, the placed cells win.
            const EditOutcome placed = pasteBlock(EditedGame{host_.session().game().folder, cleared.edits}, mapRef(),
                                                  planes_, to.left(), to.top(), block);
            commit("Move", placed.edits);
            setSelection(to);
            return;
        }
        }
    });
}

void MapTools::cancel() {
    const Drag ended = std::exchange(drag_, Drag::None);
    moving_.reset();
    // A selecting drag has changed no cells, so it needs no redraw and keeps the selection it
    // reached.
    if (ended == Drag::Stroke || ended == Drag::Rectangle || ended == Drag::Moving) view_.drawPreview(base_, nullptr);
    // previewMove shifted only the outline on screen; selection_ still has the old place, which is
    // shown again.
    if (ended == Drag::Moving) view_.showMarkedArea(selection_);
}

void MapTools::addToStroke(MapCellPos cell) {
    const int i = cell.y * kMapSide + cell.x;
    // A stroke may cross itself, but each cell is listed once.
    if (inStroke_[static_cast<size_t>(i)]) return;
    inStroke_[static_cast<size_t>(i)] = true;
    stroke_.push_back(i);
    uint16_t& shown = preview_[static_cast<size_t>(i)];
    const uint16_t painted = paintedCell(shown, planes_, paintCode());
    // The cell is already in stroke_ here; only the redraw is spared when it looks the same.
    if (painted == shown) return;
    shown = painted;
    const std::vector<int> changed{i};
    view_.drawPreview(preview_, &changed);
}

void MapTools::previewRectangle(MapCellPos to) {
    // Starting over from base_ gives back the cells that a shrinking rectangle no longer covers.
    preview_ = base_;
    const QRect area = cellsBetween(anchor_, to);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            uint16_t& cell = preview_[static_cast<size_t>(y * kMapSide + x)];
            cell = paintedCell(cell, planes_, paintCode());
        }
    view_.drawPreview(preview_, nullptr);
}

QRect MapTools::movedSelection() const {
    // Not clipped to the map: pressed at (5, 5) and now at (8, 4), the selection shifts by 3 and
    // -1 even past the edge, so the block keeps its true offset.
    return selection_.translated(last_.x - anchor_.x, last_.y - anchor_.y);
}

void MapTools::previewMove(MapCellPos to) {
    if (!moving_) return;
    preview_ = base_;
    // Clearing comes before putting the block, or an overlap would erase part of the moved cells.
    clearArea(preview_, selection_, planes_);
    // Uses the cell passed in, since drag updates last_ only after this preview.
    const QRect moved = selection_.translated(to.x - anchor_.x, to.y - anchor_.y);
    putBlock(preview_, *moving_, moved.left(), moved.top(), planes_);
    view_.drawPreview(preview_, nullptr);
    view_.showMarkedArea(moved.intersected(kWholeMap));
}

}  // namespace gf
