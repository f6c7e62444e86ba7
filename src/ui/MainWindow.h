// The main window: the File, Edit and View menus over three panels (Maps, Walls/Sprites, Sounds),
// and the commands that show what the session holder opens and switches, and that export.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

#include "base/AppInfo.h"
#include "base/RuntimeError.h"
#include "edit/EditJournal.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "mapview/CodeImageEdit.h"
#include "mapview/CodeSearch.h"
#include "mapview/SymbolSet.h"
#include "session/Session.h"
#include "session/SessionHolder.h"
#include "settings/AppPaths.h"
#include "settings/IniDocument.h"
#include "ui/AudioOutput.h"
#include "ui/ImagesPanel.h"
#include "ui/MapsPanel.h"
#include "ui/PanelHost.h"
#include "ui/RecentFoldersMenu.h"
#include "ui/SoundsPanel.h"
#include "ui/UiServices.h"
#include "ui/WindowCommands.h"
#include "ui/WindowPlacement.h"
#include "ui/WorkRunner.h"

class QAction;
class QMenu;
class QStackedLayout;

namespace gf {

class FindWindow;
class PaletteWindow;
class WalkWindow;

class MainWindow : public QMainWindow, public PanelHost {
    Q_OBJECT
public:
    // app: the program's name, folder and version. services: how the window shows messages and
    // dialogs; nullptr for the real Qt ones. audio: where sounds play; nullptr for the sound
    // device. A caller's services and audio output must outlive the window.
    explicit MainWindow(AppInfo app, UiServices* services = nullptr, QWidget* parent = nullptr,
                        AudioOutput* audio = nullptr);
    // paths: the program and where it keeps its settings and finds its symbol files; the form
    // above takes the user's folders from the process environment.
    explicit MainWindow(AppPaths paths, UiServices* services = nullptr, QWidget* parent = nullptr,
                        AudioOutput* audio = nullptr);
    ~MainWindow() override;

    // Start-up, before the window is first shown: reads the settings and opens the folder they
    // remember, or asks for one.
    void startUp();
    // The window is closing: lets go of the settings.
    void shutDown();

    // File > Open: asks for a folder and opens it; a cancel changes nothing.
    void chooseFolder();
    // File > Open Recent: opens folder, one of the last five opened.
    void openRecentFolder(const std::string& folder);
    QMenu* recentMenu() const { return recentMenu_->menu(); }
    // Loads everything from gameFolder(); true when the whole sequence ran. Reports its own
    // errors. The new folder and its first episode are read whole before they replace what is on
    // show; after a failure the window is disabled and empty.
    bool openGameFolder();
    // View > Episode index + 1. The episode is read whole, then replaces the one on show; a
    // failure raises its error and leaves the episode on show as it was, with its selections.
    void switchEpisode(int index);
    // View > Maps, Walls/Sprites or Sounds (layout::kMapsPanel ...).
    void showPanel(int index);
    // File > Export: the panel on show exports its selection to a file the user names.
    void exportSelected();
    // File > Export All: every file of the panel on show (images, sound entries, maps), into a
    // folder the user picks, on a worker thread under the progress window.
    void exportAll();
    // File > Unpack for Editing...: the open game into a new or empty folder the user picks, as
    // files to edit, with progress and Cancel.
    void unpackForEditing();
    // File > Pack into a New Game Folder...: an unpacked folder, then a new or empty target; with
    // progress; at the end the new game folder is offered to open.
    void packIntoNewGameFolder();
    // File > Save as New Game Folder...: the game with its edits into a new or empty folder the
    // user picks (never the open one), on the worker under the progress window; the edits are
    // then saved. offerToOpen: asks whether to open the new folder. True when it was written.
    bool saveAsNewGameFolder(bool offerToOpen);
    // File > Revert All Edits: back to the game as read, as one step that Undo takes back.
    void revertAllEdits();
    // Whether there are edits that no save holds (and there are edits at all).
    bool hasUnsavedEdits() const;
    // Before the window closes or another folder opens: with unsaved edits, asks whether to save
    // them (then saves), discard them or cancel; true when the window may go on to leave them.
    bool mayLeaveEdits();
    // File > Save Edits as Mod Package...: the edits of the game as a mod package, only the items
    // they change. File > Apply Mod Package...: a package's items checked against the game as
    // edited, shown, and added to the edits as one step.
    void saveEditsAsModPackage();
    void applyModPackage();
    // View > Palette: the palette window, not modal, showing the open folder's palette.
    void showPaletteWindow();
    // File > Save Map Image...: the map as drawn (zoom, planes, grid) to a PNG or BMP file the
    // user names; a cancel writes nothing.
    void saveMapImage();
    // Edit > Find...: the find window, not modal, for a code or a name across the episode's maps.
    void showFindWindow();
    // What the find window lists: every map of the episode holding the text (a code or a name of
    // the episode's symbols) on plane, its cells in drawing order.
    std::vector<MapCodeMatches> findInEpisode(int plane, const std::string& text);
    // View > Plane 0 Only, Plane 1 Only, Both Planes (layout::kPlaneCommands order).
    void choosePlanes(int choice);
    // View > Walk From Here: the walk window, not modal, on the selected cell of the map on show;
    // without a selected cell the status bar says to select one.
    void walkFromHere();
    // Help > About: title, version and licences.
    void showAbout();

