// The place of a tool window: a few candidate corners, scored by what they cover.
#include "ui/ToolWindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace gf {

namespace {

// Picks the top left corner of a tool window. A place right of the main window, then one left of
// it, is returned at once if the window fits there; otherwise each pairing of the candidate x and
// y values is pushed inside room and scored with coveredArea, and the lowest score wins.
constexpr int kGap = 8;  // between the main window and one beside it

// The width is widened first, so the product is computed in 64 bits.
int64_t coveredArea(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : int64_t{both.width()} * both.height();
}

}  // namespace

QPoint toolWindowPlace(const QRect& main, const QSize& size, const QRect& room, const QRect& keepClear) {
    // The max keeps lastX from falling below room.left() for a window wider than room; std::clamp
    // needs its bounds in order.
    const int lastX = room.left() + std::max(0, room.width() - size.width());
    const int lastY = room.top() + std::max(0, room.height() - size.height());
    const auto inRoom = [&](int x, int y) {
        return QPoint(std::clamp(x, room.left(), lastX), std::clamp(y, room.top(), lastY));
    };
    const bool fitsHigh = size.height() <= room.height();
    // QRect::right() is the last column inside: for main at 0 and 1000 wide it is 999, so the
    // window starts at 1008.
    const int right = main.right() + 1 + kGap;
    if (fitsHigh && right >= room.left() && right + size.width() <= room.right() + 1) return inRoom(right, main.top());
    const int left = main.left() - kGap - size.width();
    if (fitsHigh && left >= room.left() && main.left() - kGap <= room.right() + 1) return inRoom(left, main.top());

    const int xs[] = {lastX, room.left(), keepClear.right() + 1, keepClear.left() - size.width(), right, left};
    const int ys[] = {lastY, room.top(), keepClear.bottom() + 1, keepClear.top() - size.height(), main.top()};
    QPoint best = inRoom(lastX, lastY);
    std::tuple<int64_t, int64_t> bestScore{INT64_MAX, INT64_MAX};
    for (const int x : xs)
        for (const int y : ys) {
            const QPoint at = inRoom(x, y);
            const QRect placed(at, size);
            const std::tuple<int64_t, int64_t> score{coveredArea(placed, keepClear), coveredArea(placed, main)};
            // Tuples compare keepClear first and main only on a tie. The strict comparison keeps
            // the earliest of equal places, so the bottom right corner, tried first, wins them.
            if (score < bestScore) {
                bestScore = score;
                best = at;
            }
        }
    return best;
}

}  // namespace gf
