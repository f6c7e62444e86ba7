// Walking through a map in the first-person view: steps that walls block, and turns.
#pragma once

#include "walkview/WalkRenderer.h"
#include "walkview/WalkScene.h"

namespace gf {

// How near the eye comes to a wall, in cells: it stands in a box of this half-side, which never
// enters a wall cell.
inline constexpr double kWalkWallMargin = 0.2;

// The eye moved `distance` cells along its view (back for a negative distance). The move is taken
// along x and then along y, each part only when the eye's box then touches no wall cell it did
// not touch before and stays inside the map, so the eye slides along a wall it walks into, and
// an eye put into a wall can walk out of it.
WalkEye steppedEye(const WalkScene& scene, const WalkEye& eye, double distance);

// The eye turned by degrees (positive: to the left, anticlockwise on the map), its angle kept
// within [0, 360).
WalkEye turnedEye(const WalkEye& eye, double degrees);

}  // namespace gf
