// Tests of the game file names, their paths, the episodes a folder offers and the missing-file error.
#include "gamedata/GameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

using test::FixtureState;
using test::GameFolderOptions;
using test::RaisedBy;
using test::TempDir;
using test::WriteGameFolder;

struct ExpandCase {
    const char* name;
    int32_t episode;
    int32_t current;
    const char* expected;
};

TEST(ExpandEpisodeTest, ReplacesEveryCaseSensitiveToken) {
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
        EXPECT_EQ(ExpandEpisode(c.name, c.episode, c.current), c.expected)
            << c.name << " episode " << c.episode << " current " << c.current;
}

TEST(GamePathTest, AddsOneNativeSeparatorOnlyWhereNeeded) {
    const std::string sep(1, kPathSeparator);
    GameState state;
    state.Episode = 1;
    struct Case {
        std::string folder;
        std::string expected;
    };
    const Case cases[] = {
        {"gamefolder-that-does-not-exist", "gamefolder-that-does-not-exist" + sep + "GAME.PAL"},
        {"gamefolder-that-does-not-exist" + sep, "gamefolder-that-does-not-exist" + sep + "GAME.PAL"},
        {sep, sep + "GAME.PAL"},  // a root given with its separator
        {"", sep + "GAME.PAL"},   // an empty folder still gives a separator
    };
    for (const Case& c : cases) {
        state.GameFolder = c.folder;
        EXPECT_EQ(GamePath(state, kPaletteFile), c.expected) << "folder '" << c.folder << "'";
    }
}

TEST(GamePathTest, KeepsTheFolderAsGiven) {
    TempDir dir;
    GameState state = FixtureState(dir, 3);
    const std::string folder = state.GameFolder;
    GamePath(state, kImageFileTemplate);
    EXPECT_EQ(state.GameFolder, folder);
}

TEST(GamePathTest, ExpandsTheCurrentOrTheGivenEpisode) {
    TempDir dir;
    GameState state = FixtureState(dir, 3);
    EXPECT_EQ(GamePath(state, kImageFileTemplate), dir.File("IMG.3"));
    EXPECT_EQ(GamePath(state, kImageFileTemplate, 2), dir.File("IMG.2"));
    EXPECT_EQ(GamePath(state, kMapFileTemplate, 2), dir.File("MAP.2"));
}

TEST(GamePathTest, FindsAFileWhoseNameDiffersOnlyInCase) {
    TempDir dir;
    GameFolderOptions lower;
    lower.lowerCaseNames = true;
    WriteGameFolder(dir, lower);
    const GameState state = FixtureState(dir, 1);
    EXPECT_EQ(GamePath(state, kImageFileTemplate), dir.File("img.1"));
    EXPECT_EQ(GamePath(state, kPaletteFile), dir.File("game.pal"));
    EXPECT_TRUE(FileExists(GamePath(state, kSoundFile)));
    // Absent in every spelling: the exact name comes back.
    EXPECT_EQ(GamePath(state, kImageFileTemplate, 2), dir.File("IMG.2"));
}

TEST(GamePathTest, PrefersTheExactName) {
    TempDir dir;
    dir.Write("img.1", {1});
    dir.Write("IMG.1", {2});
    EXPECT_EQ(GamePath(FixtureState(dir, 1), kImageFileTemplate), dir.File("IMG.1"));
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
        o.images[1] = c.image2;
        o.maps[1] = c.map2;
        o.lowerCaseNames = c.lower;
        WriteGameFolder(dir, o);
        const GameState state = FixtureState(dir, 1);
        EXPECT_EQ(EpisodeAvailable(state, 2), c.expected) << c.image2 << c.map2 << c.lower;
        EXPECT_FALSE(EpisodeAvailable(state, 3));
    }
}