    // Enables or disables the panels and the commands that need data; empties the panels when
    // disabling.
    void setControlsEnabled(bool enabled);
    // Shows "Error: <number>\r\nDescription: <description>" under the title "Error" with the stop
    // icon; nothing for error number 0.
    void showError(int number, const std::string& description);
    void showError(const RuntimeError& error) { showError(errorNumber(error), error.description()); }

    // Runs one command: a run-time error that leaves it is reported with showError and the
    // window goes on.
    void runCommand(const std::function<void()>& command) override;

    // Where the save and export dialogs of the panel on show start: the folder the last file of
    // its kind went to (remembered in the settings), at first the program's folder.
    std::string exportStartFolder() const override;
    // Remembers folder as the one the panel on show last exported to.
    void rememberExportFolder(const std::string& folder) override;
    UiServices& services() override { return *services_; }
    // Runs work on a worker thread while this thread shows its reports in the progress window
    // (made at the first report) and passes Cancel on; returns when the work has ended. No other
    // export starts meanwhile.
    ExportAllResult runExportWork(const std::string& title, const ExportWork& work) override;
    void showStatus(const std::string& text) override;

    // A small text of what the window shows: the panel, the episode, and each list's item count
    // and selected item text, one "name=value" line each.
    std::string stateText() const;
    // Keeps stateText() in file path, rewritten after every command (and so after every menu
    // command, shortcut and selection); "" stops it. For tests that drive the real program.
    void setStateFile(std::string path) { stateFile_ = std::move(path); }

    // The settings file: <program folder>/<executable name>.ini when the program runs portable
    // or the file is there, else gloamfell.ini in the user's configuration folder (AppPaths).
    std::string settingsFilePath() const;

    const AppInfo& appInfo() const { return app_; }
    const AppPaths& paths() const { return paths_; }
    // The game folder as chosen or remembered, kept unchanged when its opening failed.
    const std::string& gameFolder() const { return session_.folder(); }
    void setGameFolder(std::string folder) { session_.setFolder(std::move(folder)); }
    // What is open: the folder as read, the episode on show and its map symbols, read at each
    // switch from the first of the program's data folders that holds the episode's file. Empty
    // values while none is open.
    const Session& session() const override { return session_.session(); }
    // The edits of the open game, step by step.
    const EditHistory& history() const { return session_.history(); }
    void applyEdit(const std::string& text, GameEdits after) override;
    // Writes the image key into the symbol file the episode's symbols came from, or into a copy
    // of it in the user's data folder when that file cannot be written (an installed example).
    void setCodeImage(int plane, int code, const std::optional<CodeImage>& image) override;
    // Edit > Undo and Redo.
    void undoEdit();
    void redoEdit();
    // Edit > Replace Codes...: asks for a plane, the code to replace, its replacement and the maps
    // (the one on show or every map of the episode), showing the cells it will change, then makes
    // the replacement one step.
    void replaceCodes();
    const Game& game() const override { return session().game(); }
    const Episode& episode() const override { return session().episode(); }
    const SymbolSet& symbols() const override { return session().symbols(); }
    // The panel on show: layout::kMapsPanel, kImagesPanel or kSoundsPanel.
    int currentPanel() const { return currentPanel_; }
    // The settings document between startUp and shutDown, nullptr otherwise.
    const IniDocument* settings() const { return settings_.get(); }

