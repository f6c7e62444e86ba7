// The window's edits of the game: each a step of the session's history, undone and redone from
// the Edit menu, and shown by every panel at once.
#include <QAction>
#include <QMenu>

#include "ui/MainWindow.h"

namespace gf {

void MainWindow::buildEditCommands() {
    undoAction_ = editMenu_->addAction(QString::fromUtf8(layout::kUndoCommand.caption));
    undoAction_->setShortcut(QKeySequence(QString::fromUtf8(layout::kUndoCommand.shortcut)));
    onTriggered(undoAction_, [this] { undoEdit(); });
    redoAction_ = editMenu_->addAction(QString::fromUtf8(layout::kRedoCommand.caption));
    redoAction_->setShortcut(QKeySequence(QString::fromUtf8(layout::kRedoCommand.shortcut)));
    onTriggered(redoAction_, [this] { redoEdit(); });
    updateEditCommands();
}

void MainWindow::applyEdit(const std::string& text, GameEdits after) {
    if (session_.edit(text, std::move(after))) showEdited();
}

void MainWindow::undoEdit() {
    if (!history().canUndo()) return;
    session_.undo();
    showEdited();
}

void MainWindow::redoEdit() {
    if (!history().canRedo()) return;
    session_.redo();
    showEdited();
}

void MainWindow::showEdited() {
    // On the disk first: a crash while the panels read the edits again loses nothing.
    journalStep();
    for (Panel* panel : panels_) panel->showEdits();
    showTitle();
}

void MainWindow::updateEditCommands() {
    if (undoAction_ == nullptr) return;
    const auto caption = [](const layout::Command& command, const std::string& step) {
        const QString text = QString::fromUtf8(command.caption);
        return step.empty() ? text : text + QLatin1Char(' ') + QString::fromStdString(step);
    };
    undoAction_->setEnabled(history().canUndo());
    undoAction_->setText(caption(layout::kUndoCommand, history().undoText()));
    redoAction_->setEnabled(history().canRedo());
    redoAction_->setText(caption(layout::kRedoCommand, history().redoText()));
    updateSavingCommands();
}

}  // namespace gf
