// The main window's map commands: find, planes, grid, zoom and Save Map Image.
#include "ui/MainWindow.h"

#include <algorithm>
#include <set>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "export/Export.h"
#include "gamedata/MapArchive.h"
#include "ui/FindWindow.h"
#include "ui/ToolWindowPlacement.h"
#include "ui/WalkWindow.h"
#include "ui/WindowFocus.h"

namespace gf {

namespace {

// Builds the Edit menu and the map part of the View menu, and carries out finding, walking, plane
// choice and saving a map image. buildMapCommands() runs once the View menu, the Maps panel and
// the save action exist; after that updatePanelCommands() enables the actions by the panel on
// show. The Find and Walk windows are created at first use, kept as children of the main window
// and reused. Signals from the panel and the Walk window meet in showWalker(), which keeps the
// walker's mark on the map in step.
QAction* addMenuCommand(QMenu* menu, const layout::Command& command) {
    QAction* action = menu->addAction(QString::fromUtf8(command.caption));
    action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    return action;
}

// Puts a window beside the main window where the screen has room, else where it hides least of
// the map on show.
void placeBeside(QWidget* window, const QWidget* map) {
    // The window must have been created with the main window as its parent, since the parent is
    // used without a null check.
    const QWidget* main = window->parentWidget();
    const QScreen* screen = main->screen();
    if (screen == nullptr) return;
    // The map's area is turned into screen coordinates like the other rectangles; a missing or
    // hidden map gives an empty one.
    const QRect mapArea = map != nullptr && map->isVisible() ? QRect(map->mapToGlobal(QPoint(0, 0)), map->size()) : QRect();
    window->move(toolWindowPlace(main->frameGeometry(), window->frameGeometry().size(), screen->availableGeometry(),
                                 mapArea));
}

}  // namespace

// The order of calls is the order of the menu: undo and redo, the selection commands, Find, then
// the map edits. The menu has to exist first, as each of those builders adds to it.
void MainWindow::buildMapCommands() {
    editMenu_ = new QMenu(QString::fromUtf8(layout::kEditMenu), this);
    // Inserting before the View menu's action puts Edit directly to its left.
    menuBar()->insertMenu(viewMenu_->menuAction(), editMenu_);
    buildEditCommands();
    editMenu_->addSeparator();
    buildSelectionCommands();
    editMenu_->addSeparator();
    findAction_ = addMenuCommand(editMenu_, layout::kFindCommand);
    onTriggered(findAction_, [this] { showFindWindow(); });
    buildMapEditCommands();
    // Results point into the maps of the episode they were found in.
    connect(mapsPanel_, &MapsPanel::mapsReplaced, this, [this] {
        if (findWindow_ == nullptr) return;
        findWindow_->clearResults();
        offerSymbolNames();
    });

    viewMenu_->addSeparator();
    // An action group is exclusive by default, so ticking one plane choice unticks the others.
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
    gameImagesAction_ = addMenuCommand(viewMenu_, layout::kGameImagesCommand);
    gameImagesAction_->setCheckable(true);
    onViewTriggered(gameImagesAction_, [this] {
        mapsPanel_->setLook(gameImagesAction_->isChecked() ? MapLook::Images : MapLook::Symbols);
    });

    viewMenu_->addSeparator();
    zoomInAction_ = addMenuCommand(viewMenu_, layout::kZoomInCommand);
    // setShortcuts() replaces the shortcut addMenuCommand() has set, so the usual one is listed
    // again beside the second.
    zoomInAction_->setShortcuts({QKeySequence(QString::fromUtf8(layout::kZoomInCommand.shortcut)),
                                 QKeySequence(QString::fromUtf8(layout::kZoomInOtherShortcut))});
    zoomOutAction_ = addMenuCommand(viewMenu_, layout::kZoomOutCommand);
    actualSizeAction_ = addMenuCommand(viewMenu_, layout::kActualSizeCommand);
    zoomToFitAction_ = addMenuCommand(viewMenu_, layout::kZoomToFitCommand);
    // The panel is looked up when the command is triggered, so the zoom commands act on whichever
    // panel is on show then.
    onViewTriggered(zoomInAction_, [this] { panels_[currentPanel_]->zoomIn(); });
    onViewTriggered(zoomOutAction_, [this] { panels_[currentPanel_]->zoomOut(); });
    onViewTriggered(actualSizeAction_, [this] { panels_[currentPanel_]->resetZoom(); });
    onViewTriggered(zoomToFitAction_, [this] { panels_[currentPanel_]->zoomToFit(); });

    viewMenu_->addSeparator();
    walkAction_ = addMenuCommand(viewMenu_, layout::kWalkCommand);
    onViewTriggered(walkAction_, [this] { walkFromHere(); });
    connect(mapsPanel_, &MapsPanel::mapShown, this, [this] { showWalker(); });

    onTriggered(saveMapImageAction_, [this] { saveMapImage(); });
    // Comes last because it uses the actions made above without null checks.
    updatePanelCommands();
}

void MainWindow::updatePanelCommands() {
    const bool enabled = controlsEnabled_;
    const bool maps = currentPanel_ == layout::kMapsPanel;
    saveMapImageAction_->setEnabled(enabled && maps);
    for (QAction* action : planeActions_) action->setEnabled(enabled && maps);
    gridAction_->setEnabled(enabled && maps);
    walkAction_->setEnabled(enabled && maps);
    gameImagesAction_->setEnabled(enabled && maps);
    // Zooming depends on what the panel on show can do, not on its being the Maps panel.
    const bool zooms = enabled && panels_[currentPanel_]->canZoom();
    for (QAction* action : {zoomInAction_, zoomOutAction_, actualSizeAction_, zoomToFitAction_})
        action->setEnabled(zooms);
    // Finding needs an episode, whatever panel is on show.
    findAction_->setEnabled(enabled);
    editMenu_->menuAction()->setEnabled(enabled);
    if (findWindow_ != nullptr) findWindow_->setEnabled(enabled);
    // The map edit commands have further conditions, such as a map on show and edit mode, and so
    // are updated apart.
    updateMapEditCommands();
}

void MainWindow::showFindWindow() {
    if (findWindow_ == nullptr) {
        // The search is passed in as a callback to findInEpisode(), so it reads the session open
        // at the time of each search.
        findWindow_ = new FindWindow([this](int plane, const std::string& text) { return findInEpisode(plane, text); },
                                     this);
        // Closed, it gives the keys back to the widget that had them, else to the map.
        takeFocusWhenShown(*findWindow_, mapsPanel_ != nullptr ? mapsPanel_->mapPicture() : nullptr);
        connect(findWindow_, &FindWindow::cellChosen, this, [this](int map, MapCellPos cell) {
            runCommand([this, map, cell] {
                // Find works from any panel, so the Maps panel may first have to be brought on
                // show for the chosen cell.
                if (currentPanel_ != layout::kMapsPanel) showPanel(layout::kMapsPanel);
                mapsPanel_->showMapCell(map, cell);
            });
        });
    }
    // Done at each opening, not only at creation, so the names come from the symbols now in use.
    offerSymbolNames();
    // Only a hidden window is placed; one already open stays where the user has moved it.
    if (!findWindow_->isVisible()) placeBeside(findWindow_, mapsPanel_ != nullptr ? mapsPanel_->mapPicture() : nullptr);
    findWindow_->show();
    findWindow_->raise();
    findWindow_->activateWindow();
}

void MainWindow::walkFromHere() {
    if (!mapsPanel_->hasMap()) return;
    const std::optional<MapCellPos> cell = mapsPanel_->selectedCell();
    if (!cell) {
        showStatus(layout::kWalkNeedsCell);
        return;
    }
    if (walkWindow_ == nullptr) {
        walkWindow_ = new WalkWindow(this);
        // Closed, it gives the keys back to the widget that had them, else to the map.
        takeFocusWhenShown(*walkWindow_, mapsPanel_->mapPicture());
        connect(walkWindow_, &WalkWindow::eyeMoved, this, [this] { showWalker(); });
        // The end of a walk clears the mark directly, without asking whether the window is still
        // visible.
        connect(walkWindow_, &WalkWindow::walkEnded, this, [this] { mapsPanel_->mapPicture()->setWalker(std::nullopt); });
    }
    walkWindow_->walkFrom(session(), mapsPanel_->shownMap(), *cell);
    if (!walkWindow_->isVisible()) {
        // Placed at the size it opens with: before it is first shown it has none of its own yet.
        walkWindow_->adjustSize();
        placeBeside(walkWindow_, mapsPanel_->mapPicture());
    }
    bringToFront(*walkWindow_);
    // Must follow bringToFront(), since showWalker() draws a mark only while the walk window is
    // visible.
    showWalker();
}

void MainWindow::showWalker() {
    // The mark belongs to the walked map alone: walking map 2 while map 5 is on show draws none. A
    // negative map() never counts, even if shownMap() gave the same number.
    const bool walking = walkWindow_ != nullptr && walkWindow_->isVisible() && walkWindow_->map() >= 0 &&
                         walkWindow_->map() == mapsPanel_->shownMap();
    mapsPanel_->mapPicture()->setWalker(walking ? std::optional<WalkEye>(walkWindow_->eye()) : std::nullopt);
}

// showEdited() calls this after every edit, undo and redo, so an existing walk window goes on with
// the session as edited.
void MainWindow::followSession() {
    if (walkWindow_ == nullptr) return;
    try {
        walkWindow_->setSession(session());
    } catch (const RuntimeError& error) {
        // The map it walked cannot be read any more: nothing is walked.
        walkWindow_->close();
        showError(error);
    }
}

// Needs findWindow_ to exist; both callers make sure of it.
void MainWindow::offerSymbolNames() {
    // The names the episode's symbol file gives, each once, in code order.
    std::vector<std::string> names[kSymbolPlanes];
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        std::set<std::string> seen;
        // Code 0 is left out on plane 1, while plane 0 starts with it.
        for (int code = plane == 1 ? 1 : 0; code < kSymbolCodes; ++code) {
            const MapSymbol& symbol = symbols().symbol(plane, code);
            // insert() reports false for a name already seen: one given to codes 3 and 7 is listed
            // once, at the place of code 3. Each plane has its own set, so a name may appear in
            // both lists.
            if (symbol.defined && !symbol.name.empty() && seen.insert(symbol.name).second)
                names[plane].push_back(symbol.name);
        }
    }
    findWindow_->setNames(names[0], names[1]);
}

