// Start-up, the folder-open sequence and the episode switch of the main window.
#include "ui/MainWindow.h"

#include <optional>

#include <QAction>
#include <QMenu>

#include "base/FileSystem.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"
#include "mapview/SymbolFiles.h"
#include "ui/PaletteView.h"

namespace gf {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kOpenPathKey = "OpenPath";
constexpr const char* kOpenFolderTitle = "Select the Gloamfell Folder";

}  // namespace

std::string MainWindow::settingsFilePath() const { return paths_.settingsFilePath(); }

void MainWindow::startUp() {
    setWindowTitle(QString::fromStdString(app_.title + " - " + app_.versionText()));
    setControlsEnabled(false);
    settings_ = std::make_unique<IniDocument>();
    // Failed saves of the settings file are reported by a message box of this window.
    settings_->setSaveErrorReporter([this](const std::string& title, const std::string& text) {
        showMessage({title, text, MessageIcon::Stop, MessageButtons::Ok, {}});
    });
    settings_->load(paths_.prepareSettingsFile());
    restoreWindowPlace();
    session_.folder = settings_->readString(kSettingsSection, kOpenPathKey);
    if (!session_.folder.empty())
        openGameFolder();
    else
        chooseFolder();
}

void MainWindow::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    storeWindowPlace();
    settings_.reset();
}

void MainWindow::chooseFolder() {
    const std::string folder = services_->askFolder(session_.folder, this, kOpenFolderTitle, false);
    if (folder.empty()) return;
    session_.folder = folder;
    openGameFolder();
}

bool MainWindow::openGameFolder() {
    bool result = false;
    std::optional<RuntimeError> pending;
    BusyPointer busy(*services_);
    try {
        setControlsEnabled(false);
        loadPalette(session_);
        if (paletteWindow_ != nullptr) paletteWindow_->setColours(session_.palette);
        loadInterfaceIndex(session_);
        soundsPanel_->listSounds(loadSoundList(session_));
        episodeActions_[0]->setEnabled(true);
        switchEpisode(0);
        episodeActions_[1]->setEnabled(episodeAvailable(session_, 2));
        episodeActions_[2]->setEnabled(episodeAvailable(session_, 3));
        setControlsEnabled(true);
        showPanel(layout::kMapsPanel);
        if (settings_) settings_->writeValue(kSettingsSection, kOpenPathKey, session_.folder);
        result = true;
    } catch (const RuntimeError& error) {
        pending = error;
        // Lists filled before the error belong to a folder that did not open.
        setControlsEnabled(false);
    }
    busy.restore();
    if (pending) showError(*pending);
    return result;
}

void MainWindow::switchEpisode(int index) {
    session_.episode = index + 1;
    for (int i = 0; i < layout::kEpisodeCount; ++i) episodeActions_[i]->setChecked(i == index);
    loadSymbolFile(symbols_, findSymbolFile(paths_, session_.episode));
    // A list is emptied before it is read again, so a failed read leaves none of the old items.
    // Listing selects the first item, which shows it; an episode without groups shows nothing.
    imagesPanel_->groupList().clear();
    const ListItems groups = loadImageGroups(session_);
    if (groups.empty()) {
        episodeActions_[index]->setEnabled(false);
        setControlsEnabled(false);
        return;
    }
    imagesPanel_->listGroups(groups);
    mapsPanel_->mapList().clear();
    mapsPanel_->listMaps(loadMapList(session_));
}

void MainWindow::switchEpisodeFromMenu(int index) {
    const int previous = session_.episode - 1;
    try {
        switchEpisode(index);
    } catch (const RuntimeError&) {
        // A switch that stopped half-way may have left one episode's tables under another's
        // number, and exports would write them under the wrong names: the episode shown before
        // comes back whole, or nothing is shown at all.
        bool restored = false;
        if (previous >= 0 && previous != index) {
            try {
                switchEpisode(previous);
                restored = session_.episode == previous + 1 && viewMenu_->menuAction()->isEnabled();
            } catch (const RuntimeError&) {
                restored = false;
            }
        }
        if (!restored) setControlsEnabled(false);
        throw;
    }
}

}  // namespace gf
