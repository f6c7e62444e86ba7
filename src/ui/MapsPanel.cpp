// The Maps panel's controls, its map selection, the view of the map and the cell inspector.
#include "ui/MapsPanel.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include "export/Export.h"
#include "mapview/MapCellInfo.h"
#include "mapview/MapImageFile.h"
#include "mapview/MapLegend.h"
#include "ui/PictureBox.h"

namespace gf {

namespace {

enum LegendColumn { kPlaneColumn, kCodeColumn, kNameColumn, kCountColumn, kLegendColumns };
constexpr int kPlaneRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
constexpr int kLegendTileZoom = 2;  // 14 x 14 tiles in the legend

// "0x0C": the hexadecimal form the cell inspector also uses.
QString hexCode(int code) { return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

MapsPanel::MapsPanel(PanelHost& host, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kMapsPanel], host, parent),
      mapList_(this),
      mapArea_(new QScrollArea(this)),
      mapPicture_(new MapCanvas(mapArea_)),
      legend_(new QTreeWidget(this)),
      cellInfo_(new QLabel(this)) {
    mapList_.widget()->setObjectName(QStringLiteral("mapList"));
    place(mapList_.widget(), layout::kMapList);

    // No frame: at zoom 1 the map fills its area pixel for pixel, as it always did.
    mapArea_->setObjectName(QStringLiteral("mapArea"));
    mapArea_->setFrameShape(QFrame::NoFrame);
    mapArea_->setWidgetResizable(false);
    mapArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mapArea_->setWidget(mapPicture_);
    mapArea_->viewport()->installEventFilter(this);
    place(mapArea_, layout::kMapPicture);
    mapPicture_->setObjectName(QStringLiteral("mapPicture"));

    legend_->setObjectName(QStringLiteral("mapLegend"));
    legend_->setColumnCount(kLegendColumns);
    legend_->setHeaderLabels({QStringLiteral("Plane"), QStringLiteral("Code"), QStringLiteral("Name"),
                              QStringLiteral("Cells")});
    legend_->setRootIsDecorated(false);
    legend_->setUniformRowHeights(true);
    legend_->setSelectionMode(QAbstractItemView::SingleSelection);
    legend_->setIconSize(QSize(kSymbolSide * kLegendTileZoom, kSymbolSide * kLegendTileZoom));
    legend_->header()->setStretchLastSection(false);
    legend_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    legend_->setColumnWidth(kPlaneColumn, 38);
    legend_->setColumnWidth(kCodeColumn, 70);
    legend_->setColumnWidth(kCountColumn, 42);
    place(legend_, layout::kMapLegend);

    cellInfo_->setObjectName(QStringLiteral("cellInfo"));
    cellInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cellInfo_->setTextFormat(Qt::PlainText);
    place(cellInfo_, layout::kCellInfo);
    showSelection();

    onSelect(mapList_, [this] { selectMap(); });
    connect(legend_, &QTreeWidget::itemSelectionChanged, this, [this] { highlightLegendCode(); });
    connect(mapPicture_, &MapCanvas::cellHovered, this, [this](std::optional<MapCellPos> cell) { hoverCell(cell); });
    connect(mapPicture_, &MapCanvas::cellChosen, this, [this](MapCellPos cell) { selectCell(cell); });
}

void MapsPanel::listMaps(const ListItems& maps) {
    mapList_.setItems(maps);
    if (!maps.empty()) mapList_.select(0);
}

void MapsPanel::selectMap() {
    const int mapIndex = mapList_.selectedIndex();
    cells_ = drawMap(host_.game().folder, host_.episode(), mapIndex, host_.symbols(), mapSurface_);
    shownMap_ = mapIndex;
    if (!view_.planes.plane0 || !view_.planes.plane1)
        renderMapInto(mapSurface_, cells_, host_.symbols(), view_.planes);
    mapPicture_->setImage(mapSurface_);
    fillLegend();
    showSelection();
    hoverCell(mapPicture_->hoveredCell());  // the status bar describes the new map's cell
    emit mapShown(mapIndex);
}

void MapsPanel::clear() {
    mapPicture_->clearImage();
    mapList_.clear();
    legend_->clear();
    cells_ = {};
    shownMap_ = -1;
    showSelection();
    emit statusText({});
}

void MapsPanel::showDrawing() {
    if (!hasMap()) return;
    renderMapInto(mapSurface_, cells_, host_.symbols(), view_.planes);
    mapPicture_->setImage(mapSurface_);
}

void MapsPanel::setPlanes(MapPlanes planes) {
    if (planes.plane0 == view_.planes.plane0 && planes.plane1 == view_.planes.plane1) return;
    view_.planes = planes;
    showDrawing();
}

void MapsPanel::setGrid(bool on) {
    view_.grid = on;
    mapPicture_->setGrid(on);
}

void MapsPanel::setZoom(int zoom, std::optional<QPoint> anchor) {
    zoom = std::clamp(zoom, kMinMapZoom, kMaxMapZoom);
    if (zoom == view_.zoom) return;
    QScrollBar* across = mapArea_->horizontalScrollBar();
    QScrollBar* down = mapArea_->verticalScrollBar();
    const QPoint at = anchor.value_or(mapArea_->viewport()->rect().center());
    // The map point under the anchor, in 1x pixels, is under it again after the step.
    const double mapX = (across->value() + at.x()) / static_cast<double>(view_.zoom);
    const double mapY = (down->value() + at.y()) / static_cast<double>(view_.zoom);
    view_.zoom = zoom;
    mapPicture_->setZoom(zoom);
    across->setValue(static_cast<int>(mapX * zoom) - at.x());
    down->setValue(static_cast<int>(mapY * zoom) - at.y());
}

std::optional<QPoint> MapsPanel::selectionAnchor() const {
    if (!selectedCell()) return std::nullopt;
    const PixelRect cell = mapCellRect(*selectedCell(), view_.zoom);
    const QPoint middle = mapPicture_->mapTo(mapArea_->viewport(), QPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    if (!mapArea_->viewport()->rect().contains(middle)) return std::nullopt;
    return middle;
}

bool MapsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mapArea_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0) setZoom(view_.zoom + steps, wheel->position().toPoint());
            return true;  // Ctrl with the wheel zooms and never scrolls
        }
    }
    return Panel::eventFilter(watched, event);
}

