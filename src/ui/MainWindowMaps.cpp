// The main window's map commands: planes, grid, zoom and Save Map Image.
#include "ui/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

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
    zoomToFitAction_ = addMenuCommand(viewMenu_, layout::kZoomToFitCommand);
    onViewTriggered(zoomInAction_, [this] { panels_[currentPanel_]->zoomIn(); });
    onViewTriggered(zoomOutAction_, [this] { panels_[currentPanel_]->zoomOut(); });
    onViewTriggered(actualSizeAction_, [this] { panels_[currentPanel_]->resetZoom(); });
    onViewTriggered(zoomToFitAction_, [this] { panels_[currentPanel_]->zoomToFit(); });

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
    zoomToFitAction_->setEnabled(panels_[currentPanel_]->canZoomToFit());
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
    int32_t filterIndex = 1;
    const std::string fileName =
        services_->askSaveFileName(this, layout::kMapImageFilter, layout::kMapImageTitle, app_.folder,
                                   layout::kMapImageDefaultExt, mapsPanel_->mapImageFileName(), filterIndex);
    if (fileName.empty()) return;
    BusyPointer busy(*services_);
    saveBytes(fileName, mapsPanel_->mapImageFile(fileName), true);
}

}  // namespace gf