TEST(EpisodeAvailableTest, EpisodeOneIsAlwaysOfferedAndNoOtherNumber) {
    TempDir dir;  // empty folder
    const GameState state = FixtureState(dir, 1);
    EXPECT_TRUE(EpisodeAvailable(state, 1));
    dir.Write("IMG.4", {1});
    dir.Write("MAP.4", {1});
    EXPECT_FALSE(EpisodeAvailable(state, 4));
    EXPECT_FALSE(EpisodeAvailable(state, 0));
}

// Every reader of a game file reports it missing the same way, before it changes anything.
TEST(MissingGameFileTest, EveryReaderRaises53NamingThePath) {
    struct Case {
        const char* file;  // the file left out
        std::function<void(GameState&, MemoryListBox&)> read;
    };
    const Case cases[] = {
        {"GAME.PAL", [](GameState& s, MemoryListBox&) { LoadPalette(s); }},
        {"UIF.DAT", [](GameState& s, MemoryListBox&) { LoadInterfaceIndex(s); }},
        {"SND.DAT", [](GameState& s, MemoryListBox& l) { LoadSoundList(s, l); }},
        {"IMG.1", [](GameState& s, MemoryListBox& l) { LoadImageGroups(s, l); }},
        {"IMG.1", [](GameState& s, MemoryListBox&) { LoadImage(s, 1, 0); }},
        {"MAP.1", [](GameState& s, MemoryListBox& l) { LoadMapList(s, l); }},
        {"MAP.1", [](GameState& s, MemoryListBox& l) {
             l.AddItem("Map 0");
             l.Select(0);
             ReadSelectedMap(s, l);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        WriteGameFolder(dir, GameFolderOptions::AllEpisodes());
        GameState state = FixtureState(dir, 1);
        // Tables as an earlier folder left them.
        state.Groups[1].Images.resize(2);
        state.Groups[1].Offset = 77;
        state.Groups[1].Images[0].Width = 3;
        state.Groups[1].Images[0].Height = 2;
        state.Sounds[4] = {10, 20, KindVoc};
        state.MapEntries = {{514, 8192}, {8706, 8192}};
        state.InterfaceIndex[3] = {5, 6};
        const PaletteTable palette = Palette;

        ASSERT_TRUE(std::filesystem::remove(ToFsPath(dir.File(c.file))));
        MemoryListBox list;
        const auto error = RaisedBy([&] { c.read(state, list); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Number(), ErrFileNotFound);
        EXPECT_EQ(error->Source(), Program().ExeName);
        EXPECT_EQ(error->Description(), dir.File(c.file) + " not found.");

        EXPECT_EQ(state.Groups[1].Offset, 77);
        EXPECT_EQ(state.Groups[1].Images.size(), 2u);
        EXPECT_EQ(state.Sounds[4].Kind, KindVoc);
        EXPECT_EQ(state.MapEntries.size(), 2u);
        EXPECT_EQ(state.InterfaceIndex[3].Value32, 6);
        EXPECT_EQ(Palette, palette);
    }
}

TEST(MissingGameFileTest, ListLoadersHaveEmptiedTheirListAndSelectedNothing) {
    using Loader = bool (*)(GameState&, ListBox&);
    struct Case {
        const char* file;
        Loader load;
    };
    const Case cases[] = {
        {"SND.DAT", &LoadSoundList},
        {"IMG.1", &LoadImageGroups},
        {"MAP.1", &LoadMapList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        WriteGameFolder(dir);
        ASSERT_TRUE(std::filesystem::remove(ToFsPath(dir.File(c.file))));
        GameState state = FixtureState(dir, 1);
        MemoryListBox list;
        list.AddItem("left over", 1);
        list.Select(0);
        int clicks = 0;
        list.OnClick = [&clicks] { ++clicks; };
        EXPECT_TRUE(RaisedBy([&] { c.load(state, list); }).has_value());
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.ListIndex(), -1);
        EXPECT_EQ(clicks, 0);
    }
}

}  // namespace
}  // namespace gf
