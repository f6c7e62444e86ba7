// Tests of the game file names, their paths, the episodes a folder offers and the missing-file error.
#include "gamedata/GameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

using test::fixtureFolder;
using test::GameFolderOptions;
using test::raisedBy;
using test::TempDir;
using test::writeGameFolder;

// One call of expandEpisode and its result. An episode of -1 stands for the current one, so -1
// with current 3 turns IMG.%EP% into IMG.3, while -7 is written out as it is and gives MAP.-7.
struct ExpandCase {
    const char* name;
    int32_t episode;
    int32_t current;
    const char* expected;
};

TEST(ExpandEpisodeTest, ReplacesEveryCaseSensitiveToken) {
    // The token is matched whole and in upper case: %ep% and the unclosed %EP stay as they are.
    // Neighbouring tokens do not share a percent sign, so %EP%%EP% gives 22, and in %%EP%% the
    // outer signs are left over around the number, giving %1%.
    const ExpandCase cases[] = {
        {"GAME.PAL", 2, 1, "GAME.PAL"},
        {"IMG.%EP%", -1, 3, "IMG.3"},
        {"IMG.%EP%", 2, 3, "IMG.2"},
        {"%EP%%EP%", 2, 1, "22"},
        {"a%EP%b%EP%c", 3, 1, "a3b3c"},
        {"img.%ep%", 2, 1, "img.%ep%"},
        {"MAP.%EP%", -1, 0, "MAP.0"},
        {"MAP.%EP%", -7, 1, "MAP.-7"},
        {"MAP.%EP%", 10, 1, "MAP.10"},
        {"%%EP%%", 1, 1, "%1%"},
        {"%EP", 1, 1, "%EP"},
        {"", 1, 1, ""},
    };
    for (const ExpandCase& c : cases)
        EXPECT_EQ(expandEpisode(c.name, c.episode, c.current), c.expected)
            << c.name << " episode " << c.episode << " current " << c.current;
}

TEST(GamePathTest, AddsOneNativeSeparatorOnlyWhereNeeded) {
    // Taken from kPathSeparator so that the expected paths hold on every platform the tests run
    // on.
    const std::string sep(1, kPathSeparator);
    struct Case {
        std::string folder;
        std::string expected;
    };
    // The named folder does not exist, so no file in another spelling can be found there and
    // gamePath falls back to the exact name. That leaves the joining of folder and name as the
    // thing under test.
    const Case cases[] = {
        {"gamefolder-that-does-not-exist", "gamefolder-that-does-not-exist" + sep + "GAME.PAL"},
        {"gamefolder-that-does-not-exist" + sep, "gamefolder-that-does-not-exist" + sep + "GAME.PAL"},
        {sep, sep + "GAME.PAL"},  // a root given with its separator
        {"", sep + "GAME.PAL"},   // an empty folder still gives a separator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gamePath(GameFolder(c.folder), kPaletteFile), c.expected) << "folder '" << c.folder << "'";
    }
}

TEST(GamePathTest, BuildsOnTheFolderTextAsGivenNeverANormalisedForm) {
    TempDir dir;
    GameFolderOptions lower;
    // With lower-case files, the name asked for differs from the one in the folder. The path then
    // has to be joined from the folder text and the name that was found, which is where a path
    // taken from a directory listing could lose the caller's spelling.
    lower.lowerCaseNames = true;
    writeGameFolder(dir, lower);
    // The folder sub has to exist, or a path through sub/.. would not lead back to the game folder
    // on systems that resolve each step.
    dir.write("sub/keep.txt", {1});
    const std::string sep(1, kPathSeparator);
    // Forms of the same folder that a normalised or absolute path would spell differently.
    for (const std::string& folder : {dir.path() + sep + "." + sep, dir.path() + sep + sep,
                                      dir.path() + sep + "sub" + sep + ".." + sep, dir.path() + sep + "sub" + sep + ".."}) {
        SCOPED_TRACE(folder);
        const GameFolder game(folder);
        EXPECT_EQ(gamePath(game, kImageFileTemplate, 1), joinPath(folder, "img.1"));
        EXPECT_EQ(requireGameFile(game, kPaletteFile), joinPath(folder, "game.pal"));
        // The sound file's name carries no episode token, so asking for episode 2 still gives
        // snd.dat.
        EXPECT_EQ(gamePath(game, kSoundFile, 2), joinPath(folder, "snd.dat"));
    }
}

TEST(GamePathTest, ExpandsTheGivenEpisode) {
    TempDir dir;
    // Nothing is written to the folder: gamePath does not need the file to exist, and gives the
    // expanded name in its exact spelling when there is no match.
    const GameFolder folder = fixtureFolder(dir);
    EXPECT_EQ(gamePath(folder, kImageFileTemplate, 3), dir.file("IMG.3"));
    EXPECT_EQ(gamePath(folder, kImageFileTemplate, 2), dir.file("IMG.2"));
    EXPECT_EQ(gamePath(folder, kMapFileTemplate, 2), dir.file("MAP.2"));
}

