// Keyboard focus for the windows the program opens over its main window: a prompt takes it when
// it opens, and gives it back to the window it was opened over when it closes.
#pragma once

class QWidget;

namespace gf {

// From now on, each time window is shown it is raised and asks to be the active window (a window
// manager may otherwise leave the keys with the window before), and when it is hidden the
// window it belongs to becomes the active one again. That window's keys go back to the widget
// that had them before, or to otherwise when none of its widgets had them.
void takeFocusWhenShown(QWidget& window, QWidget* otherwise = nullptr);

// Shows window, or raises it when it is shown already, and makes it the active window.
void bringToFront(QWidget& window);

}  // namespace gf
