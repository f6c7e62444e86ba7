// The image archive IMG.<episode>: its group directory and its column-major images.
#pragma once

#include <cstdint>

#include "gamedata/GameState.h"
#include "gamedata/ListBox.h"

namespace gf {

inline constexpr int kGroupTableOffset = 0;
inline constexpr int kCodeTableOffset = 2048;
inline constexpr int kImageRecordHeader = 10;

// Fills state.Groups from the current episode's archive, refills lstGroup with "Group n" items
// (item data n) and selects the first. True when a group was listed.
bool LoadImageGroups(GameState& state, ListBox& lstGroup);

// The image as a complete bitmap file image (AddBMPHeader). Error 9 for a bad group or image,
// 53 for a missing archive, 62 when its pixels run past the end of the archive.
Bytes LoadImage(const GameState& state, int32_t group, int32_t image);

}  // namespace gf
