// Steps and turns of the eye of the first-person view.
#include "walkview/WalkMove.h"

#include <cmath>

namespace gf {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isWall(const WalkScene& scene, int x, int y) {
    return scene.textures.solid[scene.cells[static_cast<size_t>(y * kMapSide + x)] & 0xFFu];
}

// Whether the box of half-side kWalkWallMargin around (x, y) lies inside the map and touches no
// wall cell that the box around `from` does not touch.
bool mayStand(const WalkScene& scene, double fromX, double fromY, double x, double y) {
    const double m = kWalkWallMargin;
    if (x - m < 0.0 || y - m < 0.0 || x + m >= kMapSide || y + m >= kMapSide) return false;
    const int x0 = static_cast<int>(std::floor(x - m)), x1 = static_cast<int>(std::floor(x + m));
    const int y0 = static_cast<int>(std::floor(y - m)), y1 = static_cast<int>(std::floor(y + m));
    const double fx0 = std::floor(fromX - m), fx1 = std::floor(fromX + m);
    const double fy0 = std::floor(fromY - m), fy1 = std::floor(fromY + m);
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const bool touchedBefore = cx >= fx0 && cx <= fx1 && cy >= fy0 && cy <= fy1;
            if (!touchedBefore && isWall(scene, cx, cy)) return false;
        }
    return true;
}

}  // namespace

WalkEye steppedEye(const WalkScene& scene, const WalkEye& eye, double distance) {
    const double radians = eye.angle * kPi / 180.0;
    const double dx = distance * std::cos(radians), dy = -distance * std::sin(radians);
    WalkEye moved = eye;
    if (mayStand(scene, moved.x, moved.y, moved.x + dx, moved.y)) moved.x += dx;
    if (mayStand(scene, moved.x, moved.y, moved.x, moved.y + dy)) moved.y += dy;
    return moved;
}

WalkEye turnedEye(const WalkEye& eye, double degrees) {
    WalkEye turned = eye;
    turned.angle = std::fmod(eye.angle + degrees, 360.0);
    if (turned.angle < 0.0) turned.angle += 360.0;
    return turned;
}

}  // namespace gf