    MapsPanel* mapsPanel() const { return mapsPanel_; }
    ImagesPanel* imagesPanel() const { return imagesPanel_; }
    SoundsPanel* soundsPanel() const { return soundsPanel_; }
    // The three panels in the order of the View menu.
    const std::array<Panel*, layout::kPanelCount>& panels() const { return panels_; }

    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* viewMenu() const { return viewMenu_; }
    QAction* openAction() const { return openAction_; }
    QAction* exportAction() const { return exportAction_; }
    QAction* exportAllAction() const { return exportAllAction_; }
    QAction* unpackAction() const { return unpackAction_; }
    QAction* packAction() const { return packAction_; }
    QAction* saveModAction() const { return saveModAction_; }
    QAction* applyModAction() const { return applyModAction_; }
    QAction* exitAction() const { return exitAction_; }
    QAction* saveMapImageAction() const { return saveMapImageAction_; }
    QAction* saveGameAction() const { return saveGameAction_; }
    QAction* revertAction() const { return revertAction_; }
    const std::array<QAction*, layout::kPlaneChoiceCount>& planeActions() const { return planeActions_; }
    QAction* gridAction() const { return gridAction_; }
    // View > Game Images: checked while the map shows the images look.
    QAction* gameImagesAction() const { return gameImagesAction_; }
    QAction* zoomInAction() const { return zoomInAction_; }
    QAction* zoomOutAction() const { return zoomOutAction_; }
    QAction* actualSizeAction() const { return actualSizeAction_; }
    QAction* zoomToFitAction() const { return zoomToFitAction_; }
    QMenu* editMenu() const { return editMenu_; }
    QAction* findAction() const { return findAction_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }
    QAction* cutAction() const { return cutAction_; }
    QAction* copyAction() const { return copyAction_; }
    QAction* pasteAction() const { return pasteAction_; }
    QAction* deleteAction() const { return deleteAction_; }
    QAction* replaceCodesAction() const { return replaceCodesAction_; }
    QAction* editMapsAction() const { return editMapsAction_; }
    QAction* addMapAction() const { return addMapAction_; }
    QAction* addMapCopyAction() const { return addMapCopyAction_; }
    QAction* removeLastMapAction() const { return removeLastMapAction_; }
    // The find window once Edit > Find has made it, nullptr before.
    FindWindow* findWindow() const { return findWindow_; }
    QAction* walkAction() const { return walkAction_; }
    // The walk window once View > Walk From Here has made it, nullptr before.
    WalkWindow* walkWindow() const { return walkWindow_; }

