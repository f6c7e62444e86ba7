// The main window's place and size, restored from and stored into the settings file.
#include "ui/WindowPlacement.h"

#include <string>

#include <QLayout>
#include <QMainWindow>

#include "settings/IniDocument.h"

namespace gf {

namespace {

// The settings file keeps the window's place and size only once the user has changed its size.
constexpr const char* kWindowSection = "Window";
constexpr const char* kWindowLeftKey = "Left";
constexpr const char* kWindowTopKey = "Top";
constexpr const char* kWindowWidthKey = "Width";
constexpr const char* kWindowHeightKey = "Height";
constexpr const char* kWindowMaximizedKey = "Maximized";

}  // namespace

void WindowPlacement::openAtDefaultSize(const QSize& client) {
    placing_ = true;
    // The window's size for that client area: the menu and status bars around it, as the
    // layout puts them.
    QWidget* central = window_.centralWidget();
    const QSize ownMinimum = central->minimumSize();
    central->setMinimumSize(client);
    window_.layout()->activate();
    QSize size = window_.minimumSizeHint();
    central->setMinimumSize(ownMinimum);
    window_.layout()->invalidate();
    window_.layout()->activate();
    window_.resize(size);
    defaultSize_ = window_.size();
    placing_ = false;
}

void WindowPlacement::fitInto(const QRect& available) {
    // A window larger than the screen would hide its right and bottom edges, and the controls
    // there, off the screen.
    const QSize fitted = window_.size().boundedTo(available.size()).expandedTo(window_.minimumSizeHint());
    if (fitted == window_.size() && available.contains(window_.geometry())) return;
    placing_ = true;
    QRect place(window_.geometry().topLeft(), fitted);
    if (!available.contains(place)) place.moveTopLeft(available.topLeft());
    window_.setGeometry(place);
    if (!sizeChangedByUser_) defaultSize_ = window_.size();
    placing_ = false;
}

void WindowPlacement::noteResize(const QSize& size) {
    if (!placing_ && defaultSize_.isValid() && size != defaultSize_) sizeChangedByUser_ = true;
}

void WindowPlacement::restore(const IniDocument& ini) {
    const int width = ini.readLong(kWindowSection, kWindowWidthKey);
    const int height = ini.readLong(kWindowSection, kWindowHeightKey);
    if (width <= 0 || height <= 0) return;
    // The user changed the size once; the file keeps following the window from now on.
    sizeChangedByUser_ = true;
    placing_ = true;
    // The file holds the client area, as geometry() and normalGeometry() give it; move() would
    // take the place as the frame's and shift the window by the frame's border at every start.
    const QPoint topLeft(ini.readLong(kWindowSection, kWindowLeftKey), ini.readLong(kWindowSection, kWindowTopKey));
    window_.setGeometry(QRect(topLeft, QSize(width, height).expandedTo(window_.minimumSizeHint())));
    if (ini.readLong(kWindowSection, kWindowMaximizedKey) != 0) window_.setWindowState(Qt::WindowMaximized);
    placing_ = false;
}

void WindowPlacement::store(IniDocument& settings) const {
    if (!sizeChangedByUser_) return;
    // A maximised window keeps the size it returns to.
    const bool maximized = window_.isMaximized();
    const QRect normal = maximized ? window_.normalGeometry() : window_.geometry();
    const struct {
        const char* key;
        int value;
    } values[] = {
        {kWindowLeftKey, normal.x()},       {kWindowTopKey, normal.y()},
        {kWindowWidthKey, normal.width()},  {kWindowHeightKey, normal.height()},
        {kWindowMaximizedKey, maximized ? 1 : 0},
    };
    const IniDocument::SaveBatch oneSave(settings);
    for (const auto& v : values) settings.writeValue(kWindowSection, v.key, std::to_string(v.value));
}

}  // namespace gf
