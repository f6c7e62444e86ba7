// The main window's map commands (planes, grid, zoom, Save Map Image) and its size: default,
// grown by the user, and remembered in the settings file once the user has changed it.
#include "ui/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QResizeEvent>

#include "export/Export.h"

namespace gf {

namespace {

QAction* addMenuCommand(QMenu* menu, const layout::Command& command) {
    QAction* action = menu->addAction(QString::fromUtf8(command.caption));
    action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    return action;
}

}  // namespace

void MainWindow::buildMapCommands() {
    viewMenu_->addSeparator();
    auto* planes = new QActionGroup(this);
    for (int i = 0; i < layout::kPlaneChoiceCount; ++i) {
        planeActions_[i] = addMenuCommand(viewMenu_, layout::kPlaneCommands[i]);
        planeActions_[i]->setCheckable(true);
        planeActions_[i]->setChecked(i == layout::kBothPlanes);
        planes->addAction(planeActions_[i]);
        onViewTriggered(planeActions_[i], [this, i] { choosePlanes(i); });
    }
    gridAction_ = addMenuCommand(viewMenu_, layout::kGridCommand);
    gridAction_->setCheckable(true);
    onViewTriggered(gridAction_, [this] { mapsPanel_->setGrid(gridAction_->isChecked()); });

    viewMenu_->addSeparator();
    zoomInAction_ = addMenuCommand(viewMenu_, layout::kZoomInCommand);
    zoomInAction_->setShortcuts({QKeySequence(QString::fromUtf8(layout::kZoomInCommand.shortcut)),
                                 QKeySequence(QString::fromUtf8(layout::kZoomInOtherShortcut))});
    zoomOutAction_ = addMenuCommand(viewMenu_, layout::kZoomOutCommand);
    actualSizeAction_ = addMenuCommand(viewMenu_, layout::kActualSizeCommand);
    onViewTriggered(zoomInAction_, [this] { panels_[currentPanel_]->zoomIn(); });
    onViewTriggered(zoomOutAction_, [this] { panels_[currentPanel_]->zoomOut(); });
    onViewTriggered(actualSizeAction_, [this] { panels_[currentPanel_]->resetZoom(); });

    onTriggered(saveMapImageAction_, [this] { saveMapImage(); });
    updatePanelCommands();
}

void MainWindow::updatePanelCommands() {
    const bool enabled = viewMenu_->menuAction()->isEnabled();
    const bool maps = currentPanel_ == layout::kMapsPanel;
    saveMapImageAction_->setEnabled(enabled && maps);
    for (QAction* action : planeActions_) action->setEnabled(maps);
    gridAction_->setEnabled(maps);
    const bool zooms = panels_[currentPanel_]->canZoom();
    for (QAction* action : {zoomInAction_, zoomOutAction_, actualSizeAction_}) action->setEnabled(zooms);
}

void MainWindow::choosePlanes(int choice) {
    for (int i = 0; i < layout::kPlaneChoiceCount; ++i) planeActions_[i]->setChecked(i == choice);
    MapPlanes planes;
    planes.plane0 = choice != 1;
    planes.plane1 = choice != 0;
    mapsPanel_->setPlanes(planes);
}

void MainWindow::saveMapImage() {
    if (!mapsPanel_->hasMap()) return;
    std::string filter;
    const std::string fileName =
        services_->askSaveFileName(this, layout::kMapImageFilter, layout::kMapImageTitle, app_.folder,
                                   layout::kMapImageDefaultExt, mapsPanel_->mapImageFileName(), filter);
    if (fileName.empty()) return;
    BusyPointer busy(*services_);
    saveBytes(fileName, mapsPanel_->mapImageFile(fileName), true);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        const QRect designed = layout::kPanel.pixels();
        const QSize client = centralWidget()->size();
        const QSize defaultClient(layout::kDefaultClientWidth / layout::kTwipsPerPixel,
                                  layout::kClientHeight / layout::kTwipsPerPixel);
        // The margins around the panels stay as designed; the panels take the rest.
        const QRect area(designed.topLeft(), designed.size() + (client - defaultClient).expandedTo(QSize(0, 0)));
        for (Panel* panel : panels_) {
            if (panel == nullptr) continue;  // a resize before the panels exist
            panel->setGeometry(area);
            panel->arrangeControls();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!placingWindow_ && defaultSize_.isValid() && event->size() != defaultSize_) sizeChangedByUser_ = true;
}

void MainWindow::restoreGeometry() {
    const IniDocument& ini = *settings_;
    const int width = ini.readLong(layout::kWindowSection, layout::kWindowWidthKey);
    const int height = ini.readLong(layout::kWindowSection, layout::kWindowHeightKey);
    if (width <= 0 || height <= 0) return;
    // The user changed the size once; the file keeps following the window from now on.
    sizeChangedByUser_ = true;
    placingWindow_ = true;
    move(ini.readLong(layout::kWindowSection, layout::kWindowLeftKey),
         ini.readLong(layout::kWindowSection, layout::kWindowTopKey));
    resize(QSize(width, height).expandedTo(minimumSizeHint()));
    if (ini.readLong(layout::kWindowSection, layout::kWindowMaximizedKey) != 0) setWindowState(Qt::WindowMaximized);
    placingWindow_ = false;
}

void MainWindow::storeGeometry() {
    if (!settings_ || !sizeChangedByUser_) return;
    // A maximised window keeps the size it returns to.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    const struct {
        const char* key;
        int value;
    } values[] = {
        {layout::kWindowLeftKey, normal.x()},       {layout::kWindowTopKey, normal.y()},
        {layout::kWindowWidthKey, normal.width()},  {layout::kWindowHeightKey, normal.height()},
        {layout::kWindowMaximizedKey, isMaximized() ? 1 : 0},
    };
    for (const auto& v : values) settings_->writeValue(layout::kWindowSection, v.key, std::to_string(v.value));
}

}  // namespace gf
