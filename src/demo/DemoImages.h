// Painters of the demo game's wall and sprite images, drawn in the ramps of the demo palette.
#pragma once

#include <cstdint>

#include "demo/ArchiveBuilder.h"
#include "demo/DemoPalette.h"

namespace gf::demo {

// Walls, 64 x 64 unless told. seed varies the stones, bricks and grain.
ImageSpec paintBrickWall(Ramp brick, uint32_t seed);
ImageSpec paintStoneWall(Ramp stone, uint32_t seed, bool mossy);
ImageSpec paintWoodWall(Ramp wood, uint32_t seed);
ImageSpec paintWoodenDoor(Ramp frame, uint32_t seed);
ImageSpec paintIronGate(Ramp frame, uint32_t seed);
ImageSpec paintGreatGate(uint32_t seed);  // 96 x 128

// Sprites on a black background (index 0).
ImageSpec paintTorch(int frame);                 // 32 x 48, frames 0..2 flicker
ImageSpec paintBarrel(Ramp wood, Ramp bands);    // 32 x 48
ImageSpec paintSkeleton(int frame);              // 32 x 48, frames swing the arms
ImageSpec paintKey(Ramp metal);                  // 24 x 12
ImageSpec paintCoins(uint32_t seed);             // 16 x 16
ImageSpec paintPotion(Ramp liquid);              // 16 x 24
ImageSpec paintBanner(Ramp cloth);               // 255 x 128, the game's name on it

}  // namespace gf::demo
