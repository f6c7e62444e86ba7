// The map canvas: painting only what is exposed, from the drawing enlarged by the painter.
#include "ui/MapCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include "ui/QtImage.h"

namespace gf {

namespace {

// Keeps one drawing of the map and paints it, enlarged to the current cell size, with the grid,
// highlights, marked area, selected cell and walker laid over it. Setters store a value and
// schedule a repaint of the area it touches, and paintEvent reads all of it back, so nothing is
// drawn outside that method. Mouse input takes one of two ways: with a tool set, a press, merged
// drag positions and a release go to the tool; without one, a click emits cellChosen. The canvas
// never selects a cell on its own; whoever receives cellChosen has to call setSelectedCell.
constexpr QRgb kGridColour = kMapGridColour;
// paintEvent draws the outer ring of the selection two pixels outside the cell, so each repaint
// area around a cell grows by this much, or parts of an old ring would stay on screen.
constexpr int kOutlineRoom = 2;  // the selection outline lies outside its cell

QRect toQRect(const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background because of this, so paintEvent has to fill the whole
    // exposed rectangle itself, also when there is no drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);  // every exposed pixel is painted
    setFixedSize(sizeHint());
}

QSize MapCanvas::sizeHint() const { return QSize(kMapSide * cellSide(), kMapSide * cellSide()); }

void MapCanvas::setImage(const RgbImage& drawing) { setImage(toQImage(drawing)); }

void MapCanvas::setImage(const QImage& drawing) {
    // QImage shares its pixels, so this costs no copy; the pixels are duplicated only if a later
    // redrawCells writes to them while another holder remains.
    drawing_ = drawing;
    ++redraws_;
    update();
}

void MapCanvas::redrawCells(const RgbImage& drawing, const std::vector<int>& cells) {
    // Cells can be copied across only between drawings of equal size; otherwise the whole drawing
    // is taken, which counts in redraws_ and not in cellRedraws_.
    if (drawing_.isNull() || drawing.width() != drawing_.width() || drawing.height() != drawing_.height())
        return setImage(drawing);
    // The side comes from the drawing's own pixels, not from the zoom. At 448 pixels a cell is 7
    // wide, so index 130 is column 2, row 2 and starts at pixel (14, 14).
    const int side = drawing.width() / kMapSide;
    for (const int i : cells) {
        // An index off the map would make the copy below read and write outside the pixel rows.
        if (i < 0 || i >= kMapCellCount) continue;
        const int x = (i % kMapSide) * side, y = (i / kMapSide) * side;
        for (int r = 0; r < side; ++r)
            std::copy_n(drawing.row(y + r) + x, side, reinterpret_cast<QRgb*>(drawing_.scanLine(y + r)) + x);
        ++cellRedraws_;
    }
    updateCells(cells);
}

void MapCanvas::redrawCells(const std::function<void(QImage& drawing)>& draw, const std::vector<int>& cells) {
    if (drawing_.isNull()) return;
    // The callback gets the stored image itself, so it must keep its size and touch only the
    // listed cells; changes elsewhere would not be repainted now.
    draw(drawing_);
    cellRedraws_ += static_cast<int>(cells.size());
    updateCells(cells);
}

void MapCanvas::setTool(MapPointerTool* tool) {
    if (tool == tool_) return;
    // The old tool is told while tool_ still points to it. Dropping the pending position
    // afterwards keeps a queued deliverDrag from handing the new tool a cell from the old drag.
    if (dragging_ && tool_) tool_->cancel();
    dragging_ = false;
    pending_.reset();
    tool_ = tool;
    update();  // the selected cell's outline shows only without a tool
}

QRect MapCanvas::cellsArea(const QRect& cells) const {
    if (cells.isEmpty()) return {};
    const PixelRect first = mapCellRect({cells.left(), cells.top()}, 1, cellSide());
    const PixelRect last = mapCellRect({cells.right(), cells.bottom()}, 1, cellSide());
    // The corners of a QRect built from two points are inclusive, hence the minus one on the right
    // and bottom.
    return QRect(QPoint(first.x, first.y), QPoint(last.x + last.width - 1, last.y + last.height - 1));
}

void MapCanvas::setMarkedArea(const QRect& cells) {
    if (cells == marked_) return;
    // The area is repainted both before and after the change, so the old outline disappears and
    // the new one appears.
    update(cellsArea(marked_).adjusted(-kOutlineRoom, -kOutlineRoom, kOutlineRoom, kOutlineRoom));
    marked_ = cells;
    update(cellsArea(marked_).adjusted(-kOutlineRoom, -kOutlineRoom, kOutlineRoom, kOutlineRoom));
}

void MapCanvas::clearImage() {
    // The tool is cancelled first, while the drawing and the marks still exist. Zoom, look, grid
    // and the tool itself survive the clearing.
    if (dragging_ && tool_) tool_->cancel();
    dragging_ = false;
    pending_.reset();
    marked_ = QRect();
    drawing_ = QImage();
    selected_.reset();
    hovered_.reset();
    highlighted_.clear();
    walker_.reset();
    update();
}

void MapCanvas::setZoom(int zoom) {
    zoom = std::clamp(zoom, kMinMapZoom, maxMapZoom(look_));
    if (zoom == zoom_) return;
    zoom_ = zoom;
    setFixedSize(sizeHint());
    update();
}

void MapCanvas::setLook(MapLook look) {
    if (look == look_) return;
    look_ = look;
    // Only the upper limit can be broken by a new look, so a zoom that still fits is kept. The
    // canvas is resized even then, since the cell side depends on the look too.
    zoom_ = std::min(zoom_, maxMapZoom(look_));
    setFixedSize(sizeHint());
    update();
}

void MapCanvas::setGrid(bool on) {
    if (on == grid_) return;
    grid_ = on;
    update();
}

QRect MapCanvas::cellArea(MapCellPos cell) const {
    return toQRect(mapCellRect(cell, 1, cellSide())).adjusted(-kOutlineRoom, -kOutlineRoom, kOutlineRoom, kOutlineRoom);
}

void MapCanvas::setSelectedCell(std::optional<MapCellPos> cell) {
    if (cell == selected_) return;
    if (selected_) update(cellArea(*selected_));
    selected_ = cell;
    if (selected_) update(cellArea(*selected_));
}

void MapCanvas::setHighlightedCells(std::vector<int> cells) {
    // update only schedules painting, so both the cells losing the highlight and those gaining it
    // are painted later from the new list.
    updateCells(highlighted_);
    highlighted_ = std::move(cells);
    updateCells(highlighted_);
}

void MapCanvas::updateCells(const std::vector<int>& cells) {
    for (const int i : cells) update(cellArea({i % kMapSide, i / kMapSide}));
}

// Later layers cover earlier ones: drawing, grid, highlights, marked area, selected cell, walker.
// The walker comes last also because it turns antialiasing on, which would blur the straight lines
// of the others.
void MapCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().window());
    if (drawing_.isNull()) return;
    const int side = kMapSide * cellSide();
    // Whole factors without smoothing: every map pixel becomes a sharp zoom x zoom block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, side, side), drawing_);

