// The main window's panels, menus, enabling rules, panel choice and error report.
#include "ui/MainWindow.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStatusBar>

#include "mapview/SymbolFiles.h"
#include "ui/PaletteView.h"
#include "ui/ProgramIdentity.h"
#include "ui/WindowFocus.h"

namespace gf {

namespace {

// How long a close waits for the work on the worker to stop before the program ends without it.
constexpr std::chrono::milliseconds kStuckWorkWait{1500};

QAction* addCommand(QMenu* menu, const layout::Command& command) {
    QAction* action = menu->addAction(QString::fromUtf8(command.caption));
    if (command.shortcut[0] != '\0') action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    return action;
}

}  // namespace

MainWindow::MainWindow(AppInfo app, UiServices* services, QWidget* parent, AudioOutput* audio)
    : MainWindow(AppPaths(std::move(app), pathEnvironmentFromProcess()), services, parent, audio) {}

MainWindow::MainWindow(AppPaths paths, UiServices* services, QWidget* parent, AudioOutput* audio)
    : QMainWindow(parent),
      app_(paths.app()),
      paths_(std::move(paths)),
      ownServices_(services ? nullptr : makeQtUiServices()),
      services_(services ? services : ownServices_.get()),
      ownAudio_(audio ? nullptr : makeQtAudioOutput()),
      audio_(audio ? audio : ownAudio_.get()),
      session_([paths = paths_](int32_t episode) { return findSymbolFile(paths, episode); }, app_.exeName),
      work_(*services_, this),
      placement_(*this) {
    setWindowTitle(QString::fromStdString(app_.title));
    setWindowIcon(programIcon());
    buildPanels();
    buildMenus();
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    connect(mapsPanel_, &MapsPanel::statusText, this, [this](const QString& text) {
        if (currentPanel_ == layout::kMapsPanel) statusBar()->showMessage(text);
    });
    // The window opens at the size that shows the map whole at zoom 1 beside the list and the
    // legend, as far as the screen has room; the map, the picture and the waveform take what it
    // gains. It can be made smaller than that, down to what its controls need, so that it fits a
    // small screen or a large scale: the map and the lists then scroll.
    placement_.openAtDefaultSize(mapsPanel_->sizeForColumns(kMapPixels).grownBy(centralWidget()->contentsMargins()));
}

MainWindow::~MainWindow() {
    shutDown();
    // The panels go with the window's widgets, after its own audio output.
    soundsPanel_->detachAudio();
}

void MainWindow::buildPanels() {
    // The panels lie on top of each other, one shown at a time, with a margin around them.
    auto* client = new QWidget(this);
    client->setContentsMargins(8, 8, 8, 7);
    setCentralWidget(client);
    panelStack_ = new QStackedLayout(client);
    mapsPanel_ = new MapsPanel(*this, client);
    imagesPanel_ = new ImagesPanel(*this, client);
    soundsPanel_ = new SoundsPanel(*this, *audio_, client);
    panels_ = {mapsPanel_, imagesPanel_, soundsPanel_};
    for (Panel* panel : panels_) panelStack_->addWidget(panel);
    panelStack_->setCurrentIndex(layout::kMapsPanel);
}

void MainWindow::buildMenus() {
    fileMenu_ = menuBar()->addMenu(QString::fromUtf8(layout::kFileMenu));
    openAction_ = addCommand(fileMenu_, layout::kOpenCommand);
    recentMenu_ = new RecentFoldersMenu(fileMenu_, [this](const std::string& folder) {
        runCommand([this, folder] { openRecentFolder(folder); });
    });
    fileMenu_->addSeparator();
    exportAction_ = addCommand(fileMenu_, layout::kExportCommand);
    exportAllAction_ = addCommand(fileMenu_, layout::kExportAllCommand);
    saveMapImageAction_ = addCommand(fileMenu_, layout::kSaveMapImageCommand);
    fileMenu_->addSeparator();
    unpackAction_ = addCommand(fileMenu_, layout::kUnpackCommand);
    packAction_ = addCommand(fileMenu_, layout::kPackCommand);
    unpackAction_->setEnabled(false);  // until a game folder is open
    fileMenu_->addSeparator();
    exitAction_ = addCommand(fileMenu_, layout::kExitCommand);
    buildSavingCommands();

    viewMenu_ = menuBar()->addMenu(QString::fromUtf8(layout::kViewMenu));
    for (int i = 0; i < layout::kEpisodeCount; ++i) {
        episodeActions_[i] = addCommand(viewMenu_, layout::kEpisodeCommands[i]);
        episodeActions_[i]->setCheckable(true);
        episodeActions_[i]->setEnabled(i == 0);
    }
    viewMenu_->addSeparator();
    for (int i = 0; i < layout::kPanelCount; ++i) {
        panelActions_[i] = addCommand(viewMenu_, layout::kPanelCommands[i]);
        panelActions_[i]->setCheckable(true);
    }

    onTriggered(openAction_, [this] { chooseFolder(); });
    onTriggered(exportAction_, [this] { exportSelected(); });
    onTriggered(exportAllAction_, [this] { exportAll(); });
    onTriggered(unpackAction_, [this] { unpackForEditing(); });
    onTriggered(packAction_, [this] { packIntoNewGameFolder(); });
    onTriggered(exitAction_, [this] { close(); });
    for (int i = 0; i < layout::kEpisodeCount; ++i)
        onViewTriggered(episodeActions_[i], [this, i] { switchEpisode(i); });
    for (int i = 0; i < layout::kPanelCount; ++i) onViewTriggered(panelActions_[i], [this, i] { showPanel(i); });
    buildMapCommands();
    viewMenu_->addSeparator();
    paletteAction_ = addCommand(viewMenu_, layout::kPaletteCommand);
    onViewTriggered(paletteAction_, [this] { showPaletteWindow(); });

    helpMenu_ = menuBar()->addMenu(QString::fromUtf8(kHelpMenu));
    aboutAction_ = helpMenu_->addAction(QString::fromUtf8(kAboutCommand));
    onTriggered(aboutAction_, [this] { showAbout(); });
}

void MainWindow::showPaletteWindow() {
    if (paletteWindow_ == nullptr) paletteWindow_ = new PaletteWindow(this);
    paletteWindow_->setColours(game().palette);
    // Also when it is open already, behind the main window: it comes to the front with the keys.
    bringToFront(*paletteWindow_);
}

void MainWindow::showAbout() { showMessage(aboutMessage(app_)); }

void MainWindow::onTriggered(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, handler] { runCommand(handler); });
}

