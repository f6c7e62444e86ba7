// The main window: three stacked panels (Maps, Walls/Sprites, Sounds), the File and View menus,
// and the sequences that load a game folder and an episode.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

#include "gamedata/GameState.h"
#include "gamedata/RuntimeError.h"
#include "picture/Raster.h"
#include "settings/clsINI.h"
#include "ui/PictureBox.h"
#include "ui/QtListBox.h"
#include "ui/UiServices.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace gf {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // services: how the window shows messages and dialogs; nullptr for the real Qt ones. A
    // caller's services must outlive the window.
    explicit frmMain(UiServices* services = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // Run-time state.
    GameState State;
    int32_t CurrentFrame = 0;  // 0 Maps, 1 Walls/Sprites, 2 Sounds
    Bytes CurrentBitmap;       // bitmap file image of the image last shown
    std::unique_ptr<clsINI> SettingsIni;
    Bitmap picMapSurface{448, 448, false};  // what picMap shows

    // Controls.
    std::array<QGroupBox*, 3> fra{};
    std::unique_ptr<QtListBox> lstMap, lstGroup, lstImage, lstSound;
    PictureBox* picMap = nullptr;
    PictureBox* pic = nullptr;
    QLabel* lbl = nullptr;
    QPlainTextEdit* txt = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileExportAll = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuView = nullptr;
    std::array<QAction*, 3> mnuViewEpisode{};
    std::array<QAction*, 3> mnuViewFrame{};

    // Start-up, before the window is first shown.
    void Form_Load();
    // The window is closing.
    void Form_Unload();

    void mnuFileOpen_Click();
    // Loads everything from State.GameFolder; true when the whole sequence ran. Reports its
    // own errors.
    bool OpenGameFolder();
    void mnuViewEpisode_Click(int Index);
    void mnuViewFrame_Click(int Index);
    void mnuFileExit_Click();
    void mnuFileExport_Click();
    void mnuFileExportAll_Click();
    void lstGroup_Click();
    void lstImage_Click();
    void lstMap_Click();

    // Enables or disables the panels and the commands that need data; empties the panels when
    // disabling.
    void EnableControls(bool Enabled);
    // Shows "Error: <number>\r\nDescription: <description>" under the title "Error" with the stop
    // icon; nothing for error number 0.
    void ShowError(int number, const std::string& description);
    void ShowError(const RuntimeError& error) { ShowError(error.Number(), error.Description()); }

    // Runs one command: a run-time error that leaves it is reported with ShowError and the
    // window goes on.
    void RunCommand(const std::function<void()>& command);

    // The settings file beside the program: <program folder>/<executable name>.ini.
    static std::string SettingsFilePath();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPanels();
    void BuildMenus();
    // Connects a menu command to its handler, run as a command.
    void OnTriggered(QAction* action, std::function<void()> handler);
    // A View command chosen while the View menu is disabled (by its shortcut) does nothing.
    void OnViewTriggered(QAction* action, std::function<void()> handler);
    void ShowMapSurface();
    void ShowMessage(const MessageRequest& request);

    std::unique_ptr<UiServices> ownServices_;
    UiServices* services_;
    bool unloaded_ = false;
    // The image CurrentBitmap holds (group, image), or -1 when it holds none.
    int32_t currentBitmapGroup_ = -1;
    int32_t currentBitmapImage_ = -1;
    IniSaveErrorReporter previousIniReporter_;
};

}  // namespace gf
