// Start-up, the folder-open sequence and the episode switch of the main window.
#include "ui/MainWindow.h"

#include <optional>

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "base/FileSource.h"
#include "base/FileSystem.h"
#include "gamedata/GameFolder.h"
#include "mapview/SymbolFiles.h"
#include "settings/RecentFolders.h"
#include "settings/SettingsFile.h"
#include "ui/PaletteView.h"
#include "ui/WindowTitle.h"

namespace gf {

namespace {

constexpr const char* kOpenFolderTitle = "Select the Gloamfell Folder";

// The name of a game file as the folder holds it ("IMG.2", or "img.2" in a folder of lower-case names).
std::string gameFileName(const GameFolder& folder, const char* name, int32_t episode) {
    return toFsPath(gamePath(folder, name, episode)).filename().u8string();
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
    restoreWindowPlace();
    folder_ = settings_->readString(kSettingsSection, kOpenPathKey);
    if (!folder_.empty())
        openGameFolder();
    else
        chooseFolder();
    // After the open, whose panel switch clears the status bar.
    if (!settingsNotice.empty()) statusBar()->showMessage(QString::fromStdString(settingsNotice));
}

void MainWindow::shutDown() {
    if (shutDown_) return;
    shutDown_ = true;
    storeWindowPlace();
    settings_.reset();
}

void MainWindow::showTitle() {
    // The folder and episode on show; while nothing is shown, the caption alone.
    setWindowTitle(controlsEnabled_ ? gf::windowTitle(app_, game_->folder.path(), episode_->number)
                                    : gf::windowTitle(app_));
}

void MainWindow::openRecentFolder(const std::string& folder) {
    folder_ = folder;
    openGameFolder();
}

void MainWindow::chooseFolder() {
    const std::string folder = services_->askFolder(folder_, this, kOpenFolderTitle, false);
    if (folder.empty()) return;
    folder_ = folder;
    openGameFolder();
}

bool MainWindow::openGameFolder() {
    bool result = false;
    std::optional<RuntimeError> pending;
    BusyPointer busy(*services_);
    episodeStopText_.clear();
    try {
        setControlsEnabled(false);
        // The folder's palette, interface index and sound directory, then its first episode, are
        // read whole before any of them is shown.
        auto game = std::make_shared<const Game>(openGame(GameFolder(folder_, app_.exeName)));
        EpisodeLoad first = readEpisode(*game, 0);
        game_ = std::move(game);
        if (paletteWindow_ != nullptr) paletteWindow_->setColours(game_->palette);
        soundsPanel_->listSounds(soundItems(game_->sounds));
        episodeActions_[0]->setEnabled(true);
        showEpisode(std::move(first));
        episodeActions_[1]->setEnabled(episodeAvailable(game_->folder, 2));
        episodeActions_[2]->setEnabled(episodeAvailable(game_->folder, 3));
        setControlsEnabled(true);
        showPanel(layout::kMapsPanel);
        if (!episodeStopText_.empty()) statusBar()->showMessage(QString::fromStdString(episodeStopText_));
        if (settings_) {
            RecentFolders recent(*settings_);
            recent.add(folder_);
            recent.store(*settings_);  // OpenPath, and the folders opened before it
            recentMenu_->setFolders(recent.folders());
        }
        result = true;
    } catch (const RuntimeError& error) {
        pending = error;
        // Nothing of a folder that did not open stays on show.
        game_ = std::make_shared<const Game>();
        episode_ = std::make_shared<const Episode>();
        setControlsEnabled(false);
        if (!episodeStopText_.empty()) statusBar()->showMessage(QString::fromStdString(episodeStopText_));
    }
    busy.restore();
    showTitle();
    if (pending) showError(*pending);
    return result;
}

MainWindow::EpisodeLoad MainWindow::readEpisode(const Game& game, int index) {
    EpisodeLoad load;
    Episode episode;
    episode.number = index + 1;
    episodeStopText_.clear();
    auto symbols = std::make_shared<SymbolSet>();
    loadSymbolFile(*symbols, findSymbolFile(paths_, episode.number));
    load.symbols = symbols;
    {
        const FileSource images(requireGameFile(game.folder, kImageFileTemplate, episode.number));
        episode.groups = readImageDirectory(images);
        load.groups = groupItems(episode.groups);
        if (load.groups.empty()) {
            // The switch stops here; what the window shows then says why.
            episodeStopText_ =
                gameFileName(game.folder, kImageFileTemplate, episode.number) + " lists no image group.";
            load.episode = std::make_shared<const Episode>(std::move(episode));
            return load;
        }
        // The first image is read as the panel will show it, so that an episode that cannot be
        // shown is never swapped in.
        (void)readImage(episode.groups, images, load.groups.front().data, 0);
    }
    const FileSource maps(requireGameFile(game.folder, kMapFileTemplate, episode.number));
    if (readMapCount(maps) < 1)
        episodeStopText_ = gameFileName(game.folder, kMapFileTemplate, episode.number) + " holds no map.";
    episode.maps = readMapDirectory(maps);
    (void)readMap(episode.maps, maps, 0);
    load.maps = mapItems(episode.maps);
    load.episode = std::make_shared<const Episode>(std::move(episode));
    return load;
}

void MainWindow::showEpisode(EpisodeLoad load) {
    episode_ = std::move(load.episode);
    symbols_ = std::move(load.symbols);
    showEpisodeChecks();
    const int index = episode_->number - 1;
    if (load.groups.empty()) {
        episodeActions_[index]->setEnabled(false);
        setControlsEnabled(false);
        // The other episodes can still be chosen from the View menu.
        offerEpisodesOnly();
        statusBar()->showMessage(QString::fromStdString(episodeStopText_));
        return;
    }
    // A list is emptied before it is filled again, and filling selects the first item, which
    // shows it. What the status bar said of another episode goes.
    statusBar()->clearMessage();
    imagesPanel_->groupList().clear();
    imagesPanel_->listGroups(load.groups);
    mapsPanel_->mapList().clear();
    mapsPanel_->listMaps(load.maps);
}

void MainWindow::showEpisodeChecks() {
    for (int i = 0; i < layout::kEpisodeCount; ++i) episodeActions_[i]->setChecked(i == episode_->number - 1);
}

void MainWindow::switchEpisode(int index) {
    try {
        EpisodeLoad load = readEpisode(*game_, index);
        const bool stopped = load.groups.empty();
        showEpisode(std::move(load));
        // After a switch that stopped, only the episode commands were left; a whole episode
        // brings the rest back.
        if (!stopped && !controlsEnabled_) {
            setControlsEnabled(true);
            showPanel(currentPanel_);
        }
        showTitle();
    } catch (const RuntimeError&) {
        // The episode on show stays as it was, and so do its check mark and selections.
        showEpisodeChecks();
        if (!episodeStopText_.empty()) statusBar()->showMessage(QString::fromStdString(episodeStopText_));
        showTitle();
        throw;
    }
}

}  // namespace gf