TEST(GamePathTest, FindsAFileWhoseNameDiffersOnlyInCase) {
    TempDir dir;
    GameFolderOptions lower;
    lower.lowerCaseNames = true;
    writeGameFolder(dir, lower);
    const GameFolder folder = fixtureFolder(dir);
    EXPECT_EQ(gamePath(folder, kImageFileTemplate, 1), dir.file("img.1"));
    EXPECT_EQ(gamePath(folder, kPaletteFile), dir.file("game.pal"));
    EXPECT_TRUE(fileExists(gamePath(folder, kSoundFile)));
    // Absent in every spelling: the exact name comes back.
    EXPECT_EQ(gamePath(folder, kImageFileTemplate, 2), dir.file("IMG.2"));
}

TEST(GamePathTest, PrefersTheExactName) {
    TempDir dir;
    // With both spellings present, a search that ignores case could return either one, so the
    // exact name has to be tried first. Where the file system itself ignores case, both writes
    // reach one file and the expected path is the same.
    dir.write("img.1", {1});
    dir.write("IMG.1", {2});
    EXPECT_EQ(gamePath(fixtureFolder(dir), kImageFileTemplate, 1), dir.file("IMG.1"));
}

TEST(EpisodeAvailableTest, NeedsBothArchivesOfTheEpisode) {
    struct Case {
        bool image2, map2, lower;
        bool expected;
    };
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, false},  // IMG.2 without MAP.2
        {false, true, false, false},
        {true, true, false, true},
        {true, true, true, true},  // img.2 and map.2
    };
    for (const Case& c : cases) {
        TempDir dir;
        GameFolderOptions o;
        // The options count episodes from 0, so index 1 is episode 2.
        o.images[1] = c.image2;
        o.maps[1] = c.map2;
        o.lowerCaseNames = c.lower;
        writeGameFolder(dir, o);
        const GameFolder folder = fixtureFolder(dir);
        EXPECT_EQ(episodeAvailable(folder, 2), c.expected) << c.image2 << c.map2 << c.lower;
        // The options of episode 3 are not touched by the cases, so it stays unavailable whatever
        // episode 2 has.
        EXPECT_FALSE(episodeAvailable(folder, 3));
    }
}

TEST(EpisodeAvailableTest, EpisodeOneIsAlwaysOfferedAndNoOtherNumber) {
    TempDir dir;  // empty folder
    const GameFolder folder = fixtureFolder(dir);
    // Episode 1 is offered without looking for its files. If they are missing, that shows up as
    // error 53 when they are read, as MissingGameFileTest checks.
    EXPECT_TRUE(episodeAvailable(folder, 1));
    // Both archives of episode 4 are there, so it can be refused for its number alone.
    dir.write("IMG.4", {1});
    dir.write("MAP.4", {1});
    EXPECT_FALSE(episodeAvailable(folder, 4));
    EXPECT_FALSE(episodeAvailable(folder, 0));
}

// Every reader of a game file reports it missing the same way.
TEST(MissingGameFileTest, EveryReaderRaises53NamingThePath) {
    // An episode as an earlier read left it, for the readers of one image or map.
    Episode episode;
    // readEpisodeImage and readEpisodeMap take their directory from this object, not from the
    // file. It therefore needs an image 0 in group 1 and a map 0, or the numbers would be refused
    // with a subscript error before the missing file matters. The offsets are not used to read
    // anything, since the file is gone.
    episode.number = 1;
    episode.groups[1].offset = 77;
    episode.groups[1].images.resize(2);
    // An image without width or height is refused with error 9, so a real size is needed to see
    // error 53 here.
    episode.groups[1].images[0].width = 3;
    episode.groups[1].images[0].height = 2;
    episode.maps = {{514, 8192}, {8706, 8192}};
    struct Case {
        const char* file;  // the file left out
        // A common signature lets loaders with different results stand in one table; each lambda
        // drops what its loader returns.
        std::function<void(const GameFolder&)> read;
    };
    const Case cases[] = {
        {"GAME.PAL", [](const GameFolder& f) { loadPalette(f); }},
        {"UIF.DAT", [](const GameFolder& f) { loadInterfaceIndex(f); }},
        {"SND.DAT", [](const GameFolder& f) { loadSoundDirectory(f); }},
        {"IMG.1", [](const GameFolder& f) { loadImageDirectory(f, 1); }},
        {"IMG.1", [&](const GameFolder& f) { readEpisodeImage(f, episode, 1, 0); }},
        {"MAP.1", [](const GameFolder& f) { loadMapDirectory(f, 1); }},
        {"MAP.1", [&](const GameFolder& f) { readEpisodeMap(f, episode, 0); }},
        {"GAME.PAL", [](const GameFolder& f) { openGame(f); }},
        {"IMG.1", [](const GameFolder& f) { loadEpisode(f, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        // Each case starts from a complete folder and takes away one file, so the error can be
        // about that file alone. This matters for openGame and loadEpisode, whose error has to
        // name the file the case removed.
        writeGameFolder(dir, GameFolderOptions::allEpisodes());
        const GameFolder folder(dir.path(), "gloamfell-under-test");
        // The removal must succeed, or the case would run on a complete folder. It also shows that
        // the file was there under the very name the error is expected to give.
        ASSERT_TRUE(std::filesystem::remove(toFsPath(dir.file(c.file))));
        const auto error = raisedBy([&] { c.read(folder); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(errorNumber(*error), 53);
        EXPECT_EQ(error->source(), "gloamfell-under-test");
        EXPECT_EQ(error->description(), dir.file(c.file) + " not found.");
    }
}

}  // namespace
}  // namespace gf
