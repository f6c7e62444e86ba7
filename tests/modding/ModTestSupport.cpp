// Reading a whole game back through the readers the window uses.
#include "ModTestSupport.h"

#include <filesystem>

#include "base/RuntimeError.h"
#include "export/Export.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"
#include "gamedata/ListItem.h"
#include "picture/PngFile.h"

namespace gf::test {

// Reads a whole game folder into a GameView and compares two such views, so that tests can judge a
// packed game by its content. The view is filled through the readers for the palette, interface
// index, sounds and episodes, and expectSameView then checks it part by part. Two helpers stand
// beside them: one reads the files of a folder into a map, the other makes a PNG in the palette of
// a given game.
GameView viewGame(const std::string& folder) {
    GameView view;
    const GameFolder gameFolder(folder);
    const Game game = openGame(gameFolder);
    view.palette = game.palette;
    view.interfaceIndex = game.interfaceIndex;
    for (const ListItem& item : soundItems(game.sounds)) {
        view.sounds.push_back(item.text);
        view.soundBytes[item.data] = readSoundEntry(game, item.data);
    }
    for (int32_t e = 1; e <= 3; ++e) {
        // An episode that is not there gets no key at all, so the comparison of the episode counts
        // can notice it.
        if (!episodeAvailable(gameFolder, e)) continue;
        EpisodeView ev;
        // A RuntimeError ends the reading of this episode but not of the game. What was read
        // before it stays in ev and is stored below, so a failed episode appears as an empty or
        // partial view.
        try {
            const Episode episode = loadEpisode(gameFolder, e);
            for (const ListItem& item : groupItems(episode.groups)) {
                ev.groups.push_back(item.text);
                // The item's data is the group's number and also its index in the episode's
                // groups.
                const ImageGroup& g = episode.groups[static_cast<size_t>(item.data)];
                ev.codes[item.data] = g.codes;
                for (size_t j = 0; j < g.images.size(); ++j) {
                    // Images count from 0 here and from 1 in the mod's file names: Picture
                    // 1-005-01.png is the key {5, 0} of episode 1.
                    ev.images[{item.data, static_cast<int>(j)}] =
                        readEpisodeImage(gameFolder, episode, item.data, static_cast<int32_t>(j));
                    ev.extras[{item.data, static_cast<int>(j)}] = {g.images[j].extra1, g.images[j].extra2};
                }
            }
            const ListItems maps = mapItems(episode.maps);
            for (size_t m = 0; m < maps.size(); ++m)
                ev.maps.push_back(readEpisodeMap(gameFolder, episode, static_cast<int>(m)));
        } catch (const RuntimeError&) {
        }
        view.episodes[e] = std::move(ev);
    }
    return view;
}

// Keys are bare file names. Subfolders are neither entered nor listed.
std::map<std::string, Bytes> filesIn(const std::string& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(toFsPath(folder)))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readWholeFile(entry.path().string());
    return files;
}

Bytes indexedPngFile(const IndexedImage& image, const std::string& gameFolder) {
    const Bytes pal = readWholeFile(joinPath(gameFolder, "GAME.PAL"));
    PaletteRgb rgb{};
    // The colours start at byte 1156 of GAME.PAL, three bytes an entry: entry 1 is at 1159, and
    // entry 255 ends at byte 1923. The file must be at least 1924 bytes long, as no length is
    // checked here.
    for (size_t i = 0; i < 256; ++i)
        for (size_t k = 0; k < 3; ++k) rgb[i][k] = pal[1156 + 3 * i + k];
    return encodeIndexedPng(image.width, image.height, image.pixels.data(), rgb);
}

}  // namespace gf::test

#include <gtest/gtest.h>

namespace gf::test {

void expectSameView(const GameView& actual, const GameView& expected) {
    EXPECT_EQ(actual.palette, expected.palette);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(actual.interfaceIndex[i].firstValue, expected.interfaceIndex[i].firstValue) << "record " << i;
        EXPECT_EQ(actual.interfaceIndex[i].secondValue, expected.interfaceIndex[i].secondValue) << "record " << i;
    }
    EXPECT_EQ(actual.sounds, expected.sounds);
    EXPECT_EQ(actual.soundBytes, expected.soundBytes);
    // A differing count leaves this function at once, though the calling test goes on. With equal
    // counts but other episode numbers, the at call below throws.
    ASSERT_EQ(actual.episodes.size(), expected.episodes.size());
    for (const auto& [e, ev] : expected.episodes) {
        const EpisodeView& av = actual.episodes.at(e);
        EXPECT_EQ(av.groups, ev.groups) << "episode " << e;
        EXPECT_EQ(av.codes, ev.codes) << "episode " << e;
        EXPECT_EQ(av.extras, ev.extras) << "episode " << e;
        // Compared as one truth value, so a failure prints this short message and not every pixel.
        EXPECT_TRUE(av.images == ev.images) << "episode " << e << ": the images differ";
        EXPECT_TRUE(av.maps == ev.maps) << "episode " << e << ": the maps differ";
    }
}

}  // namespace gf::test