void MapsPanel::fillLegend() {
    legend_->clear();
    const SymbolSet& symbols = host_.symbols();
    QList<QTreeWidgetItem*> rows;
    for (const MapLegendRow& row : buildMapLegend(cells_, symbols)) {
        auto* item = new QTreeWidgetItem;
        item->setText(kPlaneColumn, QString::number(row.plane));
        item->setText(kCodeColumn, QStringLiteral("%1 (%2)").arg(row.code).arg(hexCode(row.code)));
        item->setText(kNameColumn, QString::fromStdString(row.name));
        item->setToolTip(kNameColumn, QString::fromStdString(row.name));
        item->setText(kCountColumn, QString::number(row.count));
        item->setTextAlignment(kCountColumn, Qt::AlignRight | Qt::AlignVCenter);
        const RgbImage& tile = symbols.symbol(row.plane, row.code).tile;
        if (!tile.isNull()) item->setIcon(kNameColumn, QIcon(QPixmap::fromImage(toQImage(scaled(tile, kLegendTileZoom)))));
        item->setData(kPlaneColumn, kPlaneRole, row.plane);
        item->setData(kPlaneColumn, kCodeRole, row.code);
        rows.append(item);
    }
    legend_->addTopLevelItems(rows);
    mapPicture_->setHighlightedCells({});
}

void MapsPanel::highlightLegendCode() {
    const QList<QTreeWidgetItem*> chosen = legend_->selectedItems();
    if (chosen.isEmpty() || !hasMap()) {
        mapPicture_->setHighlightedCells({});
        return;
    }
    const QTreeWidgetItem* item = chosen.front();
    mapPicture_->setHighlightedCells(cellsHolding(cells_, item->data(kPlaneColumn, kPlaneRole).toInt(),
                                                  item->data(kPlaneColumn, kCodeRole).toInt()));
}

QString MapsPanel::cellText(MapCellPos cell) const {
    return QString::fromStdString(mapCellText(mapCellInfo(cells_, host_.symbols(), cell.x, cell.y)));
}

void MapsPanel::hoverCell(std::optional<MapCellPos> cell) {
    if (cell)
        emit statusText(cellText(*cell));
    else
        emit statusText(selectedCell() && hasMap() ? cellText(*selectedCell()) : QString());
}

void MapsPanel::selectCell(std::optional<MapCellPos> cell) {
    mapPicture_->setSelectedCell(cell);
    if (cell) {
        const QRect r = mapPicture_->cellArea(*cell);
        mapArea_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    }
    showSelection();
    if (cell && hasMap()) emit statusText(cellText(*cell));
}

void MapsPanel::showSelection() {
    const std::optional<MapCellPos> cell = selectedCell();
    if (!cell || !hasMap()) {
        cellInfo_->setText(QStringLiteral("No cell selected"));
        return;
    }
    const MapCellInfo info = mapCellInfo(cells_, host_.symbols(), cell->x, cell->y);
    QString text = QStringLiteral("Selected: x %1, y %2").arg(info.x).arg(info.y);
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        const int code = info.codes[static_cast<size_t>(plane)];
        text += QStringLiteral("\nPlane %1: %2 (%3) %4")
                    .arg(plane)
                    .arg(code)
                    .arg(hexCode(code))
                    .arg(QString::fromStdString(info.names[static_cast<size_t>(plane)]));
    }
    cellInfo_->setText(text);
}

Bytes MapsPanel::mapImageFile(const std::string& fileName) const {
    return encodeMapImage(renderMapView(cells_, host_.symbols(), view_), fileName);
}

std::string MapsPanel::mapImageFileName() const {
    return "Map " + std::to_string(host_.episode().number) + "-" + zeroPad(shownMap_, 2) + "." +
           layout::kMapImageDefaultExt;
}

}  // namespace gf
