// The journal of the main window's unsaved edits: every step written to the user's state folder as
// it is taken, and the edits a killed or crashed run left offered back when its folder opens again.
#include "ui/MainWindow.h"

#include <QStatusBar>

#include "edit/EditJournal.h"

namespace gf {

namespace {

constexpr const char* kRestoreStepText = "Restore Unsaved Edits";

std::string stepsText(size_t steps) { return std::to_string(steps) + (steps == 1 ? " step" : " steps"); }

}  // namespace

void MainWindow::offerJournaledEdits() {
    keepOldJournal_ = false;
    const std::string stateFolder = paths_.stateFolder();
    if (stateFolder.empty() || !session().isOpen()) return;
    const JournalRestore found = findRestorable(stateFolder, game().folder);
    bool restore = false;
    if (found.verdict == JournalRestore::Verdict::Restorable || found.verdict == JournalRestore::Verdict::FolderChanged) {
        std::string text = "Edits of this game folder were not saved when the program last ended (" +
                           stepsText(found.steps) + ").";
        if (found.verdict == JournalRestore::Verdict::FolderChanged)
            text += "\r\n\r\nThe game folder has changed since: " + found.reason +
                    " The edits may not fit it any more.";
        text += "\r\n\r\nRestore them?";
        restore = services_->askYesNo(this, {app_.title, text, MessageIcon::Program, MessageButtons::Ok, {}});
    }
    // A journal refused is replaced by the new one, which starts empty; restored edits are the
    // first step of the new one.
    journal_.reset();
    if (restore) {
        try {
            applyEdit(kRestoreStepText, found.edits);
        } catch (const RuntimeError& error) {
            // The edits are not thrown away for that: they stay journaled for the next start.
            keepOldJournal_ = true;
            showError(error);
            statusBar()->showMessage(QStringLiteral("Edits are not journaled: the journaled edits that could not be "
                                                    "restored are kept for the next start."));
            return;
        }
    }
    if (!journal_) startJournal();
}

void MainWindow::startJournal() {
    journal_.reset();
    if (keepOldJournal_) return;
    const std::string stateFolder = paths_.stateFolder();
    if (stateFolder.empty() || !session().isOpen()) return;
    try {
        journal_ = std::make_unique<EditJournal>(EditJournal::open(stateFolder, game().folder, history().edits()));
    } catch (const RuntimeError& error) {
        // The window edits on without a journal, and says so.
        statusBar()->showMessage(QString::fromStdString("Edits are not journaled: " + error.description()));
    }
}

void MainWindow::journalStep() {
    if (!session().isOpen()) return;
    if (!journal_) {
        startJournal();
        return;
    }
    try {
        journal_->append(history().edits());
    } catch (const RuntimeError& error) {
        journal_.reset();
        statusBar()->showMessage(QString::fromStdString("Edits are not journaled: " + error.description()));
    }
}

void MainWindow::discardJournal() {
    if (!journal_) return;
    try {
        journal_->discard();
    } catch (const RuntimeError&) {
        // A journal that stays is offered at the next open, and can be refused then.
    }
    journal_.reset();
}

}  // namespace gf
