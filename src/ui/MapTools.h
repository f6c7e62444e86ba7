// The map tools of the Maps panel's edit mode: pencil, rectangle, flood fill, picker and the
// rectangular selection with its clipboard, each user action made one step of the edit history.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QString>

#include "edit/MapEditing.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapView.h"
#include "ui/MapCanvas.h"
#include "ui/PanelHost.h"

namespace gf {

enum class MapToolKind { Pencil, Rectangle, Fill, Picker, Select };
inline constexpr int kMapToolCount = 5;
// The tools in the order of the panel's buttons, with the names the status bar gives them.
inline constexpr MapToolKind kMapTools[kMapToolCount] = {MapToolKind::Pencil, MapToolKind::Rectangle,
                                                         MapToolKind::Fill, MapToolKind::Picker,
                                                         MapToolKind::Select};
const char* mapToolName(MapToolKind kind);
// The key that picks the tool while the map has the keys: P, R, F, I, S.
char mapToolKey(MapToolKind kind);

// What the tools need of the panel that shows the map.
class MapToolView {
public:
    // The map on show: its index in the list, -1 for none, and its cells as drawn now.
    virtual int shownMapIndex() const = 0;
    virtual const MapCellTable& drawnCells() const = 0;
    // Draws cells in place of those drawn, repainting only the cells that differ (or, when given,
    // only those listed).
    virtual void drawPreview(const MapCellTable& cells, const std::vector<int>* changed) = 0;
    // Reads the map on show again through the edits and draws what differs from the drawing.
    virtual void showEditedMap() = 0;
    // The selection outline, and the tool, planes or brush changed: the status bar follows.
    virtual void showMarkedArea(const QRect& cells) = 0;
    virtual void toolStateChanged() = 0;

protected:
    ~MapToolView() = default;
};

class MapTools : public MapPointerTool {
public:
    MapTools(PanelHost& host, MapToolView& view) : host_(host), view_(view) {}

    MapToolKind kind() const { return kind_; }
    void setKind(MapToolKind kind);
    EditPlanes planes() const { return planes_; }
    void setPlanes(EditPlanes planes);
    // The brush: a cell whose low byte is the plane-0 code and high byte the plane-1 code; a tool
    // paints the bytes of the planes chosen.
    uint16_t brush() const { return brush_; }
    int brushCode(int plane) const { return plane == 0 ? (brush_ & 0xFF) : (brush_ >> 8); }
    void setBrushCode(int plane, int code);
    // The code a tool paints: one byte on one plane, the whole cell on both.
    uint16_t paintCode() const { return codeOnPlanes(brush_, planes_); }

    // The status bar's words for the tool: "Pencil, plane 0: 12 (0x0C) Stone wall".
    QString statusText(const SymbolSet& symbols) const;

    // The selection, in cells (empty: none), kept inside the map.
    const QRect& selection() const { return selection_; }
    void setSelection(const QRect& cells);
    bool hasClipboard() const { return clipboard_.has_value(); }
    // Edit > Copy, Cut, Delete (code 0 on the planes chosen) and Paste (the clipboard at the
    // selection's top left corner, else at the map's; it becomes the selection).
    void copySelection();
    void cutSelection();
    void deleteSelection();
    void paste();
    // A map of another size or none: what was pressed or selected is forgotten.
    void forgetMap();

    // Whether a drag is under way (a stroke, a rectangle, a selection or a move).
    bool dragging() const { return drag_ != Drag::None; }

    void press(MapCellPos cell) override;
    void drag(MapCellPos cell) override;
    void release(MapCellPos cell) override;
    void cancel() override;

private:
    enum class Drag { None, Stroke, Rectangle, Selecting, Moving };
    EditedGame editedGame() const;
    MapRef mapRef() const;
    // Takes the edits of outcome as one step named verb and the cells it changed, then shows the
    // map as the edits have it (which puts back a preview of a step that changed nothing).
    void commit(const char* verb, const GameEdits& edits);
    void addToStroke(MapCellPos cell);
    void previewRectangle(MapCellPos to);
    void previewMove(MapCellPos to);
    QRect movedSelection() const;

    PanelHost& host_;
    MapToolView& view_;
    MapToolKind kind_ = MapToolKind::Pencil;
    EditPlanes planes_ = EditPlanes::Zero;
    uint16_t brush_ = 0;

    Drag drag_ = Drag::None;
    MapCellTable base_{};  // the cells when the drag began
    MapCellTable preview_{};
    std::vector<int> stroke_;
    std::bitset<kMapCellCount> inStroke_;
    MapCellPos anchor_, last_;
    QRect selection_;
    std::optional<CellBlock> moving_;  // the block a move carries
    std::optional<CellBlock> clipboard_;
};

// "Fill 37 cells", "Pencil 1 cell".
std::string mapStepText(const char* verb, int64_t cells);

}  // namespace gf
