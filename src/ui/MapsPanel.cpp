// The Maps panel's controls, its map selection, the view of the map and the cell inspector.
#include "ui/MapsPanel.h"

#include <algorithm>

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QWheelEvent>

#include "edit/EditedGame.h"
#include "export/Export.h"
#include "mapview/CodeSearch.h"
#include "mapview/MapCellInfo.h"
#include "picture/RgbImageFile.h"
#include "mapview/MapLegend.h"
#include "ui/FocusRing.h"
#include "ui/QtImage.h"

namespace gf {

namespace {

enum LegendColumn { kPlaneColumn, kCodeColumn, kNameColumn, kCountColumn, kLegendColumns };
constexpr int kPlaneRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
constexpr int kLegendTileZoom = 2;  // 14 x 14 tiles in the legend
constexpr int kLegendTileSide = kSymbolSide * kLegendTileZoom;
// Each swatch has a frame, so that a white one ("Unknown") shows on the list's white.
constexpr int kSwatchFrame = 1;
constexpr QRgb kSwatchFrameColour = 0xff808080;
// The widths the columns open with: the list, the map at zoom 1 and the legend with the cell.
constexpr int kMapListWidth = 129;
constexpr int kLegendWidth = 256;
// The Code column opens as wide as its header with the sort mark, and widens for longer codes.
constexpr int kCodeColumnWidth = 66;
// The legend is the third column of the panel.
constexpr int kLegendColumnIndex = 2;
// The length of name the legend opens wide enough for: "Wooden pillar", "Player start" and the
// like, with room to spare for wide letters.
constexpr int kOpeningNameChars = 18;

// A legend tile in its frame: a symbol enlarged, or a code's image scaled to the same size, its
// left-out pixels black as a symbol's are.
QIcon swatch(const RgbImage& tile) {
    RgbImage shown = tile.width() == kSymbolSide ? scaled(tile, kLegendTileZoom) : scaledToSquare(tile, kLegendTileSide);
    for (Colour& pixel : shown.pixels())
        if (pixel == kLeftOutPixel) pixel = kBlack;
    QImage framed(kLegendTileSide + 2 * kSwatchFrame, kLegendTileSide + 2 * kSwatchFrame, QImage::Format_RGB32);
    framed.fill(kSwatchFrameColour);
    QPainter painter(&framed);
    painter.drawImage(kSwatchFrame, kSwatchFrame, toQImage(shown));
    painter.end();
    return untintedIcon(framed);
}

// "0x0C": the hexadecimal form the cell inspector also uses.
QString hexCode(int code) { return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(); }

// A legend row that sorts by the value of its column rather than by its text: codes and counts
// as numbers, names without regard to case; rows that tie keep plane-then-code order.
class LegendRow : public QTreeWidgetItem {
public:
    explicit LegendRow(const MapLegendRow& row) : plane_(row.plane), code_(row.code), count_(row.count) {}

    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& o = static_cast<const LegendRow&>(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : kPlaneColumn;
        if (column == kCodeColumn && code_ != o.code_) return code_ < o.code_;
        if (column == kCountColumn && count_ != o.count_) return count_ < o.count_;
        if (column == kNameColumn) {
            const int byName = text(kNameColumn).compare(o.text(kNameColumn), Qt::CaseInsensitive);
            if (byName != 0) return byName < 0;
        }
        return plane_ != o.plane_ ? plane_ < o.plane_ : code_ < o.code_;
    }

private:
    int plane_, code_, count_;
};

}  // namespace

MapsPanel::MapsPanel(PanelHost& host, QWidget* parent)
    : Panel(layout::kPanelCaptions[layout::kMapsPanel], host, parent),
      mapList_(this),
      mapArea_(new QScrollArea(this)),
      mapPicture_(new MapCanvas(mapArea_)),
      legendFilter_(new QLineEdit(this)),
      legend_(new QTreeWidget(this)),
      zoomLabel_(new QLabel(this)),
      zoomFitButton_(new QPushButton(QStringLiteral("Zoom to Fit"), this)),
      cellInfo_(new QLabel(this)),
      setImageAction_(new QAction(QStringLiteral("Set &Image..."), this)),
      clearImageAction_(new QAction(QStringLiteral("&Clear Image"), this)) {
    mapList_.widget()->setObjectName(QStringLiteral("mapList"));
    addColumn(mapList_.widget(), kMapListWidth, false);

    // No frame: at zoom 1 the map fills its area pixel for pixel, as it always did. The area
    // takes what a larger window gains, with the map in its middle.
    mapArea_->setObjectName(QStringLiteral("mapArea"));
    mapArea_->setFrameShape(QFrame::NoFrame);
    mapArea_->setWidgetResizable(false);
    mapArea_->setAlignment(Qt::AlignCenter);
    mapArea_->setWidget(mapPicture_);
    mapArea_->viewport()->installEventFilter(this);
    // Tab goes to the map itself, whose arrow keys move the selected cell; the area scrolls to it.
    mapArea_->setFocusPolicy(Qt::NoFocus);
    // The focus is shown by a ring the area lays over its edge: the map's own pixels and the
    // area's size stay as they are.
    new FocusRing(mapPicture_, mapArea_->viewport());
    addColumn(mapArea_, kMapPixels, true);
    mapPicture_->setObjectName(QStringLiteral("mapPicture"));

    legend_->setObjectName(QStringLiteral("mapLegend"));
    legend_->setColumnCount(kLegendColumns);
    legend_->setHeaderLabels({QStringLiteral("Plane"), QStringLiteral("Code"), QStringLiteral("Name"),
                              QStringLiteral("Cells")});
    legend_->setRootIsDecorated(false);
    legend_->setUniformRowHeights(true);
    legend_->setSelectionMode(QAbstractItemView::SingleSelection);
    legend_->setIconSize(QSize(kLegendTileSide + 2 * kSwatchFrame, kLegendTileSide + 2 * kSwatchFrame));
    legend_->header()->setStretchLastSection(false);
    legend_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    // Room for the header's sort mark beside "Plane" and "Cells".
    legend_->setColumnWidth(kPlaneColumn, 50);
    legend_->setColumnWidth(kCodeColumn, kCodeColumnWidth);
    legend_->setColumnWidth(kCountColumn, 48);
    legend_->setSortingEnabled(true);
    legend_->sortByColumn(kPlaneColumn, Qt::AscendingOrder);
    legendFilter_->setObjectName(QStringLiteral("legendFilter"));
    legendFilter_->setPlaceholderText(QStringLiteral("Filter by code or name"));
    legendFilter_->setClearButtonEnabled(true);
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    zoomFitButton_->setObjectName(QStringLiteral("zoomFitButton"));
    showZoom();
    cellInfo_->setObjectName(QStringLiteral("cellInfo"));
    cellInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cellInfo_->setTextFormat(Qt::PlainText);
    // Three lines whether a cell is selected or not, so the legend above keeps its height.
    cellInfo_->setMinimumHeight(3 * QFontMetrics(columns()->font()).lineSpacing() + 2);
    // The legend over the selected cell, which keeps the height of its three lines.
    // It shares what a larger window gains with the map, up to the width that shows every name
    // of the legend whole.
    QBoxLayout* side = addStackColumn(kLegendWidth, true);
    legendColumn_ = side->parentWidget();
    // A narrow window takes its room from the map, which scrolls, rather than from the names.
    legendColumn_->setMinimumWidth(kLegendWidth);
    legendOpening_ = legendOpeningWidth();
    setOpeningWidth(kLegendColumnIndex, legendOpening_);
    side->setSpacing(12);
    buildToolBar(side);
    // The filter sits close over the legend it filters; the zoom under them, by the map.
    auto* filtered = new QVBoxLayout;
    filtered->setSpacing(4);
    filtered->addWidget(legendFilter_);
    filtered->addWidget(legend_, 1);
    side->addLayout(filtered, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel_, 1);
    zoomRow->addWidget(zoomFitButton_);
    side->addLayout(zoomRow);
    side->addWidget(cellInfo_);
    showSelection();

    onSelect(mapList_, [this] { selectMap(); });
    connect(legend_, &QTreeWidget::itemSelectionChanged, this, [this] {
        highlightLegendCode();
        offerImageActions();
    });
    // A right click on a row chooses it and offers its menu.
    legend_->setContextMenuPolicy(Qt::ActionsContextMenu);
    legend_->addAction(setImageAction_);
    legend_->addAction(clearImageAction_);
    offerImageActions();
    connect(setImageAction_, &QAction::triggered, this, [this] { host_.runCommand([this] { chooseCodeImage(); }); });
    connect(clearImageAction_, &QAction::triggered, this, [this] {
        host_.runCommand([this] {
            if (const auto code = legendCode()) host_.setCodeImage(code->first, code->second, std::nullopt);
        });
    });
    connect(legend_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        if (editing_) takeLegendCode(row);
    });
    connect(legendFilter_, &QLineEdit::textChanged, this, [this] { filterLegend(); });
    connect(zoomFitButton_, &QPushButton::clicked, this, [this] { zoomToFit(); });
    connect(mapPicture_, &MapCanvas::cellHovered, this, [this](std::optional<MapCellPos> cell) { hoverCell(cell); });
    connect(mapPicture_, &MapCanvas::cellChosen, this, [this](MapCellPos cell) { selectCell(cell); });
}

