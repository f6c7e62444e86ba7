// The Maps panel: the list of the episode's maps, the picture of the one selected with its zoom,
// planes and grid, the legend of its codes and the cell inspector.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "base/FileSystem.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"
#include "edit/GameEdits.h"
#include "mapview/CodeImages.h"
#include "mapview/ImageTiles.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapView.h"
#include "ui/ItemList.h"
#include "ui/MapCanvas.h"
#include "ui/MapTools.h"
#include "ui/Panel.h"

class QAbstractButton;
class QComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

namespace gf {

class MapsPanel : public Panel, private MapToolView {
    Q_OBJECT
public:
    MapsPanel(PanelHost& host, QWidget* parent);
    // Waits for the drawings its workers are making.
    ~MapsPanel() override;

    ItemList& mapList() { return mapList_; }
    const ItemList& mapList() const { return mapList_; }
    // The edit mode: the tools take the mouse on the map, and their bar shows over the legend.
    bool editing() const { return editing_; }
    void setEditing(bool on);
    MapTools& tools() { return tools_; }
    const MapTools& tools() const { return tools_; }
    // The tool bar: one button per tool (kMapTools order), the planes painted, and the brush's
    // code of each plane, typed as Find takes it (a number, 0x.., or a name).
    QWidget* toolBar() const { return toolBar_; }
    QAbstractButton* toolButton(MapToolKind kind) const { return toolButtons_[static_cast<size_t>(kind)]; }
    QComboBox* planeChoice() const { return planeChoice_; }
    QLineEdit* brushCodeEdit(int plane) const { return brushEdits_[static_cast<size_t>(plane)]; }
    // Edit > Add Map: an empty map, or a copy of the one on show, after the last; it is then shown.
    void addMap(bool copyOfShown);
    // Edit > Remove Last Map.
    void removeLastMap();
    // Whether map mapIndex of the list differs from the game as read (marked in the list).
    bool mapEdited(int mapIndex) const;
    // The map on show: its position in the list, -1 for none.
    int shownMap() const { return shownMap_; }
    // Shows the game again after an edit, an undo or a redo: the map list (the map count, the
    // marks of edited maps), the cells that changed on the map on show, and the legend's counts;
    // the selected map, cell and legend row, the zoom and the scrolling stay. The images look's
    // tiles are made again from the images as edited.
    void showEdits() override;

    // The map picture, inside the scrollable map area.
    MapCanvas* mapPicture() const { return mapPicture_; }
    QScrollArea* mapArea() const { return mapArea_; }
    // One row per code of the map: plane, code, tile and name, cells holding it. Sorted by any
    // column (a click on its header); plane then code to begin with.
    QTreeWidget* legend() const { return legend_; }
    // The legend's row menu: Set Image... asks for the image the row's code stands for among the
    // thumbnails of the episode's groups, Clear Image takes it away; both go into the symbol file.
    QAction* setImageAction() const { return setImageAction_; }
    QAction* clearImageAction() const { return clearImageAction_; }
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

    // Lists the maps and selects the first, which draws it.
    void listMaps(const ListItems& maps);
    // Reads and draws the selected map; a failure leaves the map on show as it was.
    void selectMap();
    void clear() override;
    // File > Export All: every map of the episode drawn as the panel draws it now (zoom, planes,
    // grid, look), as Map e-mm.png. Maps have no File > Export; Save Map Image writes the one on show.
    bool canExportAll() const override { return true; }
    ExportWork exportAllInto(const std::string& folder) override;

    // The planes shown; a change draws the map again.
    MapPlanes planes() const { return view_.planes; }
    void setPlanes(MapPlanes planes);
    bool grid() const { return view_.grid; }
    void setGrid(bool on);
    // View > Game Images: the symbols' tiles, or the images the symbol file gives codes, in cells
    // of 16, 32 or 64 pixels by the zoom (a zoom past 3 becomes 3). The images look is drawn on a
    // worker; until its drawing comes, the drawing on show stays, enlarged to the new size. The
    // drawings of each cell size are kept for the map on show, so a later switch of look or zoom
    // only shows one again.
    MapLook look() const { return view_.look; }
    void setLook(MapLook look);
    // Whether a worker is drawing the images look; drawingShown comes when its drawing is shown.
    bool drawingPending() const { return pendingDrawings_ > 0; }
    // 1 to 6; the point of the map area at anchor (the middle when none) stays where it is.
    int zoom() const { return view_.zoom; }
    void setZoom(int zoom, std::optional<QPoint> anchor = std::nullopt);
    // The View commands keep the selected cell where it is when it is in view, else the middle.
    bool canZoom() const override { return true; }
    void zoomIn() override { setZoom(zoomedIn(view_.zoom, view_.look), selectionAnchor()); }
    void zoomOut() override { setZoom(zoomedOut(view_.zoom, view_.look), selectionAnchor()); }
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
    // The edit mode, the selection or the clipboard changed: what the Edit commands can do.
    void editStateChanged();
    // The line the status bar shows for the panel (empty: nothing).
    void statusText(const QString& text);
    // The list of maps was filled anew or emptied: what pointed into the old maps is stale.
    void mapsReplaced();
    // A worker's drawing of the images look is on show.
    void drawingShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the tools ask of the panel.
    int shownMapIndex() const override { return hasMap() ? shownMap_ : -1; }
    const MapCellTable& drawnCells() const override { return cells_; }
    void drawPreview(const MapCellTable& cells, const std::vector<int>* changed) override;
    void showEditedMap() override;
    void showMarkedArea(const QRect& cells) override;
    void toolStateChanged() override;

