// Painters of the demo game's wall and sprite images, drawn in the ramps of the demo palette.
#pragma once

#include <cstdint>

#include "demo/ArchiveBuilder.h"
#include "demo/DemoPalette.h"

namespace gf::demo {

// Walls, 64 x 64 unless told. seed varies the stones, bricks and grain.
ImageSpec PaintBrickWall(Ramp brick, uint32_t seed);
ImageSpec PaintStoneWall(Ramp stone, uint32_t seed, bool mossy);
ImageSpec PaintWoodWall(Ramp wood, uint32_t seed);
ImageSpec PaintWoodenDoor(Ramp frame, uint32_t seed);
ImageSpec PaintIronGate(Ramp frame, uint32_t seed);
ImageSpec PaintGreatGate(uint32_t seed);  // 96 x 128

// Sprites on a black background (index 0).
ImageSpec PaintTorch(int frame);                 // 32 x 48, frames 0..2 flicker
ImageSpec PaintBarrel(Ramp wood, Ramp bands);    // 32 x 48
ImageSpec PaintSkeleton(int frame);              // 32 x 48, frames swing the arms
ImageSpec PaintKey(Ramp metal);                  // 24 x 12
ImageSpec PaintCoins(uint32_t seed);             // 16 x 16
ImageSpec PaintPotion(Ramp liquid);              // 16 x 24
ImageSpec PaintBanner(Ramp cloth);               // 255 x 128, the game's name on it

}  // namespace gf::demo