void MapsPanel::buildToolBar(QBoxLayout* column) {
    toolBar_ = new QWidget(this);
    toolBar_->setObjectName(QStringLiteral("mapToolBar"));
    auto* grid = new QGridLayout(toolBar_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    auto* group = new QButtonGroup(toolBar_);
    for (const MapToolKind kind : kMapTools) {
        auto* button = new QToolButton(toolBar_);
        const QString name = QString::fromUtf8(mapToolName(kind));
        button->setObjectName(QStringLiteral("mapTool") + name);
        button->setText(name);
        button->setCheckable(true);
        const QKeySequence key(QString(QLatin1Char(mapToolKey(kind))));
        button->setToolTip(QStringLiteral("%1 (%2 on the map)").arg(name, key.toString(QKeySequence::NativeText)));
        // The key picks the tool while the map has the keys, never while one types a code or a filter.
        auto* shortcut = new QShortcut(key, mapPicture_);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, kind] {
            if (editing_) tools_.setKind(kind);
        });
        // The buttons share the column's width rather than widening it.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        group->addButton(button);
        buttons->addWidget(button, 1);
        connect(button, &QToolButton::clicked, this, [this, kind] { tools_.setKind(kind); });
        toolButtons_[static_cast<size_t>(kind)] = button;
    }
    grid->addLayout(buttons, 0, 0, 1, 3);
    planeChoice_ = new QComboBox(toolBar_);
    planeChoice_->setObjectName(QStringLiteral("editPlanes"));
    planeChoice_->addItems({QStringLiteral("Plane 0"), QStringLiteral("Plane 1"), QStringLiteral("Both planes")});
    auto* paintsOn = new QLabel(QStringLiteral("Paints on"), toolBar_);
    paintsOn->setBuddy(planeChoice_);
    grid->addWidget(paintsOn, 1, 0);
    grid->addWidget(planeChoice_, 1, 1, 1, 2);
    connect(planeChoice_, QOverload<int>::of(&QComboBox::activated), this, [this](int choice) {
        tools_.setPlanes(choice == 0 ? EditPlanes::Zero : choice == 1 ? EditPlanes::One : EditPlanes::Both);
    });
    for (int plane = 0; plane < 2; ++plane) {
        auto* edit = new QLineEdit(toolBar_);
        edit->setObjectName(QStringLiteral("brushCode%1").arg(plane));
        edit->setToolTip(QStringLiteral("The code the tools paint on plane %1: a number, 0x.. or a name").arg(plane));
        edit->setMaximumWidth(QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("0x000000")) + 12);
        auto* label = new QLabel(QStringLiteral("Code %1").arg(plane), toolBar_);
        label->setBuddy(edit);
        auto* name = new QLabel(toolBar_);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(label, 2 + plane, 0);
        grid->addWidget(edit, 2 + plane, 1);
        grid->addWidget(name, 2 + plane, 2);
        brushEdits_[static_cast<size_t>(plane)] = edit;
        brushNames_[static_cast<size_t>(plane)] = name;
        connect(edit, &QLineEdit::editingFinished, this, [this, plane] { takeTypedCode(plane); });
    }
    grid->setColumnStretch(2, 1);
    column->addWidget(toolBar_);
    toolBar_->hide();
    showBrush();
}

