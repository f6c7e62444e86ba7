// What the main window keeps of itself: its place and size in the settings file once the user
// has changed the size, and the state text for tests that drive the real program from outside.
#include "ui/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QResizeEvent>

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
    if (!placingWindow_ && defaultSize_.isValid() && event->size() != defaultSize_) sizeChangedByUser_ = true;
}

void MainWindow::restoreWindowPlace() {
    const IniDocument& ini = *settings_;
    const int width = ini.readLong(layout::kWindowSection, layout::kWindowWidthKey);
    const int height = ini.readLong(layout::kWindowSection, layout::kWindowHeightKey);
    if (width <= 0 || height <= 0) return;
    // The user changed the size once; the file keeps following the window from now on.
    sizeChangedByUser_ = true;
    placingWindow_ = true;
    // The file holds the client area, as geometry() and normalGeometry() give it; move() would
    // take the place as the frame's and shift the window by the frame's border at every start.
    const QPoint topLeft(ini.readLong(layout::kWindowSection, layout::kWindowLeftKey),
                         ini.readLong(layout::kWindowSection, layout::kWindowTopKey));
    setGeometry(QRect(topLeft, QSize(width, height).expandedTo(minimumSizeHint())));
    if (ini.readLong(layout::kWindowSection, layout::kWindowMaximizedKey) != 0) setWindowState(Qt::WindowMaximized);
    placingWindow_ = false;
}

void MainWindow::storeWindowPlace() {
    if (!settings_ || !sizeChangedByUser_) return;
    // A maximised window keeps the size it returns to.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    const struct {
        const char* key;
        int value;
    } values[] = {
        {layout::kWindowLeftKey, normal.x()},       {layout::kWindowTopKey, normal.y()},
        {layout::kWindowWidthKey, normal.width()},  {layout::kWindowHeightKey, normal.height()},
        {layout::kWindowMaximizedKey, isMaximized() ? 1 : 0},
    };
    const IniDocument::SaveBatch oneSave(*settings_);
    for (const auto& v : values) settings_->writeValue(layout::kWindowSection, v.key, std::to_string(v.value));
}

std::string MainWindow::stateText() const {
    std::string text = "panel=" + std::string(layout::kPanelCaptions[currentPanel_]) + "\n";
    text += "episode=" + std::to_string(episode_->number) + "\n";
    text += std::string("enabled=") + (controlsEnabled_ ? "yes" : "no") + "\n";
    text += listState("maps", mapsPanel_->mapList());
    text += listState("groups", imagesPanel_->groupList());
    text += listState("images", imagesPanel_->imageList());
    text += listState("sounds", soundsPanel_->soundList());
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