    // The size the window opens with: today's panels with room for the legend, and the status bar.
    QSize defaultSize() const { return placement_.defaultSize(); }
    // Before the window is first shown: shrinks and moves it, as far as its minimum allows, to lie
    // inside available, the screen's free area.
    void fitIntoScreen(const QRect& available) { placement_.fitInto(available); }
    // Whether the user has changed the window's size, which then goes to the settings file.
    bool sizeChangedByUser() const { return placement_.sizeChangedByUser(); }
    QMenu* helpMenu() const { return helpMenu_; }
    QAction* aboutAction() const { return aboutAction_; }
    const std::array<QAction*, layout::kEpisodeCount>& episodeActions() const { return episodeActions_; }
    const std::array<QAction*, layout::kPanelCount>& panelActions() const { return panelActions_; }
    QAction* paletteAction() const { return paletteAction_; }
    // The palette window once View > Palette has made it, nullptr before.
    PaletteWindow* paletteWindow() const { return paletteWindow_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Menu entries' status tips (hovering a menu sends them, empty ones too) show over the
    // status bar's message for as long as they last, then give it back.
    bool event(QEvent* event) override;

private:
    void buildPanels();
    void buildMenus();
    // Connects a menu command to its handler, run as a command.
    void onTriggered(QAction* action, std::function<void()> handler);
    // A View command chosen while the View menu is disabled (by its shortcut) does nothing.
    void onViewTriggered(QAction* action, std::function<void()> handler);
    void showMessage(const MessageRequest& request);
    void buildMapCommands();
    void buildEditCommands();
    // Edit > Cut, Copy, Paste and Delete of the map selection; Replace Codes, the edit mode and
    // the commands that add and remove maps.
    void buildSelectionCommands();
    void buildMapEditCommands();
    void updateMapEditCommands();
    void buildSavingCommands();
    // After a folder opened: the edits a run that ended without saving them left in its journal,
    // offered back (as one step), saying when the game folder changed since; then the journal of
    // this run starts.
    void offerJournaledEdits();
    // A new journal of the open folder, its first step the edits as they stand (none: empty).
    void startJournal();
    // After every step, undo and redo: the edits as they stand, on the disk.
    void journalStep();
    // The edits were saved or let go: the journal goes.
    void discardJournal();
    void updateSavingCommands();
    // Every panel, the Edit menu and the title follow the edits after a step, an undo or a redo.
    void showEdited();
    void updateEditCommands();
    // Enables the commands that depend on the panel on show.
    void updatePanelCommands();
    // With the controls disabled, the View menu still offers the episodes (and nothing else).
    void offerEpisodesOnly();

    // Puts the episode of the session held on show: its lists, or, for a stopped one, the window
    // disabled but for the episode commands.
    void showEpisode();
    // The check marks of the episode commands follow the episode on show.
    void showEpisodeChecks();
    // The episode commands offered follow the session held.
    void showEpisodeOffers();
    // Says in the status bar why the last episode read stopped, when it did.
    void showStopNote(const std::string& note);
    // What the find window offers as the user types: the names of the episode's symbols.
    void offerSymbolNames();
    // The title for what is on show.
    void showTitle();
    // Every change of the session held (an open, a switch, an edit) ends here: the windows that
    // draw from it are given the new one.
    void followSession();
    // The map shows where the walk view's eye stands while it walks the map on show.
    void showWalker();

    const AppInfo app_;
    const AppPaths paths_;
    std::unique_ptr<UiServices> ownServices_;
    UiServices* services_;
    std::unique_ptr<AudioOutput> ownAudio_;
    AudioOutput* audio_;

    SessionHolder session_;
    WorkRunner work_;
    WindowPlacement placement_;
    bool controlsEnabled_ = true;
    int currentPanel_ = layout::kMapsPanel;
    std::unique_ptr<IniDocument> settings_;
    RecentFoldersMenu* recentMenu_ = nullptr;
    bool shutDown_ = false;
    std::string exportFolder_;  // the folder of the last export chosen in this run, without settings
    std::string stateFile_;     // where stateText() is kept, "" for nowhere
    void writeState() const;

    MapsPanel* mapsPanel_ = nullptr;
    ImagesPanel* imagesPanel_ = nullptr;
    SoundsPanel* soundsPanel_ = nullptr;
    std::array<Panel*, layout::kPanelCount> panels_{};
    QStackedLayout* panelStack_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    bool showingTip_ = false;  // a status tip is over the message
    QString shownTip_;         // the tip on show
    QString keptStatus_;       // the message the tip covers
    QAction* openAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* exportAllAction_ = nullptr;
    QAction* unpackAction_ = nullptr;
    QAction* packAction_ = nullptr;
    QAction* saveModAction_ = nullptr;
    QAction* applyModAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    std::array<QAction*, layout::kEpisodeCount> episodeActions_{};
    std::array<QAction*, layout::kPanelCount> panelActions_{};
    QAction* paletteAction_ = nullptr;
    PaletteWindow* paletteWindow_ = nullptr;
    QAction* saveMapImageAction_ = nullptr;
    QAction* saveGameAction_ = nullptr;
    QAction* revertAction_ = nullptr;
    std::string lastSaveFolder_;  // the last game folder saved in this run
    bool askingToLeave_ = false;  // the question of unsaved edits is open
    std::unique_ptr<EditJournal> journal_;  // of the open folder's edits; none without a state folder
    // Journaled edits that could not be restored stay on the disk for the next start: nothing
    // journals over them until another folder is opened.
    bool keepOldJournal_ = false;
    std::array<QAction*, layout::kPlaneChoiceCount> planeActions_{};
    QAction* gridAction_ = nullptr;
    QAction* gameImagesAction_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    QAction* actualSizeAction_ = nullptr;
    QAction* zoomToFitAction_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* findAction_ = nullptr;
    // Edit > Undo and Redo take back the symbol file's image keys too, in one order with the
    // game's edits: every step made, none for a step of the game's history, and how many are done.
    std::vector<std::optional<CodeImageKeyEdit>> steps_;
    size_t stepsDone_ = 0;
    void recordStep(std::optional<CodeImageKeyEdit> step);
    // Writes a symbol step's side again and shows the symbol file as it then is.
    void applySymbolStep(const CodeImageKeyEdit& step, bool forward);
    // The file a change of the episode's image keys goes into.
    std::string symbolFileToEdit() const;
    void reportSaveError(const std::string& title, const std::string& text);
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* replaceCodesAction_ = nullptr;
    QAction* editMapsAction_ = nullptr;
    QAction* addMapAction_ = nullptr;
    QAction* addMapCopyAction_ = nullptr;
    QAction* removeLastMapAction_ = nullptr;
    FindWindow* findWindow_ = nullptr;
    QAction* walkAction_ = nullptr;
    WalkWindow* walkWindow_ = nullptr;

    QMenu* helpMenu_ = nullptr;
    QAction* aboutAction_ = nullptr;
};

}  // namespace gf