void MapsPanel::setEditing(bool on) {
    if (on == editing_) return;
    editing_ = on;
    toolBar_->setVisible(on);
    mapPicture_->setTool(on ? &tools_ : nullptr);
    mapPicture_->setMarkedArea(on ? tools_.selection() : QRect());
    toolStateChanged();
}

void MapsPanel::showBrush() {
    toolButtons_[static_cast<size_t>(tools_.kind())]->setChecked(true);
    const EditPlanes planes = tools_.planes();
    planeChoice_->setCurrentIndex(planes == EditPlanes::Zero ? 0 : planes == EditPlanes::One ? 1 : 2);
    for (int plane = 0; plane < 2; ++plane) {
        const int code = tools_.brushCode(plane);
        const bool painted = planes == EditPlanes::Both || (plane == 0) == (planes == EditPlanes::Zero);
        QLineEdit* edit = brushEdits_[static_cast<size_t>(plane)];
        edit->setEnabled(painted);
        // What the user is typing stays until it is taken.
        if (!(edit->hasFocus() && edit->isModified())) edit->setText(QString::number(code));
        brushNames_[static_cast<size_t>(plane)]->setEnabled(painted);
        brushNames_[static_cast<size_t>(plane)]->setText(QString::fromStdString(symbolName(host_.symbols(), plane, code)));
    }
}

