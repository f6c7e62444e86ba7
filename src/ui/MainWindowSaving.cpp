// File > Save as New Game Folder... and Revert All Edits of the main window, and the question of
// edits not saved before the window closes or another folder opens.
#include "ui/MainWindow.h"

#include <atomic>

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "base/FileSystem.h"
#include "modding/SaveGame.h"

namespace gf {

namespace {

constexpr const char* kSaveFolderTitle = "Save as New Game Folder: a New or Empty Folder";
constexpr const char* kSaveProgressTitle = "Save as New Game Folder";
constexpr const char* kRevertStepText = "Revert All Edits";

// Whether a and b hold the same edits, item for item.
bool sameEdits(const GameEdits& a, const GameEdits& b) {
    if (a.changedFiles() != b.changedFiles()) return false;
    for (const std::string& name : a.changedFiles())
        if (!a.sameEditsOf(b, name)) return false;
    return true;
}

}  // namespace

void MainWindow::buildSavingCommands() {
    // Under the recent folders, before Export: what is saved is the game itself.
    QAction* before = exportAction_;
    saveGameAction_ = new QAction(QString::fromUtf8(layout::kSaveGameCommand.caption), fileMenu_);
    saveGameAction_->setShortcut(QKeySequence(QString::fromUtf8(layout::kSaveGameCommand.shortcut)));
    revertAction_ = new QAction(QString::fromUtf8(layout::kRevertCommand.caption), fileMenu_);
    fileMenu_->insertAction(before, saveGameAction_);
    fileMenu_->insertAction(before, revertAction_);
    fileMenu_->insertSeparator(before);
    onTriggered(saveGameAction_, [this] { saveAsNewGameFolder(true); });
    onTriggered(revertAction_, [this] { revertAllEdits(); });
    updateSavingCommands();
}

void MainWindow::updateSavingCommands() {
    if (saveGameAction_ == nullptr) return;
    saveGameAction_->setEnabled(session().isOpen());
    revertAction_->setEnabled(session().isOpen() && !history().edits().empty());
}

bool MainWindow::hasUnsavedEdits() const { return history().modified() && !history().edits().empty(); }

bool MainWindow::saveAsNewGameFolder(bool offerToOpen) {
    if (!session().isOpen()) return false;
    // Beside the game folder (selected, so the user makes a new folder next to it), later beside
    // the folder saved last.
    const std::string start = lastSaveFolder_.empty() ? gameFolder() : lastSaveFolder_;
    const std::string target = services_->askFolder(start, this, kSaveFolderTitle, true);
    if (target.empty()) return false;
    lastSaveFolder_ = target;
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    // The session as it was when the save began: the folder and the edits it writes stay alive
    // whatever the window does meanwhile.
    const Session saved = session();
    const ExportAllResult result =
        work_.run(kSaveProgressTitle, [&](const ExportProgressReport& report, const std::atomic<bool>& cancel) {
            SaveGameOptions options;
            options.progress = report;
            options.cancel = &cancel;
            return saveGameFolder(saved.game().folder, target, options);
        });
    busy.restore();
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString("Save cancelled: nothing was written to " + target));
        return false;
    }
    // Edits made while the save ran are not in it.
    if (sameEdits(saved.edits(), history().edits())) {
        session_.markSaved();
        // Nothing is left to restore; the next step starts a journal again.
        discardJournal();
    }
    showTitle();
    statusBar()->showMessage(QString::fromStdString("New game folder saved to " + target));
    if (!offerToOpen) return true;
    const std::string text = "The game with its edits is saved as a new game folder:\r\n" + target +
                             "\r\n\r\nOpen it now?";
    if (!services_->askYesNo(this, {app_.title, text, MessageIcon::Program, MessageButtons::Ok, {}})) return true;
    setGameFolder(target);
    openGameFolder();
    return true;
}

void MainWindow::revertAllEdits() {
    if (history().edits().empty()) return;
    // One step like any other, so Undo brings the edits back.
    applyEdit(kRevertStepText, GameEdits{});
}

bool MainWindow::mayLeaveEdits() {
    if (!hasUnsavedEdits()) return true;
    // A second close while the question or its save is still open waits for the first.
    if (askingToLeave_) return false;
    askingToLeave_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{askingToLeave_};
    const std::string text = "The game has edits that are not saved.\r\n\r\nSave them as a new game folder first?";
    switch (services_->askUnsavedEdits(this, {app_.title, text, MessageIcon::None, MessageButtons::Ok, {}})) {
    case UnsavedChoice::Save:
        try {
            return saveAsNewGameFolder(false);
        } catch (const RuntimeError& error) {
            // The edits stay, and so does the window: the user may save elsewhere.
            showError(error);
            return false;
        }
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        break;
    }
    return false;
}

}  // namespace gf