    const int cell = cellSide();
    if (grid_) {
        // The lines drawMapGrid rules into saved images: the first column and row of every cell
        // but those of column 0 and row 0.
        const QRect map = exposed.intersected(QRect(0, 0, side, side));
        for (int x = (map.left() / cell + 1) * cell; x <= map.right() && x < side; x += cell)
            painter.fillRect(x, map.top(), 1, map.height(), QColor::fromRgb(kGridColour));
        for (int y = (map.top() / cell + 1) * cell; y <= map.bottom() && y < side; y += cell)
            painter.fillRect(map.left(), y, map.width(), 1, QColor::fromRgb(kGridColour));
    }

    const int thickness = cell >= mapCellSide(3) ? 2 : 1;
    for (const int i : highlighted_) {
        const QRect r = toQRect(mapCellRect({i % kMapSide, i / kMapSide}, 1, cell));
        if (!r.intersects(exposed)) continue;
        const QColor colour = QColor::fromRgb(kHighlightColour);
        painter.fillRect(r.left(), r.top(), r.width(), thickness, colour);
        painter.fillRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness, colour);
        painter.fillRect(r.left(), r.top(), thickness, r.height(), colour);
        painter.fillRect(r.right() - thickness + 1, r.top(), thickness, r.height(), colour);
    }

    if (!marked_.isEmpty()) {
        // Black dashes on white: seen on every tile.
        const QRect r = cellsArea(marked_);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgb(kSelectionInner), 1));
        // A one-pixel pen covers one pixel more than the rectangle's size, so shrinking by one
        // keeps this outline inside the marked cells.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(QColor::fromRgb(kSelectionOuter), 1, Qt::DashLine));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }

    if (selected_ && !tool_) {
        const QRect r = toQRect(mapCellRect(*selected_, 1, cell));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QColor::fromRgb(kSelectionInner));
        // For a cell covering pixels 16 to 31, the white ring lies on 15 and 32 and the black one
        // on 14 and 33, leaving the tile itself uncovered.
        painter.drawRect(r.adjusted(-1, -1, 0, 0));  // a pen rectangle covers one pixel more
        painter.setPen(QColor::fromRgb(kSelectionOuter));
        painter.drawRect(r.adjusted(-2, -2, 1, 1));
    }
    if (walker_) paintWalker(painter);
}

void MapCanvas::setWalker(std::optional<WalkEye> eye) {
    if (walker_) update(walkerArea());
    walker_ = eye;
    if (walker_) update(walkerArea());
}