void MapsPanel::takeTypedCode(int plane) {
    QLineEdit* edit = brushEdits_[static_cast<size_t>(plane)];
    if (edit->text().trimmed() == QString::number(tools_.brushCode(plane))) return;
    try {
        const int code = singleCode(host_.symbols(), plane, edit->text().toStdString());
        edit->setModified(false);
        tools_.setBrushCode(plane, code);
    } catch (const RuntimeError& error) {
        edit->setModified(false);
        showBrush();
        host_.showStatus(error.description());
    }
}

void MapsPanel::takeLegendCode(const QTreeWidgetItem* row) {
    const int plane = row->data(kPlaneColumn, kPlaneRole).toInt();
    const int code = row->data(kPlaneColumn, kCodeRole).toInt();
    // A row of the other plane than the one painted makes it the one painted.
    if (tools_.planes() != EditPlanes::Both) tools_.setPlanes(plane == 0 ? EditPlanes::Zero : EditPlanes::One);
    tools_.setBrushCode(plane, code);
}

void MapsPanel::toolStateChanged() {
    showBrush();
    emit statusText(statusLine(mapPicture_->hoveredCell()));
    emit editStateChanged();
}

void MapsPanel::showMarkedArea(const QRect& cells) {
    mapPicture_->setMarkedArea(editing_ ? cells : QRect());
    emit editStateChanged();
}

