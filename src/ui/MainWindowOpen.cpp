// Start-up, the folder-open sequence and the episode switch of the main window.
#include "ui/MainWindow.h"

#include <optional>

#include <QAction>
#include <QMenu>

#include "gamedata/FileSystem.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/SoundArchive.h"
#include "mapview/modMapSymbols.h"

namespace gf {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kOpenPathKey = "OpenPath";
constexpr const char* kOpenFolderTitle = "Select the Gloamfell Folder";

}  // namespace

std::string MainWindow::settingsFilePath() { return JoinPath(Program().Folder, Program().ExeName + ".ini"); }

void MainWindow::startUp() {
    setWindowTitle(QString::fromStdString(Program().Title + " - " + Program().VersionText()));
    setControlsEnabled(false);
    InitColourTable();
    settings_ = std::make_unique<clsINI>();
    settings_->LoadINI(settingsFilePath());
    session_.GameFolder = settings_->ReadString(kSettingsSection, kOpenPathKey);
    if (!session_.GameFolder.empty())
        openGameFolder();
    else
        chooseFolder();
}

void MainWindow::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    settings_.reset();
}

void MainWindow::chooseFolder() {
    const std::string folder = services_->askFolder(session_.GameFolder, this, kOpenFolderTitle, false);
    if (folder.empty()) return;
    session_.GameFolder = folder;
    openGameFolder();
}

bool MainWindow::openGameFolder() {
    bool result = false;
    std::optional<RuntimeError> pending;
    BusyPointer busy(*services_);
    try {
        setControlsEnabled(false);
        LoadPalette(session_);
        LoadInterfaceIndex(session_);
        LoadSoundList(session_, soundsPanel_->soundList());
        episodeActions_[0]->setEnabled(true);
        switchEpisode(0);
        episodeActions_[1]->setEnabled(EpisodeAvailable(session_, 2));
        episodeActions_[2]->setEnabled(EpisodeAvailable(session_, 3));
        setControlsEnabled(true);
        showPanel(layout::kMapsPanel);
        if (settings_) settings_->WriteValue(kSettingsSection, kOpenPathKey, session_.GameFolder);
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
    session_.Episode = index + 1;
    for (int i = 0; i < layout::kEpisodeCount; ++i) episodeActions_[i]->setChecked(i == index);
    // Each loader selects its first item, which shows it; the first that finds nothing stops.
    if (LoadMapSymbols(session_.Episode) && LoadImageGroups(session_, imagesPanel_->groupList()) &&
        LoadMapList(session_, mapsPanel_->mapList()))
        return;
    episodeActions_[index]->setEnabled(false);
    setControlsEnabled(false);
}

}  // namespace gf
