// The image archive IMG.<episode>: its group directory and its column-major images.
#pragma once

#include <cstdint>

#include "gamedata/GameSession.h"
#include "gamedata/ListItem.h"
#include "image/Image.h"

namespace gf {

inline constexpr int kGroupTableOffset = 0;
inline constexpr int kCodeTableOffset = 2048;
inline constexpr int kImageRecordHeader = 10;

// Fills session.groups from the current episode's archive and returns the groups to list,
// "Group n" with data n, in order; none when the archive lists no group. Error 9 for a group with
// no images, which names the end of the file when its image count lies past it.
ListItems loadImageGroups(GameSession& session);

// The pixels of an image of a listed group, top row first. Error 9 for a bad group or image, 53
// for a missing archive, 62 when its pixels run past the end of the archive. Where a value read
// as 0 because its bytes lie past the end of the archive, the description says where the file
// ends and what it lacks.
IndexedImage readImage(const GameSession& session, int32_t group, int32_t image);

}  // namespace gf