void MapsPanel::drawPreview(const MapCellTable& cells, const std::vector<int>* changed) {
    std::vector<int> differing;
    if (changed == nullptr) {
        for (int i = 0; i < kMapCellCount; ++i)
            if (cells[static_cast<size_t>(i)] != cells_[static_cast<size_t>(i)]) differing.push_back(i);
        changed = &differing;
    }
    cells_ = cells;
    if (changed->empty() || !hasMap()) return;
    // Past a quarter of the map one pass over it all costs less than cell by cell.
    const bool whole = changed->size() > static_cast<size_t>(kMapCellCount / 4);
    if (whole)
        renderMapInto(mapSurface_, cells_, tiles(), view_.planes);
    else
        renderMapCellsInto(mapSurface_, cells_, tiles(), view_.planes, *changed);
    if (view_.look == MapLook::Images)
        showImagesCells(*changed);
    else if (whole)
        mapPicture_->setImage(mapSurface_);
    else
        mapPicture_->redrawCells(mapSurface_, *changed);
}

void MapsPanel::showEditedMap() {
    if (!hasMap() || shownMap_ < 0) return;
    drawPreview(readEpisodeMap(host_.game().folder, host_.episode(), shownMap_), nullptr);
    // The legend's counts, with the row chosen and the place scrolled to kept.
    const QList<QTreeWidgetItem*> chosen = legend_->selectedItems();
    const bool hadRow = !chosen.isEmpty();
    const int rowPlane = hadRow ? chosen.front()->data(kPlaneColumn, kPlaneRole).toInt() : -1;
    const int rowCode = hadRow ? chosen.front()->data(kPlaneColumn, kCodeRole).toInt() : -1;
    const int scrolled = legend_->verticalScrollBar()->value();
    {
        const QSignalBlocker quiet(legend_);
        fillLegend();
        for (int i = 0; hadRow && i < legend_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = legend_->topLevelItem(i);
            if (item->data(kPlaneColumn, kPlaneRole).toInt() == rowPlane &&
                item->data(kPlaneColumn, kCodeRole).toInt() == rowCode && !item->isHidden()) {
                legend_->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    }
    legend_->verticalScrollBar()->setValue(scrolled);
    highlightLegendCode();
    offerImageActions();
    showSelection();
    emit statusText(statusLine(mapPicture_->hoveredCell()));
}

void MapsPanel::showEdits() {
    if (mapList_.count() == 0) return;  // no episode on show
    // An undo in the middle of a drag: the drag started on cells that are no longer there.
    if (tools_.dragging()) tools_.cancel();
    // The images look's tiles are made again when what they come from changed: the episode's
    // images or the images the symbol file gives codes.
    const Session& session = host_.session();
    if (!session.edits().sameEditsOf(tileEdits_, imageArchiveName(host_.episode().number)) ||
        session.codeImages().byPlane != tileCodeImages_.byPlane)
        forgetImageTiles();
    const ListItems maps = mapItems(host_.episode().maps);
    if (maps != mapList_.items()) {
        // Maps were added or removed: the list anew, the map on show kept when it is still there.
        const int keep = std::min(shownMap_, static_cast<int>(maps.size()) - 1);
        if (keep != shownMap_) tools_.forgetMap();
        mapList_.setItems(maps);
        emit mapsReplaced();
        markEditedMaps();
        if (keep >= 0) mapList_.select(keep);
        return;
    }
    markEditedMaps();
    showEditedMap();
    if (view_.look == MapLook::Images && hasMap()) showImagesDrawingIfGone();
}

bool MapsPanel::mapEdited(int mapIndex) const {
    const GameEdits& edits = host_.session().edits();
    const int32_t episode = host_.episode().number;
    if (edits.maps.count({episode, mapIndex}) != 0) return true;
    return edits.mapCounts.count(episode) != 0 && mapIndex >= mapsOnDisk_;
}

void MapsPanel::markEditedMaps() {
    // The items keep their texts; an edited map shows in bold italics, its tip saying why.
    QListWidget* list = mapList_.widget();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const bool edited = mapEdited(i);
        QFont font = list->font();
        font.setBold(edited);
        font.setItalic(edited);
        item->setFont(font);
        item->setToolTip(edited ? item->text() + QStringLiteral(", edited") : QString());
    }
}

void MapsPanel::addMap(bool copyOfShown) {
    const Session& session = host_.session();
    const int32_t episode = host_.episode().number;
    const EditedGame game{session.game().folder, session.edits()};
    const EditOutcome added =
        gf::addMap(game, episode, copyOfShown && shownMap_ >= 0 ? std::optional<int32_t>(shownMap_) : std::nullopt);
    host_.applyEdit(added.text, added.edits);
    const int last = mapList_.count() - 1;
    if (last >= 0 && last != shownMap_) mapList_.select(last);
}

void MapsPanel::removeLastMap() {
    const Session& session = host_.session();
    const EditOutcome removed = gf::removeLastMap(EditedGame{session.game().folder, session.edits()}, host_.episode().number);
    host_.applyEdit(removed.text, removed.edits);
}

void MapsPanel::listMaps(const ListItems& maps) {
    tools_.forgetMap();
    try {
        mapsOnDisk_ = editedMapCount(EditedGame{host_.game().folder, GameEdits{}}, host_.episode().number);
    } catch (const RuntimeError&) {
        mapsOnDisk_ = 0;
    }
    // Another episode or session: its codes have other images.
    forgetImageTiles();
    mapList_.setItems(maps);
    markEditedMaps();
    emit mapsReplaced();
    if (!maps.empty()) mapList_.select(0);
}

void MapsPanel::showMapCell(int mapIndex, MapCellPos cell) {
    if (mapIndex != shownMap_ || mapList_.selectedIndex() != mapIndex) mapList_.select(mapIndex);
    if (shownMap_ != mapIndex) return;
    selectCell(cell);
    // A cell found elsewhere is brought to the middle of the area, where the eye finds it.
    const QRect r = mapPicture_->cellArea(cell);
    const QSize room = mapArea_->viewport()->size();
    mapArea_->ensureVisible(r.center().x(), r.center().y(), room.width() / 2, room.height() / 2);
}

void MapsPanel::selectMap() {
    const int mapIndex = mapList_.selectedIndex();
    if (mapIndex != shownMap_) tools_.forgetMap();
    cells_ = drawMap(host_.game().folder, host_.episode(), mapIndex, host_.symbols(), mapSurface_);
    shownMap_ = mapIndex;
    if (!view_.planes.plane0 || !view_.planes.plane1)
        renderMapInto(mapSurface_, cells_, host_.symbols(), view_.planes);
    mapPicture_->setImage(mapSurface_);
    forgetImageDrawings();
    if (view_.look == MapLook::Images) showImagesDrawing();
    fillLegend();
    showSelection();
    hoverCell(mapPicture_->hoveredCell());  // the status bar describes the new map's cell
    emit mapShown(mapIndex);
}

void MapsPanel::clear() {
    tools_.forgetMap();
    forgetImageTiles();
    mapPicture_->clearImage();
    mapList_.clear();
    legend_->clear();
    cells_ = {};
    shownMap_ = -1;
    showSelection();
    emit statusText({});
    emit mapsReplaced();
}

void MapsPanel::showDrawing() {
    if (!hasMap()) return;
    renderMapInto(mapSurface_, cells_, host_.symbols(), view_.planes);
    mapPicture_->setImage(mapSurface_);
    forgetImageDrawings();
    if (view_.look == MapLook::Images) showImagesDrawing();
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
    zoom = std::clamp(zoom, kMinMapZoom, maxMapZoom(view_.look));
    if (zoom == view_.zoom) return;
    const int oldSide = mapPicture_->cellSide();
    view_.zoom = zoom;
    mapPicture_->setZoom(zoom);
    keepAnchor(oldSide, anchor);
    showZoom();
    if (view_.look == MapLook::Images && hasMap()) showImagesDrawing();
}

void MapsPanel::keepAnchor(int oldSide, std::optional<QPoint> anchor) {
    QScrollBar* across = mapArea_->horizontalScrollBar();
    QScrollBar* down = mapArea_->verticalScrollBar();
    const QPoint at = anchor.value_or(mapArea_->viewport()->rect().center());
    // The map point under the anchor, in cells, is under it again after the step.
    const double mapX = (across->value() + at.x()) / static_cast<double>(oldSide);
    const double mapY = (down->value() + at.y()) / static_cast<double>(oldSide);
    const int side = mapPicture_->cellSide();
    across->setValue(static_cast<int>(mapX * side) - at.x());
    down->setValue(static_cast<int>(mapY * side) - at.y());
}

int MapsPanel::fittingZoom() const {
    // The room of the area without scroll bars, which a fitting map does not need.
    const QSize room = mapArea_->maximumViewportSize();
    const int fits = std::min(room.width(), room.height()) / kMapSide;  // the largest cell side
    int zoom = kMinMapZoom;
    while (zoom < maxMapZoom(view_.look) && lookCellSide(view_.look, zoom + 1) <= fits) ++zoom;
    return zoom;
}

void MapsPanel::zoomToFit() { setZoom(fittingZoom(), selectionAnchor()); }

void MapsPanel::showZoom() {
    if (view_.look == MapLook::Images)
        zoomLabel_->setText(QStringLiteral("Zoom %1\u00D7 \u00B7 cells of %2 pixels").arg(view_.zoom).arg(mapPicture_->cellSide()));
    else
        zoomLabel_->setText(QStringLiteral("Zoom %1\u00D7").arg(view_.zoom));
}

std::optional<QPoint> MapsPanel::selectionAnchor() const {
    if (!selectedCell()) return std::nullopt;
    const PixelRect cell = mapCellRect(*selectedCell(), 1, mapPicture_->cellSide());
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
        auto* item = new LegendRow(row);
        item->setText(kPlaneColumn, QString::number(row.plane));
        item->setText(kCodeColumn, QStringLiteral("%1 (%2)").arg(row.code).arg(hexCode(row.code)));
        item->setText(kNameColumn, QString::fromStdString(row.name));
        item->setToolTip(kNameColumn, QString::fromStdString(row.name));
        item->setText(kCountColumn, QString::number(row.count));
        item->setTextAlignment(kCountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(kPlaneColumn, kPlaneRole, row.plane);
        item->setData(kPlaneColumn, kCodeRole, row.code);
        rows.append(item);
    }
    legend_->addTopLevelItems(rows);
    showLegendSwatches();
    filterLegend();
    mapPicture_->setHighlightedCells({});
    fitLegendColumn();
}

int MapsPanel::legendOpeningWidth() const {
    legend_->ensurePolished();
    // Opened, the legend shows a name of kOpeningNameChars average characters whole beside its
    // swatch and the other columns, so that the usual short names are not cut; only a narrower
    // window takes it down to its least width.
    const QFontMetrics metrics(legend_->font());
    const int margin = legend_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend_) + 1;
    int width = 2 * legend_->frameWidth() + legend_->verticalScrollBar()->sizeHint().width() +
                legend_->iconSize().width() + 4 * margin + 2 + kOpeningNameChars * metrics.averageCharWidth();
    for (int column : {kPlaneColumn, kCodeColumn, kCountColumn}) width += legend_->columnWidth(column);
    return std::max(kLegendWidth, width);
}

