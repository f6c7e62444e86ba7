// The Maps panel: the list of the episode's maps, the picture of the one selected with its zoom,
// planes and grid, the legend of its codes and the cell inspector.
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "base/FileSystem.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapView.h"
#include "ui/ItemList.h"
#include "ui/MapCanvas.h"
#include "ui/Panel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace gf {

class MapsPanel : public Panel {
    Q_OBJECT
public:
    MapsPanel(PanelHost& host, QWidget* parent);

    ItemList& mapList() { return mapList_; }
    const ItemList& mapList() const { return mapList_; }
    // The map picture, inside the scrollable map area.
    MapCanvas* mapPicture() const { return mapPicture_; }
    QScrollArea* mapArea() const { return mapArea_; }
    // One row per code of the map: plane, code, tile and name, cells holding it. Sorted by any
    // column (a click on its header); plane then code to begin with.
    QTreeWidget* legend() const { return legend_; }
    // Keeps the legend rows whose code (decimal or 0x hex) or name contains its text, in any case.
    QLineEdit* legendFilter() const { return legendFilter_; }
    // "Zoom 2x", and the button that fits the whole map into its area.
    QLabel* zoomLabel() const { return zoomLabel_; }
    QPushButton* zoomFitButton() const { return zoomFitButton_; }
    // What the selected cell holds.
    QLabel* cellInfo() const { return cellInfo_; }
    // The drawing mapPicture shows: the renderer's 448 x 448 picture of the planes shown.
    const RgbImage& mapSurface() const { return mapSurface_; }
    // Whether a map is on show, and its cells.
    bool hasMap() const { return mapPicture_->hasImage(); }
    const MapCellTable& shownCells() const { return cells_; }
    // The map on show, by its place in the list; -1 for none.
    int shownMap() const { return shownMap_; }

    // Lists the maps and selects the first, which draws it.
    void listMaps(const ListItems& maps);
    // Reads and draws the selected map; a failure leaves the map on show as it was.
    void selectMap();
    void clear() override;

    // File > Export All: every map of the episode drawn as the panel draws it now (zoom, planes,
    // grid), as Map e-mm.png. Maps have no File > Export; Save Map Image writes the one on show.
    bool canExportAll() const override { return true; }
    ExportWork exportAllInto(const std::string& folder) override;

    // The planes shown; a change draws the map again.
    MapPlanes planes() const { return view_.planes; }
    void setPlanes(MapPlanes planes);
    bool grid() const { return view_.grid; }
    void setGrid(bool on);
    // 1 to 6; the point of the map area at anchor (the middle when none) stays where it is.
    int zoom() const { return view_.zoom; }
    void setZoom(int zoom, std::optional<QPoint> anchor = std::nullopt);
    // The View commands keep the selected cell where it is when it is in view, else the middle.
    bool canZoom() const override { return true; }
    void zoomIn() override { setZoom(zoomedIn(view_.zoom), selectionAnchor()); }
    void zoomOut() override { setZoom(zoomedOut(view_.zoom), selectionAnchor()); }
    void resetZoom() override { setZoom(kMinMapZoom, selectionAnchor()); }
    // The largest zoom at which the whole map shows in its area without scrolling (1 at least).
    void zoomToFit() override;
    int fittingZoom() const;

    // Shows map mapIndex of the list (reading it when another is on show) with cell selected,
    // scrolled to the middle of the map area as far as the map allows.
    void showMapCell(int mapIndex, MapCellPos cell);

    // Selects a cell (none: no selection): outlined, described in cellInfo and the status bar.
    void selectCell(std::optional<MapCellPos> cell);
    std::optional<MapCellPos> selectedCell() const { return mapPicture_->selectedCell(); }
    // The status bar's line for a cell of the map on show.
    QString cellText(MapCellPos cell) const;

    // The map as it is drawn now (planes, zoom and grid) as a file image: PNG when fileName ends
    // in .png, else a 24-bit BMP.
    Bytes mapImageFile(const std::string& fileName) const;
    // "Map e-mm.png": episode and map number, the name Save Map Image proposes.
    std::string mapImageFileName() const;

signals:
    // A map has been read and drawn: mapIndex is its position in the list.
    void mapShown(int mapIndex);
    // The line the status bar shows for the panel (empty: nothing).
    void statusText(const QString& text);
    // The list of maps was filled anew or emptied: what pointed into the old maps is stale.
    void mapsReplaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDrawing();
    void fillLegend();
    // Lets the legend's column grow as far as its widest row needs.
    // The width the legend's column opens with.
    int legendOpeningWidth() const;
    void fitLegendColumn();
    void highlightLegendCode();
    void filterLegend();
    void showZoom();
    void hoverCell(std::optional<MapCellPos> cell);
    void showSelection();
    // The selected cell's middle in the map area, when it is in view.
    std::optional<QPoint> selectionAnchor() const;

    ItemList mapList_;
    QScrollArea* mapArea_;
    MapCanvas* mapPicture_;
    QLineEdit* legendFilter_;
    QTreeWidget* legend_;
    QWidget* legendColumn_ = nullptr;
    // The width the legend opens with, which it keeps also when its names are all short.
    int legendOpening_ = 0;
    QLabel* zoomLabel_;
    QPushButton* zoomFitButton_;
    QLabel* cellInfo_;
    RgbImage mapSurface_{kMapPixels, kMapPixels};
    MapCellTable cells_{};
    int shownMap_ = -1;
    MapView view_;
};

}  // namespace gf
