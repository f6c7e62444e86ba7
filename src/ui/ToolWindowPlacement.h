// Where a tool window (Find) opens: beside the main window, or where it hides least of the map.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace gf {

// The top left corner, inside room (the screen's free area), for a window of size opened by the
// main window at main (its frame): right of it, else left of it, where the screen has room for
// the whole window; else the place that covers the least of keepClear (the map on show), and of
// those the one that covers the least of the main window, so that the legend and the list stay
// in sight as far as they can. A window larger than room goes to room's top left corner.
QPoint toolWindowPlace(const QRect& main, const QSize& size, const QRect& room, const QRect& keepClear);

}  // namespace gf