void MapsPanel::fitLegendColumn() {
    // The widest name with its swatch, the text's margins on either side and the swatch's own;
    // the widest code ("255 (0xFF)") with its margins, never narrower than its header.
    const QFontMetrics metrics(legend_->font());
    int name = 0;
    int code = 0;
    for (int row = 0; row < legend_->topLevelItemCount(); ++row) {
        name = std::max(name, metrics.horizontalAdvance(legend_->topLevelItem(row)->text(kNameColumn)));
        code = std::max(code, metrics.horizontalAdvance(legend_->topLevelItem(row)->text(kCodeColumn)));
    }
    const int margin = legend_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend_) + 1;
    name += legend_->iconSize().width() + 4 * margin + 2;
    legend_->setColumnWidth(kCodeColumn, std::max(kCodeColumnWidth, code + 2 * margin + 4));
    // Every column whole, beside a vertical scroll bar, inside the frame.
    int needed = 2 * legend_->frameWidth() + legend_->verticalScrollBar()->sizeHint().width() + name;
    for (int column : {kPlaneColumn, kCodeColumn, kCountColumn}) needed += legend_->columnWidth(column);
    // Never narrower than it opens: a legend of short names leaves the map its own width.
    legendColumn_->setMaximumWidth(std::max(legendOpening_, needed));
}

