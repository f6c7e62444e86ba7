// Tests of where the Find window opens: beside the main window, else off the map.
#include <gtest/gtest.h>

#include "ui/ToolWindowPlacement.h"

namespace gf::test {
namespace {

struct PlaceCase {
    const char* what;
    QRect main, room, map;
    QPoint expected;
};

// A 360 × 420 Find window; the main window 880 × 530 with its map at (152, 47), 448 × 448.
TEST(ToolWindowPlacementTest, BesideTheMainWindowElseOffTheMap) {
    const QSize find(360, 420);
    const QRect map(152, 47, 448, 448);
    const PlaceCase cases[] = {
        {"room on the right", {0, 0, 880, 530}, {0, 0, 1920, 1080}, map, {888, 0}},
        {"room on the left only", {1000, 100, 920, 530}, {0, 0, 1920, 1080}, {1152, 147, 448, 448}, {632, 100}},
        // 144 pixels right of the window, 170 below it: the window goes right of the map, as low as
        // the screen lets it (x 664..1023 covers 216 columns of the window, y 280..699 its last 250 rows).
        {"1024 x 700 screen", {0, 0, 880, 530}, {0, 0, 1024, 700}, map, {664, 280}},
        {"a screen with a panel on top", {0, 30, 880, 530}, {0, 30, 1024, 670}, map.translated(0, 30), {664, 280}},
        {"no map on show", {0, 0, 880, 530}, {0, 0, 1024, 700}, {}, {664, 280}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = toolWindowPlace(c.main, find, c.room, c.map);
        EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
        EXPECT_FALSE(QRect(at, find).intersects(c.map));
        EXPECT_TRUE(c.room.contains(QRect(at, find)));
    }
}

TEST(ToolWindowPlacementTest, AWindowLargerThanTheScreenStartsAtItsTopLeft) {
    EXPECT_EQ(toolWindowPlace({0, 0, 880, 530}, {1200, 800}, {0, 0, 1024, 700}, {152, 47, 448, 448}), QPoint(0, 0));
}

}  // namespace
}  // namespace gf::test
