// Loading an episode's directories and reading its images and maps.
#include "gamedata/Episode.h"


namespace gf {

ImageDirectory loadImageDirectory(const GameFolder& folder, int32_t episode) {
    return readImageDirectory(*openGameFile(folder, kImageFileTemplate, episode));
}

MapDirectory loadMapDirectory(const GameFolder& folder, int32_t episode) {
    return readMapDirectory(*openGameFile(folder, kMapFileTemplate, episode));
}

Episode loadEpisode(const GameFolder& folder, int32_t number) {
    Episode episode;
    episode.number = number;
    episode.groups = loadImageDirectory(folder, number);
    episode.maps = loadMapDirectory(folder, number);
    return episode;
}

IndexedImage readEpisodeImage(const GameFolder& folder, const Episode& episode, int32_t group, int32_t image) {
    // The archive is opened for each image, so an image always comes from the file as it is now.
    return readImage(episode.groups, *openGameFile(folder, kImageFileTemplate, episode.number), group, image);
}

MapCellTable readEpisodeMap(const GameFolder& folder, const Episode& episode, int mapIndex) {
    return readMap(episode.maps, *openGameFile(folder, kMapFileTemplate, episode.number), mapIndex);
}

}  // namespace gf
