// An episode of an opened game folder as one value: its number, image groups and maps.
#pragma once

#include <cstdint>

#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"

namespace gf {

struct Episode {
    int32_t number = 0;  // 1 to 3; 0 for no episode
    ImageDirectory groups{};
    MapDirectory maps;
};

// The directory of IMG.<episode> of folder; 53 when the archive is missing.
ImageDirectory loadImageDirectory(const GameFolder& folder, int32_t episode);
// The directory of MAP.<episode> of folder; 53 when the archive is missing, 9 when it holds no map.
MapDirectory loadMapDirectory(const GameFolder& folder, int32_t episode);
// Both, the image archive first, for a tool that needs the whole episode.
Episode loadEpisode(const GameFolder& folder, int32_t number);

// Image of group of the episode, read from its archive now; the errors of readImage, and 53 when
// the archive has gone.
IndexedImage readEpisodeImage(const GameFolder& folder, const Episode& episode, int32_t group, int32_t image);
// Map mapIndex of the episode, read from its archive now; the errors of readMap, and 53 when the
// archive has gone.
MapCellTable readEpisodeMap(const GameFolder& folder, const Episode& episode, int mapIndex);

}  // namespace gf