void MapsPanel::showLegendSwatches() {
    // The images look shows each code's picture where it has one.
    const CodeImagePictures* pictures = view_.look == MapLook::Images ? imagePictures().get() : nullptr;
    for (int i = 0; i < legend_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = legend_->topLevelItem(i);
        const int plane = item->data(kPlaneColumn, kPlaneRole).toInt();
        const int code = item->data(kPlaneColumn, kCodeRole).toInt();
        const RgbImage* tile = &host_.symbols().symbol(plane, code).tile;
        if (pictures != nullptr) {
            const RgbImage& picture = pictures->byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            if (!picture.isNull()) tile = &picture;
        }
        item->setIcon(kNameColumn, tile->isNull() ? QIcon() : swatch(*tile));
    }
}

void MapsPanel::filterLegend() {
    const QString wanted = legendFilter_->text().trimmed();
    for (int i = 0; i < legend_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = legend_->topLevelItem(i);
        const bool shown = wanted.isEmpty() || item->text(kCodeColumn).contains(wanted, Qt::CaseInsensitive) ||
                           item->text(kNameColumn).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        // A row filtered out no longer marks its cells.
        if (!shown && item->isSelected()) item->setSelected(false);
    }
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

QString MapsPanel::statusLine(std::optional<MapCellPos> cell) const {
    QString text;
    if (cell && hasMap())
        text = cellText(*cell);
    else if (selectedCell() && hasMap() && !editing_)
        text = cellText(*selectedCell());
    if (!editing_) return text;
    const QString tool = tools_.statusText(host_.symbols());
    return text.isEmpty() ? tool : tool + QStringLiteral("   |   ") + text;
}

void MapsPanel::hoverCell(std::optional<MapCellPos> cell) { emit statusText(statusLine(cell)); }

void MapsPanel::selectCell(std::optional<MapCellPos> cell) {
    mapPicture_->setSelectedCell(cell);
    if (cell) {
        const QRect r = mapPicture_->cellArea(*cell);
        mapArea_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    }
    showSelection();
    if (cell && hasMap()) emit statusText(statusLine(cell));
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
    if (view_.look == MapLook::Symbols) return rgbImageFile(renderMapView(cells_, host_.symbols(), view_), fileName);
    // The images look shown: its cells have their size already.
    MapView drawn = view_;
    drawn.zoom = 1;
    const std::shared_ptr<const ImageTileSet> tiles = imageTiles(mapPicture_->cellSide());
    return rgbImageFile(renderMapView(cells_, *tiles, drawn), fileName);
}

std::string MapsPanel::mapImageFileName() const {
    return "Map " + std::to_string(host_.episode().number) + "-" + zeroPad(shownMap_, 2) + "." +
           layout::kMapImageDefaultExt;
}

}  // namespace gf
