// Start-up, File > Open and View > Episode of the main window: what the session holder reads is put on show.
#include "ui/MainWindow.h"

#include <optional>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>

#include "gamedata/ListItem.h"
#include "settings/RecentFolders.h"
#include "settings/SettingsFile.h"
#include "ui/PaletteView.h"
#include "ui/WindowTitle.h"

namespace gf {

namespace {

constexpr const char* kOpenFolderTitle = "Select the Gloamfell Folder";

// What the status bar says beside a failed open or switch of where the episode stopped.
std::string stopNoteOf(const RuntimeError& error) {
    const auto* failed = dynamic_cast<const SessionError*>(&error);
    return failed != nullptr ? failed->note() : std::string();
}

}  // namespace

std::string MainWindow::settingsFilePath() const { return paths_.settingsFilePath(); }

void MainWindow::startUp() {
    setWindowTitle(gf::windowTitle(app_));
    setControlsEnabled(false);
    settings_ = std::make_unique<IniDocument>();
    // Failed saves of the settings file are reported by a message box of this window.
    settings_->setSaveErrorReporter([this](const std::string& title, const std::string& text) {
        showMessage({title, text, MessageIcon::Stop, MessageButtons::Ok, {}});
    });
    const std::string settingsNotice = loadSettings(*settings_, paths_);
    recentMenu_->setFolders(RecentFolders(*settings_).folders());
    placement_.restore(*settings_);
    session_.setFolder(settings_->readString(kSettingsSection, kOpenPathKey));
    if (!gameFolder().empty())
        openGameFolder();
    else
        chooseFolder();
    // After the open, whose panel switch clears the status bar.
    if (!settingsNotice.empty()) statusBar()->showMessage(QString::fromStdString(settingsNotice));
}

void MainWindow::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (settings_) placement_.store(*settings_);
    settings_.reset();
}

void MainWindow::showTitle() {
    // The folder and episode open, also one that stopped with nothing to show; while no folder is
    // open, the caption alone.
    const QString title = session().isOpen() ? gf::windowTitle(app_, game().folder.path(), episode().number)
                                             : gf::windowTitle(app_);
    // A star while there are edits not saved (edits all taken back leave nothing to save).
    setWindowTitle(hasUnsavedEdits() ? QStringLiteral("*") + title : title);
    updateEditCommands();
}

void MainWindow::openRecentFolder(const std::string& folder) {
    if (!mayLeaveEdits()) return;
    setGameFolder(folder);
    openGameFolder();
}

void MainWindow::chooseFolder() {
    if (!mayLeaveEdits()) return;
    const std::string folder = services_->askFolder(gameFolder(), this, kOpenFolderTitle, false);
    if (folder.empty()) return;
    setGameFolder(folder);
    openGameFolder();
}

bool MainWindow::openGameFolder() {
    bool result = false;
    std::optional<RuntimeError> pending;
    // The edits of the folder open before were saved or let go before this open began.
    discardJournal();
    BusyPointer busy(*services_);
    try {
        setControlsEnabled(false);
        // The folder's palette, interface index and sound directory, then its first episode, are
        // read whole before any of them is shown.
        session_.open();
        // A new history: the symbol file's steps go with the game's.
        steps_.clear();
        stepsDone_ = 0;
        if (paletteWindow_ != nullptr) paletteWindow_->setColours(game().palette);
        soundsPanel_->listSounds(soundItems(game().sounds));
        showEpisode();
        showEpisodeOffers();
        setControlsEnabled(true);
        showPanel(layout::kMapsPanel);
        // The keys go to the map list: before, the disabled window had nothing to give them to.
        if (controlsEnabled_) mapsPanel_->mapList().widget()->setFocus(Qt::OtherFocusReason);
        showStopNote(session().stopText());
        // OpenPath, and the folders opened before it.
        if (settings_) recentMenu_->setFolders(session_.rememberFolder(*settings_));
        result = true;
    } catch (const RuntimeError& error) {
        pending = error;
        // Nothing of a folder that did not open stays on show.
        session_.close();
        followSession();
        setControlsEnabled(false);
        showStopNote(stopNoteOf(error));
    }
    busy.restore();
    showTitle();
    if (pending) showError(*pending);
    if (result) offerJournaledEdits();
    return result;
}

void MainWindow::showStopNote(const std::string& note) {
    if (!note.empty()) statusBar()->showMessage(QString::fromStdString(note));
}

void MainWindow::showEpisode() {
    followSession();
    showEpisodeChecks();
    if (session().stopped()) {
        showEpisodeOffers();
        setControlsEnabled(false);
        // The other episodes can still be chosen from the View menu.
        offerEpisodesOnly();
        showStopNote(session().stopText());
        return;
    }
    // A list is emptied before it is filled again, and filling selects the first item, which
    // shows it. What the status bar said of another episode goes.
    statusBar()->clearMessage();
    imagesPanel_->groupList().clear();
    imagesPanel_->listGroups(groupItems(episode().groups));
    mapsPanel_->mapList().clear();
    mapsPanel_->listMaps(mapItems(episode().maps));
    // An image key of the symbol file that gives no image: the first said, and how many more.
    const std::vector<std::string>& warnings = session().warnings();
    if (!warnings.empty()) {
        std::string text = warnings.front();
        if (warnings.size() > 1) text += " (and " + std::to_string(warnings.size() - 1) + " more)";
        statusBar()->showMessage(QString::fromStdString(text));
    }
}

void MainWindow::showEpisodeChecks() {
    for (int i = 0; i < layout::kEpisodeCount; ++i) episodeActions_[i]->setChecked(i == episode().number - 1);
}

void MainWindow::showEpisodeOffers() {
    for (int i = 0; i < layout::kEpisodeCount; ++i) episodeActions_[i]->setEnabled(session().offers(i + 1));
}

void MainWindow::switchEpisode(int index) {
    try {
        session_.switchEpisode(index + 1);
    } catch (const RuntimeError& error) {
        // The episode on show stays as it was, and so do its check mark and selections.
        showEpisodeChecks();
        showStopNote(stopNoteOf(error));
        showTitle();
        throw;
    }
    showEpisode();
    // After a switch that stopped, only the episode commands were left; a whole episode
    // brings the rest back.
    if (!session().stopped() && !controlsEnabled_) {
        setControlsEnabled(true);
        showPanel(currentPanel_);
    }
    showTitle();
}

}  // namespace gf