std::vector<MapCodeMatches> MainWindow::findInEpisode(int plane, const std::string& text) {
    // A bad code or name fails before any map is read.
    const CodeQuery query = codeQuery(symbols(), plane, text);
    BusyPointer busy(*services_);
    std::vector<MapCellTable> maps;
    const Session& open = session();
    maps.reserve(open.episode().maps.size());
    // Nothing is kept between searches: each one reads every map of the episode anew, in episode
    // order.
    for (size_t i = 0; i < open.episode().maps.size(); ++i)
        maps.push_back(readEpisodeMap(open.game().folder, open.episode(), static_cast<int>(i)));
    return findCodes(maps, query);
}

void MainWindow::choosePlanes(int choice) {
    for (int i = 0; i < layout::kPlaneChoiceCount; ++i) planeActions_[i]->setChecked(i == choice);
    MapPlanes planes;
    // Choice 0 turns plane 1 off, choice 1 turns plane 0 off, and any other choice leaves both on.
    planes.plane0 = choice != 1;
    planes.plane1 = choice != 0;
    mapsPanel_->setPlanes(planes);
}

void MainWindow::saveMapImage() {
    if (!mapsPanel_->hasMap()) return;
    std::string filter;
    const std::string fileName =
        services_->askSaveFileName(this, layout::kMapImageFilter, layout::kMapImageTitle, exportStartFolder(),
                                   layout::kMapImageDefaultExt, mapsPanel_->mapImageFileName(), filter);
    // An empty name ends the command before anything is written or remembered.
    if (fileName.empty()) return;
    BusyPointer busy(*services_);
    saveBytes(fileName, mapsPanel_->mapImageFile(fileName), true, game().folder.path());
    // A folder the file could not go into is not offered again.
    rememberExportFolder(toFsPath(fileName).parent_path().u8string());
}

}  // namespace gf
