// What the main window tells of itself: the state text for tests that drive the real program from
// outside, and the sizes it is given.
#include "ui/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "base/FileSystem.h"

namespace gf {

namespace {

std::string listState(const char* name, const ItemList& list) {
    const int selected = list.selectedIndex();
    return std::string(name) + "=" + std::to_string(list.count()) + " " +
           (selected < 0 ? std::string("-") : list.item(selected).text) + "\n";
}

}  // namespace

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placement_.noteResize(event->size());
}

bool MainWindow::event(QEvent* event) {
    if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    QStatusBar* bar = statusBar();
    if (!tip.isEmpty()) {
        if (!showingTip_) keptStatus_ = bar->currentMessage();
        showingTip_ = true;
        shownTip_ = tip;
        bar->showMessage(tip);
    } else if (showingTip_) {
        showingTip_ = false;
        // A message given while the tip showed is newer than the one it covered: it stays.
        if (bar->currentMessage() == shownTip_) bar->showMessage(keptStatus_);
    }
    return true;
}

std::string MainWindow::stateText() const {
    std::string text = "panel=" + std::string(layout::kPanelCaptions[currentPanel_]) + "\n";
    text += "episode=" + std::to_string(episode().number) + "\n";
    text += std::string("enabled=") + (controlsEnabled_ ? "yes" : "no") + "\n";
    text += listState("maps", mapsPanel_->mapList());
    text += listState("groups", imagesPanel_->groupList());
    text += listState("images", imagesPanel_->imageList());
    text += listState("sounds", soundsPanel_->soundList());
    // The game files the edits change, and whether any edit is unsaved.
    std::string edited;
    for (const std::string& name : history().edits().changedFiles()) edited += (edited.empty() ? "" : " ") + name;
    text += "edited=" + (edited.empty() ? std::string("-") : edited) + "\n";
    text += std::string("unsaved=") + (hasUnsavedEdits() ? "yes" : "no") + "\n";
    return text;
}

void MainWindow::writeState() const {
    if (stateFile_.empty()) return;
    const std::string text = stateText();
    try {
        // Whole or not at all, so that a reader never sees half a state.
        writeFileAtomic(stateFile_, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    } catch (const RuntimeError&) {
        // A state nobody can be given is no reason to stop the window.
    }
}

}  // namespace gf
