// The demo game's maps: rooms joined by corridors on plane 0, items and monsters on plane 1.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/MapArchive.h"

namespace gf::demo {

// Plane-0 codes of the demo maps.
enum DemoFloorCode : uint8_t {
    CodeRock = 0,  // nothing: solid rock outside the rooms
    CodeFloor = 1,
    CodeRoomWall = 2,
    CodeCorridorWall = 3,
    CodePillar = 4,
    CodeDoor = 5,
    CodeLockedDoor = 6,
    CodeWater = 7,
    CodeExit = 8,
};

// Plane-1 codes of the demo maps.
enum DemoObjectCode : uint8_t {
    CodeStart = 1,
    CodeTorch = 2,
    CodeBarrel = 3,
    CodeKey = 4,
    CodeCoins = 5,
    CodePotion = 6,
    CodeSkeleton = 10,
    CodeBat = 11,
    CodeGhost = 12,
};

// Maps per episode: 3, 4 and 5.
int demoMapCount(int episode);

// The maps of an episode (1 to 3), the same on every call.
std::vector<MapCellTable> demoMaps(int episode);

}  // namespace gf::demo
