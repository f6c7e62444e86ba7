// The map picture of the Maps panel: the drawing at a whole-number zoom, the cell grid, the
// selected cell and the highlighted cells, and the cell under the pointer.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "image/Image.h"
#include "mapview/MapView.h"
#include "walkview/WalkRenderer.h"

namespace gf {

// What takes the mouse on the map while the map is edited: the cell under the pointer as the left
// button goes down, as it drags onto other cells (kept inside the map) and as it comes up.
class MapPointerTool {
public:
    virtual void press(MapCellPos cell) = 0;
    // cell: where the pointer is now; the cells between the one before and this one were passed.
    virtual void drag(MapCellPos cell) = 0;
    virtual void release(MapCellPos cell) = 0;
    // The drag ends without its result: Escape, or the map went away.
    virtual void cancel() = 0;

protected:
    ~MapPointerTool() = default;
};

class MapCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapCanvas(QWidget* parent);

    // Shows drawing, the renderer's 448 x 448 picture of the planes on show. The only step that
    // converts pixels; zoom, grid, selection and highlights are painted from it.
    void setImage(const RgbImage& drawing);
    // Shows a drawing already converted (a worker's): any size, painted to fill the map's cells at
    // the zoom, so that until the drawing of a new cell size comes, the one before shows enlarged.
    void setImage(const QImage& drawing);
    // No map any more: nothing selected or highlighted either.
    void clearImage();
    bool hasImage() const { return !drawing_.isNull(); }
    const QImage& image() const { return drawing_; }
    // How many times a drawing was set: a redraw of the whole map.
    int redraws() const { return redraws_; }
    // Takes the listed cells (64y + x) of drawing, which has the size of the one on show, and
    // repaints only them: a painted stroke costs its own cells.
    void redrawCells(const RgbImage& drawing, const std::vector<int>& cells);
    // Lets draw change the listed cells of the drawing on show in place, then repaints only them.
    // When another holds the drawing too, draw works on a copy of it.
    void redrawCells(const std::function<void(QImage& drawing)>& draw, const std::vector<int>& cells);
    // How many cells redrawCells has taken, all calls together.
    int cellRedraws() const { return cellRedraws_; }

    // While a tool is set, the left button paints, fills or selects with it instead of choosing a
    // cell; nullptr gives the clicks back to the cell selection. The tool must outlive the canvas
    // or be unset first.
    void setTool(MapPointerTool* tool);
    MapPointerTool* tool() const { return tool_; }
    // The cells a tool has marked (a selection), outlined with a dashed line; none when empty.
    void setMarkedArea(const QRect& cells);
    const QRect& markedArea() const { return marked_; }

    // kMinMapZoom to the look's highest zoom; the canvas takes the size of the map at that zoom.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }
    // What the drawing is drawn with, which sets the side of a cell at each zoom; a zoom beyond
    // the look's highest becomes the highest.
    void setLook(MapLook look);
    MapLook look() const { return look_; }
    // The side of one cell in the canvas's pixels: lookCellSide(look, zoom).
    int cellSide() const { return lookCellSide(look_, zoom_); }
    void setGrid(bool on);
    bool grid() const { return grid_; }

    void setSelectedCell(std::optional<MapCellPos> cell);
    std::optional<MapCellPos> selectedCell() const { return selected_; }
    // The cell under the pointer, if it is over the map.
    std::optional<MapCellPos> hoveredCell() const { return hovered_; }
    // cells: indices 64y + x, as cellsHolding gives them.
    void setHighlightedCells(std::vector<int> cells);
    const std::vector<int>& highlightedCells() const { return highlighted_; }

    // Where the walk view's eye stands and looks, marked over the map; none: no mark.
    void setWalker(std::optional<WalkEye> eye);
    const std::optional<WalkEye>& walker() const { return walker_; }

    // The rectangle of cell in the canvas at the current zoom, with the room its outline takes.
    QRect cellArea(MapCellPos cell) const;

    QSize sizeHint() const override;

    static constexpr QRgb kSelectionOuter = 0xff000000;
    static constexpr QRgb kSelectionInner = 0xffffffff;
    // Tile colours stop at 252, so a full 255 is never part of a tile.
    static constexpr QRgb kHighlightColour = 0xffff00ff;

signals:
    // The pointer moved onto another cell, or off the map (no cell).
    void cellHovered(std::optional<MapCellPos> cell);
    // The user clicked a cell or moved the selection with an arrow key.
    void cellChosen(MapCellPos cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The one mapping of the canvas from a pixel to the cell under it, for hovering, choosing
    // and the tools alike.
    std::optional<MapCellPos> cellAt(const QPoint& point) const;
    // The cell nearest to the point, inside the map: where a drag beyond the map's edge is.
    MapCellPos cellNear(const QPoint& point) const;
    void hover(std::optional<MapCellPos> cell);
    void updateCells(const std::vector<int>& cells);
    QRect cellsArea(const QRect& cells) const;
    // Hands the tool the last drag position once, however many moves came before it.
    void deliverDrag();
    QRect walkerArea() const;
    void paintWalker(QPainter& painter) const;

    QImage drawing_;
    int redraws_ = 0;
    int zoom_ = kMinMapZoom;
    MapLook look_ = MapLook::Symbols;
    bool grid_ = false;
    std::optional<MapCellPos> selected_;
    std::optional<MapCellPos> hovered_;
    std::vector<int> highlighted_;
    int cellRedraws_ = 0;
    MapPointerTool* tool_ = nullptr;
    bool dragging_ = false;
    MapCellPos dragCell_;               // the cell the tool was last told of
    std::optional<MapCellPos> pending_;  // a drag position not yet handed on
    QRect marked_;
    std::optional<WalkEye> walker_;
};

}  // namespace gf