QRect MapCanvas::walkerArea() const {
    // The dot and its line of a cell and a half each way, and the pen's width.
    const double cell = cellSide();
    // With 16-pixel cells this is 24 + 3 = 27 pixels each way. It has to cover all that
    // paintWalker draws, so a longer line or wider pen there needs a larger reach here. The caller
    // checks that walker_ is set.
    const int reach = static_cast<int>(std::ceil(cell * 1.5)) + 3;
    const QPoint at(static_cast<int>(walker_->x * cell), static_cast<int>(walker_->y * cell));
    return QRect(at - QPoint(reach, reach), at + QPoint(reach, reach));
}

void MapCanvas::paintWalker(QPainter& painter) const {
    // A dot where the eye stands and a line a cell and a half long the way it looks, yellow on
    // black so it shows over any tile.
    const double cell = cellSide();
    const QPointF at(walker_->x * cell, walker_->y * cell);
    const double radians = walker_->angle * 3.14159265358979323846 / 180.0;
    // Screen rows grow downwards, so the sine is negated: angle 0 points right and 90 points up.
    const QPointF ahead = at + QPointF(std::cos(radians), -std::sin(radians)) * cell * 1.5;
    const double radius = std::max(2.5, cell * 0.35);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [colour, width] : {std::pair{Qt::black, 4.0}, std::pair{Qt::yellow, 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at, ahead);
    }
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(at, radius, radius);
}

std::optional<MapCellPos> MapCanvas::cellAt(const QPoint& point) const {
    if (drawing_.isNull()) return std::nullopt;
    return mapCellAt(point.x(), point.y(), 1, cellSide());
}

MapCellPos MapCanvas::cellNear(const QPoint& point) const {
    // The canvas is as large as the drawing at its zoom.
    return cellAt(QPoint(std::clamp(point.x(), 0, width() - 1), std::clamp(point.y(), 0, height() - 1)))
        .value_or(MapCellPos{});
}

void MapCanvas::deliverDrag() {
    // A queued call may arrive after the release, a cancel or a tool change; it then finds nothing
    // pending or no drag and does nothing.
    if (!pending_ || !dragging_ || !tool_) return;
    const MapCellPos cell = *pending_;
    pending_.reset();
    // Moves within one cell are not passed on. dragCell_ starts as the pressed cell, so the first
    // drag reported is always onto a different one.
    if (cell == dragCell_) return;
    dragCell_ = cell;
    tool_->drag(cell);
}

void MapCanvas::hover(std::optional<MapCellPos> cell) {
    if (cell == hovered_) return;
    hovered_ = cell;
    emit cellHovered(cell);
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    hover(cellAt(event->position().toPoint()));
    if (!dragging_ || !tool_) return;
    // Moves that arrive faster than they are handled are handed on as one, from the event loop's
    // next turn: the tool follows the pointer's last place and draws the way from its place before.
    const bool queued = pending_.has_value();
    pending_ = cellNear(event->position().toPoint());
    // Only the first move since the last delivery queues a call; later ones just overwrite
    // pending_. With this as the context object, Qt drops the call if the canvas is destroyed
    // first.
    if (!queued) QMetaObject::invokeMethod(this, [this] { deliverDrag(); }, Qt::QueuedConnection);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_ || !tool_) return QWidget::mouseReleaseEvent(event);
    pending_ = cellNear(event->position().toPoint());
    // The last position is delivered at once, before the release, because the queued call would
    // come too late. That call later finds pending_ empty.
    deliverDrag();
    dragging_ = false;
    tool_->release(dragCell_);
}

void MapCanvas::leaveEvent(QEvent*) { hover(std::nullopt); }

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    if (tool_) {
        const std::optional<MapCellPos> cell = cellAt(event->position().toPoint());
        if (!cell) return;
        setFocus(Qt::MouseFocusReason);
        dragging_ = true;
        pending_.reset();
        // deliverDrag compares with this cell and the release reports it, so it must be set before
        // any move is handled.
        dragCell_ = *cell;
        tool_->press(*cell);
        return;
    }
    if (const std::optional<MapCellPos> cell = cellAt(event->position().toPoint())) emit cellChosen(*cell);
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && dragging_ && tool_) {
        // The drag ends here although the button is still down, so the moves and the release that
        // follow no longer reach the tool.
        dragging_ = false;
        pending_.reset();
        tool_->cancel();
        return;
    }
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return QWidget::keyPressEvent(event);
    }
    // Some platforms set the keypad modifier on plain arrow keys, so it is ignored; any other
    // modifier leaves the key to the base class.
    if (drawing_.isNull() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    MapCellPos cell = selected_.value_or(MapCellPos{});
    // With nothing selected, the first arrow press chooses the default cell without moving. At the
    // map's edge the clamp keeps the cell, and the same one is emitted again.
    if (selected_) {
        cell.x = std::clamp(cell.x + dx, 0, kMapSide - 1);
        cell.y = std::clamp(cell.y + dy, 0, kMapSide - 1);
    }
    emit cellChosen(cell);
}

}  // namespace gf
