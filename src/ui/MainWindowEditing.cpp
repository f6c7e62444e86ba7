// The window's edits of the game: each a step of the session's history, undone and redone from
// the Edit menu, and shown by every panel at once.
#include <QAction>
#include <QMenu>

#include "ui/FindWindow.h"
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
    if (!session_.edit(text, std::move(after))) return;
    recordStep(std::nullopt);
    showEdited();
}

void MainWindow::undoEdit() {
    if (stepsDone_ == 0) return;
    const std::optional<CodeImageKeyEdit>& step = steps_[stepsDone_ - 1];
    if (step) {
        applySymbolStep(*step, false);
    } else {
        if (!history().canUndo()) return;
        session_.undo();
    }
    --stepsDone_;
    showEdited();
}

void MainWindow::redoEdit() {
    if (stepsDone_ == steps_.size()) return;
    const std::optional<CodeImageKeyEdit>& step = steps_[stepsDone_];
    if (step) {
        applySymbolStep(*step, true);
    } else {
        if (!history().canRedo()) return;
        session_.redo();
    }
    ++stepsDone_;
    showEdited();
}

void MainWindow::showEdited() {
    // On the disk first: a crash while the panels read the edits again loses nothing.
    journalStep();
    for (Panel* panel : panels_) panel->showEdits();
    // Found cells point into the maps as they were: the search is run again on the maps as now.
    if (findWindow_ != nullptr) findWindow_->searchAgain();
    followSession();
    showTitle();
}

void MainWindow::updateEditCommands() {
    if (undoAction_ == nullptr) return;
    const auto caption = [](const layout::Command& command, const std::string& step) {
        const QString text = QString::fromUtf8(command.caption);
        return step.empty() ? text : text + QLatin1Char(' ') + QString::fromStdString(step);
    };
    const std::optional<CodeImageKeyEdit>* undo = stepsDone_ > 0 ? &steps_[stepsDone_ - 1] : nullptr;
    const std::optional<CodeImageKeyEdit>* redo = stepsDone_ < steps_.size() ? &steps_[stepsDone_] : nullptr;
    undoAction_->setEnabled(undo != nullptr && (undo->has_value() || history().canUndo()));
    undoAction_->setText(caption(layout::kUndoCommand, undo != nullptr && undo->has_value()
                                                            ? codeImageEditText(**undo)
                                                            : history().undoText()));
    redoAction_->setEnabled(redo != nullptr && (redo->has_value() || history().canRedo()));
    redoAction_->setText(caption(layout::kRedoCommand, redo != nullptr && redo->has_value()
                                                            ? codeImageEditText(**redo)
                                                            : history().redoText()));
    updateSavingCommands();
}

}  // namespace gf
