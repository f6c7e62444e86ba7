// Where the main window sits and how big it is: the size it opens with, and its place and size in
// the settings file once the user has changed its size.
#pragma once

#include <QRect>
#include <QSize>

class QMainWindow;

namespace gf {

class IniDocument;

class WindowPlacement {
public:
    // window must outlive the placement.
    explicit WindowPlacement(QMainWindow& window) : window_(window) {}

    // Sizes the window so that its central widget is client large (defaultSize), or as much of
    // it as the screen's free area holds; the window's minimum stays what its controls need.
    void openAtDefaultSize(const QSize& client);
    QSize defaultSize() const { return defaultSize_; }
    // Shrinks the window, down to its minimum, and moves it so that it lies inside available
    // (the screen's free area), before it is first shown.
    void fitInto(const QRect& available);
    // Whether the user has changed the window's size, which then goes to the settings file.
    bool sizeChangedByUser() const { return sizeChangedByUser_; }
    // The window's resizeEvent: a size other than the default that the window did not set itself
    // is the user's.
    void noteResize(const QSize& size);

    // The window's place and size from settings, if the user ever changed its size.
    void restore(const IniDocument& settings);
    // The window's place and size into settings, with one save, once the user has changed its size.
    void store(IniDocument& settings) const;

private:
    QMainWindow& window_;
    QSize defaultSize_;
    bool sizeChangedByUser_ = false;
    bool placing_ = false;  // a resize of the window's own, not the user's
};

}  // namespace gf
