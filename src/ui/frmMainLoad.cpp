// Start-up, the folder-open sequence and the episode switch of the main window.
#include "ui/frmMain.h"

#include <optional>

#include <QAction>
#include <QGroupBox>

#include "gamedata/FileSystem.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/SoundArchive.h"
#include "mapview/modMapSymbols.h"
#include "ui/frmMainLayout.h"

namespace gf {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kOpenPathKey = "OpenPath";
constexpr const char* kOpenFolderTitle = "Select the Gloamfell Folder";

}  // namespace

std::string frmMain::SettingsFilePath() {
    return JoinPath(Program().Folder, Program().ExeName + ".ini");
}

// The controls are disabled first, so the window is empty and consistent if no folder opens. The
// settings must be loaded before the remembered folder is read; without one the user is asked, and
// cancelling leaves only Open and Exit usable.
void frmMain::Form_Load() {
    setWindowTitle(QString::fromStdString(Program().Title + " - " + Program().VersionText()));
    fra[1]->move(layout::kFrame.Pixels().topLeft());
    fra[2]->move(layout::kFrame.Pixels().topLeft());
    EnableControls(false);
    InitColourTable();
    SettingsIni = std::make_unique<clsINI>();
    SettingsIni->LoadINI(SettingsFilePath());
    State.GameFolder = SettingsIni->ReadString(kSettingsSection, kOpenPathKey);
    if (!State.GameFolder.empty())
        OpenGameFolder();
    else
        mnuFileOpen_Click();
}

// Called by both closeEvent and the destructor; the flag makes the second call do nothing.
void frmMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    SettingsIni.reset();
}

// Cancelling returns before anything changes, so a folder already open stays open.
void frmMain::mnuFileOpen_Click() {
    const std::string folder = services_->BrowseForFolder(State.GameFolder, this, kOpenFolderTitle, false);
    if (folder.empty()) return;
    State.GameFolder = folder;
    OpenGameFolder();
}

bool frmMain::OpenGameFolder() {
    bool result = false;
    // The error is kept until after the try block, so the busy pointer is restored before the
    // message box appears.
    std::optional<RuntimeError> pending;
    BusyPointer busy(*services_);
    try {
        EnableControls(false);
        LoadPalette(State);
        LoadInterfaceIndex(State);
        LoadSoundList(State, *lstSound);
        // An earlier folder may have left this command disabled through mnuViewEpisode_Click.
        mnuViewEpisode[0]->setEnabled(true);
        mnuViewEpisode_Click(0);
        mnuViewEpisode[1]->setEnabled(EpisodeAvailable(State, 2));
        mnuViewEpisode[2]->setEnabled(EpisodeAvailable(State, 3));
        EnableControls(true);
        // Must follow EnableControls(true), which turned the export commands on: the Maps panel
        // turns them off again.
        mnuViewFrame_Click(0);
        // Written last, so a folder whose loading threw is not remembered for the next start.
        if (SettingsIni) SettingsIni->WriteValue(kSettingsSection, kOpenPathKey, State.GameFolder);
        result = true;
    } catch (const RuntimeError& error) {
        pending = error;
        // Lists filled before the error belong to a folder that did not open.
        EnableControls(false);
    }
    busy.Restore();
    if (pending) ShowError(*pending);
    return result;
}

// Index counts from 0 and episodes from 1: Index 2 loads episode 3. When a loader returns false,
// that episode's command is disabled and the panels are emptied.
void frmMain::mnuViewEpisode_Click(int Index) {
    State.Episode = Index + 1;
    for (int i = 0; i < 3; ++i) mnuViewEpisode[i]->setChecked(i == Index);
    // Each loader selects its first item, which shows it; the first that finds nothing stops.
    if (LoadMapSymbols(State.Episode) && LoadImageGroups(State, *lstGroup) && LoadMapList(State, *lstMap))
        return;
    mnuViewEpisode[Index]->setEnabled(false);
    EnableControls(false);
}

}  // namespace gf
