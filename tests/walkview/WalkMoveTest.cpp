// Tests of walking in the first-person view: walls and the map's edge block, the eye slides along
// a wall, and an eye put into a wall walks out of it.
#include "walkview/WalkMove.h"

#include <gtest/gtest.h>

namespace gf::test {
namespace {

// A corridor of open cells (1, 5) to (12, 5) between walls (code 1) on rows 4 and 6 and at
// (0, 5) and (13, 5); a pillar at (30, 30) in the open.
WalkScene corridorScene() {
    WalkScene scene;
    scene.textures.solid[1] = true;
    auto wall = [&](int x, int y) { scene.cells[static_cast<size_t>(y * kMapSide + x)] = 1; };
    for (int x = 0; x <= 13; ++x) {
        wall(x, 4);
        wall(x, 6);
    }
    wall(0, 5);
    wall(13, 5);
    wall(30, 30);
    // Plane 1 never blocks, whatever its code.
    scene.cells[static_cast<size_t>(5 * kMapSide + 8)] |= 1 << 8;
    return scene;
}

WalkEye walk(const WalkScene& scene, WalkEye eye, double step, int steps) {
    for (int i = 0; i < steps; ++i) eye = steppedEye(scene, eye, step);
    return eye;
}

TEST(WalkMoveTest, WallsStopTheEyeAtItsMargin) {
    const WalkScene scene = corridorScene();
    // East along the corridor: the end wall's face is x = 13, so the eye stops short of 12.8.
    const WalkEye east = walk(scene, eyeAtCell(2, 5, 0), 0.125, 200);
    EXPECT_LT(east.x, 13.0 - kWalkWallMargin);
    EXPECT_GT(east.x, 13.0 - kWalkWallMargin - 0.125);
    EXPECT_DOUBLE_EQ(east.y, 5.5);
    // Back west the same way, to the face at x = 1.
    const WalkEye west = walk(scene, east, -0.125, 200);
    EXPECT_GE(west.x, 1.0 + kWalkWallMargin);
    EXPECT_LT(west.x, 1.0 + kWalkWallMargin + 0.125);
    // A small step into the north wall from the middle of the corridor is refused whole.
    const WalkEye north = steppedEye(scene, eyeAtCell(5, 5, 90), 0.4);
    EXPECT_DOUBLE_EQ(north.y, 5.5);
    EXPECT_DOUBLE_EQ(steppedEye(scene, eyeAtCell(5, 5, 90), 0.25).y, 5.25);
}

TEST(WalkMoveTest, TheEyeSlidesAlongAWall) {
    // North-east into the corridor's north wall: y stays off the face at y = 5, x goes on.
    const WalkEye eye = walk(corridorScene(), eyeAtCell(3, 5, 45), 0.1, 30);
    EXPECT_GE(eye.y, 5.0 + kWalkWallMargin);
    EXPECT_GT(eye.x, 3.5 + 30 * 0.1 * 0.7);
    EXPECT_DOUBLE_EQ(eye.angle, 45.0);
}

TEST(WalkMoveTest, TheMapsEdgeBlocks) {
    WalkScene open;  // no wall at all
    const WalkEye west = walk(open, eyeAtCell(1, 40, 180), 0.25, 40);
    EXPECT_GE(west.x, kWalkWallMargin);
    EXPECT_LT(west.x, kWalkWallMargin + 0.25);
    const WalkEye south = walk(open, eyeAtCell(40, 62, 270), 0.25, 40);
    EXPECT_LT(south.y, kMapSide - kWalkWallMargin);
}

TEST(WalkMoveTest, AnEyeInAWallWalksOutButNotIntoAnother) {
    const WalkScene scene = corridorScene();
    // From inside the pillar at (30, 30), out to the south.
    const WalkEye out = walk(scene, eyeAtCell(30, 30, 270), 0.25, 8);
    EXPECT_DOUBLE_EQ(out.y, 30.5 + 8 * 0.25);
    // Back north it stops at the pillar's face.
    const WalkEye north = walk(scene, turnedEye(out, 180), 0.25, 20);
    EXPECT_GE(north.y, 31.0 + kWalkWallMargin);
    // From inside the corridor's north wall at (5, 4): out south into the corridor, not on into
    // the wall of row 6.
    const WalkEye across = walk(scene, eyeAtCell(5, 4, 270), 0.1, 40);
    EXPECT_LT(across.y, 6.0 - kWalkWallMargin);
    EXPECT_GT(across.y, 6.0 - kWalkWallMargin - 0.1);
}

TEST(WalkMoveTest, TurnsKeepTheAngleWithinAWholeTurn) {
    const struct {
        double from, by, to;
    } cases[] = {{0, 7.5, 7.5}, {350, 20, 10}, {10, -20, 350}, {90, 360, 90}, {0, -720, 0}, {180, 0, 180}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(turnedEye({1.5, 1.5, c.from}, c.by).angle, c.to) << c.from << " " << c.by;
}

}  // namespace
}  // namespace gf::test