    // What the map is drawn with.
    const TileSource& tiles() const { return host_.symbols(); }
    void buildToolBar(QBoxLayout* column);
    // Reads the code typed for the brush on plane; a bad one is said in the status bar and the
    // field shows the brush's code again.
    void takeTypedCode(int plane);
    void showBrush();
    // The legend row clicked gives the brush its code, on the row's plane.
    void takeLegendCode(const QTreeWidgetItem* row);
    void markEditedMaps();
    // The status bar: in the edit mode the tool, planes and brush, then the cell under the pointer.
    QString statusLine(std::optional<MapCellPos> cell) const;
    void showDrawing();
    // The images look at the zoom on show: its kept drawing, else one started on a worker.
    void showImagesDrawing();
    // The images look's drawing on show with the listed cells drawn again from cells_.
    void showImagesCells(const std::vector<int>& changed);
    // The images look's drawing at the zoom on show made again when the edits took it away.
    void showImagesDrawingIfGone();
    // The tiles of the images look at side, made at their first use for the episode on show.
    std::shared_ptr<const ImageTileSet> imageTiles(int side) const;
    // The pictures of the mapped codes of the episode on show, read at their first use.
    std::shared_ptr<const CodeImagePictures> imagePictures() const;
    // What the images look kept of the map on show / of the episode on show goes.
    void forgetImageDrawings();
    void forgetImageTiles();
    // Scrolls so that the map point under anchor stays there when cells go from oldSide to the
    // canvas's side.
    void keepAnchor(int oldSide, std::optional<QPoint> anchor);
    void fillLegend();
    // Lets the legend's column grow as far as its widest row needs.
    // The width the legend's column opens with.
    int legendOpeningWidth() const;
    void fitLegendColumn();
    void highlightLegendCode();
    // The plane and code of the legend row chosen; none without one.
    std::optional<std::pair<int, int>> legendCode() const;
    void chooseCodeImage();
    void offerImageActions();
    void filterLegend();
    // The tiles of the legend's rows in the look on show.
    void showLegendSwatches();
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
    QAction* setImageAction_;
    QAction* clearImageAction_;
    RgbImage mapSurface_{kMapPixels, kMapPixels};
    MapCellTable cells_{};
    int shownMap_ = -1;
    MapView view_;
    // The maps the archive holds on disk, for marking the ones added.
    int mapsOnDisk_ = 0;

    bool editing_ = false;
    MapTools tools_{host_, *this};
    QWidget* toolBar_ = nullptr;
    std::array<QAbstractButton*, kMapToolCount> toolButtons_{};
    QComboBox* planeChoice_ = nullptr;
    std::array<QLineEdit*, 2> brushEdits_{};
    std::array<QLabel*, 2> brushNames_{};
    // The images look, by zoom - 1: the tiles of each cell side of the episode on show, and the
    // drawings of the map on show; the pictures the tiles are scaled from, read once an episode.
    mutable std::shared_ptr<const CodeImagePictures> pictures_;
    mutable std::array<std::shared_ptr<const ImageTileSet>, kMaxImageZoom> imageTiles_;
    std::array<QImage, kMaxImageZoom> imageDrawings_;
    // A drawing started before the last change of map, planes or episode is not shown.
    uint64_t drawingGeneration_ = 1;
    int pendingDrawings_ = 0;
    // By zoom - 1: the generation a worker is drawing for (0: none), so that a zoom step back and
    // forth starts no second worker for the same drawing.
    std::array<uint64_t, kMaxImageZoom> drawingFor_{};
    std::vector<QThread*> workers_;
    // What the images look's tiles were last made from: the edits and the code images.
    mutable GameEdits tileEdits_;
    mutable CodeImages tileCodeImages_;
};

}  // namespace gf
