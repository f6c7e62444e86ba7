// What the unpack and pack tests share: a game read back through the viewer's own readers, to
// compare everything a player of the packed folder would see.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "image/Image.h"

namespace gf {
// Two images are equal when their sizes and pixels are.
inline bool operator==(const IndexedImage& a, const IndexedImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
}  // namespace gf

namespace gf::test {

struct EpisodeView {
    std::vector<std::string> groups;                    // list texts
    std::map<int, std::array<uint8_t, 90>> codes;       // by listed group
    std::map<std::pair<int, int>, IndexedImage> images;  // (group, image)
    std::map<std::pair<int, int>, std::pair<int32_t, int32_t>> extras;
    std::vector<MapCellTable> maps;
};

struct GameView {
    Palette palette{};
    InterfaceIndex interfaceIndex{};
    std::vector<std::string> sounds;        // list texts
    std::map<int, Bytes> soundBytes;        // by listed entry
    std::map<int, EpisodeView> episodes;    // by offered episode
};

// Everything the readers give for the folder; an episode whose list fails is left out.
GameView viewGame(const std::string& folder);

// Every file directly in folder, by name.
std::map<std::string, Bytes> filesIn(const std::string& folder);

// A PNG file as unpack writes it, pixels top row first.
Bytes indexedPngFile(const IndexedImage& image, const std::string& gameFolder);

}  // namespace gf::test

namespace gf::test {
// Fails the running test at every difference between the two views.
void expectSameView(const GameView& actual, const GameView& expected);
}  // namespace gf::test