void MainWindow::onViewTriggered(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
        if (!viewMenu_->menuAction()->isEnabled()) {
            // The toolkit has already flipped the check mark; put it back.
            action->setChecked(!action->isChecked());
            return;
        }
        runCommand(handler);
    });
}

void MainWindow::runCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const RuntimeError& error) {
        showError(error);
    } catch (const std::bad_alloc&) {
        showError(errorNumber(ErrorKind::OutOfMemory), "Out of memory");
    } catch (const std::exception& error) {
        showError(errorNumber(ErrorKind::Internal), std::string("Internal error: ") + error.what());
    }
    writeState();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A failure of the question keeps the window, and the edits with it.
    bool leave = false;
    runCommand([&] { leave = mayLeaveEdits(); });
    if (!leave) {
        event->ignore();
        return;
    }
    // Saved or let go: nothing is offered at the next start.
    discardJournal();
    shutDown();
    event->accept();
    // Work still running is asked to stop. One that has not ended after a short wait is stuck in
    // the system (an open that waits on a pipe) and would hold the program at its join for ever;
    // no work puts anything in place before its end, so the program ends without it.
    if (!work_.stop(kStuckWorkWait)) services_->endProcess();
}

void MainWindow::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    for (Panel* panel : panels_) panel->setEnabled(enabled);
    exportAction_->setEnabled(enabled && panels_[static_cast<size_t>(currentPanel_)]->canExport());
    exportAllAction_->setEnabled(enabled && panels_[static_cast<size_t>(currentPanel_)]->canExportAll());
    unpackAction_->setEnabled(enabled);
    viewMenu_->menuAction()->setEnabled(enabled);
    for (QAction* action : panelActions_) action->setEnabled(enabled);
    paletteAction_->setEnabled(enabled);
    updatePanelCommands();
    if (enabled) return;
    for (Panel* panel : panels_) panel->clear();
}

void MainWindow::offerEpisodesOnly() {
    // Every other command of the menu stays disabled, so its shortcut does nothing either.
    viewMenu_->menuAction()->setEnabled(true);
}

void MainWindow::showPanel(int index) {
    currentPanel_ = index;
    exportAction_->setEnabled(panels_[static_cast<size_t>(index)]->canExport());
    exportAllAction_->setEnabled(panels_[static_cast<size_t>(index)]->canExportAll());
    for (int i = 0; i < layout::kPanelCount; ++i) panelActions_[i]->setChecked(i == index);
    // Keys that went to the panel hidden now go to the first list of the one shown: Qt would hand
    // them to whatever comes next in the focus chain, a filter box or another panel's control.
    const QWidget* before = focusWidget();
    const bool keysInHiddenPanel =
        before != nullptr && std::any_of(panels_.begin(), panels_.end(), [&](const Panel* p) {
            return p != panels_[index] && p->isAncestorOf(before);
        });
    panelStack_->setCurrentIndex(index);
    const QWidget* focused = focusWidget();
    if (keysInHiddenPanel || (focused != nullptr && !panels_[index]->isAncestorOf(focused) &&
                              focused->window() == this && !focused->isVisibleTo(this))) {
        if (QWidget* first = panels_[index]->firstList()) first->setFocus(Qt::OtherFocusReason);
    }
    statusBar()->clearMessage();
    updatePanelCommands();
}

void MainWindow::showError(int number, const std::string& description) {
    if (number == 0) return;
    showMessage({"Error", "Error: " + std::to_string(number) + "\r\n" + "Description: " + description,
                 MessageIcon::Stop, MessageButtons::Ok, {}});
}

void MainWindow::showStatus(const std::string& text) { statusBar()->showMessage(QString::fromStdString(text)); }

void MainWindow::showMessage(const MessageRequest& request) { services_->showMessage(this, request); }

}  // namespace gf
