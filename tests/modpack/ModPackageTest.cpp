// Mod packages made from a game and its edited copy, applied onto the game again: the same archives
// byte for byte; two mods combined, refused when they disagree, and only changed items carried.
#include <gtest/gtest.h>

#include <functional>

#include "ModPackTestSupport.h"
#include "demo/DemoGame.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "gamedata/GameFolder.h"
#include "gamedata/SoundArchive.h"
#include "modpack/ModItems.h"
#include "modpack/ZipArchive.h"
#include "picture/PngReader.h"

namespace gf {
namespace {

using test::TempDir;

// Makes packages by diffing a game with an edited copy, plans or applies them, and compares the
// result with the folder the same edits give directly. The round trips run on each game of a
// table, while the tests of two mods share a fixture that writes one game and keeps every output
// apart from it. Edits start from what the game's archives hold, so a game has to be written
// before its edits are built. The last test instead searches a package for content that was not
// edited.
struct GameCase {
    const char* name;
    std::function<void(const TempDir&)> write;
};

const GameCase kGames[] = {
    {"fixture", [](const TempDir& dir) { test::writeGameFolder(dir); }},
    {"fixtureAllEpisodes", [](const TempDir& dir) { test::writeGameFolder(dir, test::GameFolderOptions::allEpisodes()); }},
    {"demo", [](const TempDir& dir) { demo::writeDemoGame(dir.path()); }},
};

std::string gameFile(const TempDir& dir, const std::string& name) { return dir.file(name); }

// Pixel p gets p * 3 + seed, cut to 8 bits: a 2 x 3 image with seed 9 holds 9, 12, 15, 18, 21, 24.
IndexedImage patterned(int width, int height, int seed) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    for (int p = 0; p < width * height; ++p) image.pixels.push_back(static_cast<uint8_t>(p * 3 + seed));
    return image;
}

// One edit of every kind an item can have: map cells, a new map, an image repainted, one added, code
// bytes, a group in an empty slot, a voice changed and one added.
GameEdits everyKindOfEdit(const TempDir& game) {
    GameEdits edits;
    const Bytes maps = readWholeFile(gameFile(game, mapArchiveName(1)));
    MapCellTable cells = mapCellsAt(maps, 0);
    // XOR with a value other than zero changes the cell whatever the game had there, so the diff
    // has something to find in each game of the table.
    cells[4 * kMapSide + 3] = static_cast<uint16_t>(cells[4 * kMapSide + 3] ^ 0x0301);
    edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
    const int count = mapCountOf(maps);
    // Maps count from 0, so the new map takes index count, the first free one, and the archive's
    // count rises by one to take it in.
    edits.mapCounts[1] = count + 1;
    MapCellTable added{};
    added[0] = 0x0102;
    edits.maps[{1, count}] = std::make_shared<const MapCellTable>(added);

    const Bytes images = readWholeFile(gameFile(game, imageArchiveName(1)));
    const ArchiveGroups groups(images, imageArchiveName(1));
    const int32_t first = groups.listed().front();
    // An edit carries the whole content of its group, so this starts from the group as stored.
    // Whatever is not touched below stays equal to the original and adds no item to the package.
    GroupContent group = groups.group(first).content;
    // Each pixel changes while the image keeps its size, so this is a repaint of an existing
    // image.
    for (uint8_t& p : group.images.front().image.pixels) p = static_cast<uint8_t>(p ^ 0x55);
    group.images.push_back({patterned(2, 3, 9), 7, -7});
    group.codes[5] = static_cast<uint8_t>(group.codes[5] ^ 0xFF);
    edits.groups[{1, first}] = std::make_shared<const GroupContent>(group);
    GroupContent fresh;
    fresh.images.push_back({patterned(5, 4, 1), 0, 0});
    fresh.codes[0] = 0x42;
    edits.groups[{1, 300}] = std::make_shared<const GroupContent>(fresh);

    const Bytes sounds = readWholeFile(gameFile(game, kSoundFile));
    // Only the first voice is replaced. A game without one would pass through this loop silently,
    // and the item count expected in the round trip would then be one short.
    for (const SoundEntrySpan& s : readSoundLayout(sounds))
        if (s.kind == SoundKind::Voice) {
            edits.sounds[s.entry] = std::make_shared<const Bytes>(demo::makeVoiceBeep(660, 90));
            break;
        }
    edits.sounds[150] = std::make_shared<const Bytes>(demo::makeVoiceBeep(330, 40));
    return edits;
}

class RoundTrip : public ::testing::TestWithParam<GameCase> {};

TEST_P(RoundTrip, ApplyingTheModOntoTheGameGivesTheEditedGameByteForByte) {
    TempDir game, edited, applied;
    GetParam().write(game);
    test::saveEdited(game.path(), everyKindOfEdit(game), edited.file("game"));
    const ModPackage mod = test::makeMod(game.path(), edited.file("game"), "every-kind.gfmod");
    // Maps: one changed, one new, the count; images: one changed, one added, the count, codes; a
    // new group's count, image and codes; two sounds.
    EXPECT_EQ(mod.manifest.items.size(), 3u + 4u + 3u + 2u);
    test::applyMods(game.path(), {mod}, applied.file("game"));
    const auto want = test::folderFiles(edited.file("game"));
    const auto got = test::folderFiles(applied.file("game"));
    // Equal sizes, together with each wanted name being found below, mean that both folders hold
    // the same set of files. Neither check alone would show an extra file next to a missing one.
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, bytes] : want) {
        // This has to stop the test on failure, as at() throws for a name that is not there.
        ASSERT_EQ(got.count(name), 1u) << name;
        // The comparison sits inside EXPECT_TRUE so that a failure prints the file's name and not
        // the bytes of two archives.
        EXPECT_TRUE(got.at(name) == bytes) << name << " differs";
    }
}

TEST_P(RoundTrip, ApplyingOntoAGameThatHasTheChangesAlreadyIsNothingToDo) {
    TempDir game, edited;
    GetParam().write(game);
    test::saveEdited(game.path(), everyKindOfEdit(game), edited.file("game"));
    const ModPackage mod = test::makeMod(game.path(), edited.file("game"), "m.gfmod");
    // The target is the edited game, whose items no longer match the originals the mod was made
    // from. They match the mod's results instead, which has to count as done and not as a
    // conflict.
    const ModApplyPlan plan = planModApply(GameFolder(edited.file("game")), {mod});
    EXPECT_TRUE(plan.nothingToDo);
    EXPECT_TRUE(plan.edits.empty());
    // The next check calls back(), which is undefined on an empty vector, so the test must stop
    // here if there are no notes.
    ASSERT_FALSE(plan.notes.empty());
    EXPECT_NE(plan.notes.back().find("every change of the mod already"), std::string::npos) << plan.notes.back();
}

// The case name becomes part of the test name, so each name in the table must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Games, RoundTrip, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes cell 100 of one map in the first archive. The value must differ from the stored one, or
// the diff would find no change to pack.
GameEdits mapEdit(const TempDir& game, int map, uint16_t value) {
    MapCellTable cells = mapCellsAt(readWholeFile(game.file(mapArchiveName(1))), map);
    cells[100] = value;
    GameEdits edits;
    edits.maps[{1, map}] = std::make_shared<const MapCellTable>(cells);
    return edits;
}

class TwoMods : public ::testing::Test {
protected:
    void SetUp() override { test::writeGameFolder(game_); }
    // The name serves both as the package's name, which conflict messages quote, and as part of
    // the output folder's name. Two mods in one test therefore need different names.
    ModPackage modOf(const GameEdits& edits, const std::string& name) {
        const std::string edited = out_.file(name + "-game");
        test::saveEdited(game_.path(), edits, edited);
        return test::makeMod(game_.path(), edited, name);
    }
    // The game in game_ is only read after SetUp, so each mod is diffed against the same original;
    // edited and applied games go into out_.
    TempDir game_, out_;
};

TEST_F(TwoMods, OnDifferentMapsOfOneArchiveCombine) {
    const ModPackage a = modOf(mapEdit(game_, 0, 0x0205), "a.gfmod");
    const ModPackage b = modOf(mapEdit(game_, 1, 0x0106), "b.gfmod");
    test::applyMods(game_.path(), {a, b}, out_.file("both"));
    GameEdits both = mapEdit(game_, 0, 0x0205);
    // The inserted entry has the key {1, 1} and cannot collide with {1, 0}, so the wanted game
    // carries both edits in a single save.
    both.maps.insert(*mapEdit(game_, 1, 0x0106).maps.begin());
    test::saveEdited(game_.path(), both, out_.file("want"));
    EXPECT_TRUE(test::folderFiles(out_.file("both")) == test::folderFiles(out_.file("want")));
}

TEST_F(TwoMods, ThatChangeOneItemAlikeAreNoConflict) {
    const ModPackage a = modOf(mapEdit(game_, 0, 0x0205), "a.gfmod");
    const ModPackage b = modOf(mapEdit(game_, 0, 0x0205), "b.gfmod");
    const ModApplyPlan plan = planModApply(GameFolder(game_.path()), {a, b});
    EXPECT_EQ(plan.edits.maps.size(), 1u);
}

TEST_F(TwoMods, ThatChangeOneItemDifferentlyAreRefusedNamingBothUnlessOneIsPreferred) {
    const ModPackage a = modOf(mapEdit(game_, 0, 0x0205), "a.gfmod");
    const ModPackage b = modOf(mapEdit(game_, 0, 0x0306), "b.gfmod");
    try {
        (void)planModApply(GameFolder(game_.path()), {a, b});
        // Reached only if planning did not throw; without it, a conflict that goes unnoticed would
        // let the test pass.
        FAIL() << "no conflict found";
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("a.gfmod and b.gfmod both change map 0 of MAP.1"), std::string::npos) << e.description();
    }
    // Earlier and later refer to the order in the list of mods: b stands last, so Later gives its
    // 0x0306, and Earlier gives the 0x0205 of a.
    const ModApplyPlan later = planModApply(GameFolder(game_.path()), {a, b}, ModPreference::Later);
    EXPECT_EQ((*later.edits.maps.at({1, 0}))[100], 0x0306);
    const ModApplyPlan earlier = planModApply(GameFolder(game_.path()), {a, b}, ModPreference::Earlier);
    EXPECT_EQ((*earlier.edits.maps.at({1, 0}))[100], 0x0205);
}

TEST_F(TwoMods, AGameFileThatDiffersIsANoteWhenTheModsItemsAreAsTheyWere) {
    const ModPackage a = modOf(mapEdit(game_, 0, 0x0205), "a.gfmod");
    // Another game: map 1 differs, map 0 is as the mod's game had it.
    TempDir other;
    // Map 1 lies in the same archive as map 0, so the archive's bytes differ although the item the
    // mod changes does not. That must give a note and still leave the edit in the plan.
    test::saveEdited(game_.path(), mapEdit(game_, 1, 0x0005), other.file("game"));
    const ModApplyPlan plan = planModApply(GameFolder(other.file("game")), {a});
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_NE(plan.notes[0].find("MAP.1 of this game differs"), std::string::npos) << plan.notes[0];
    EXPECT_EQ(plan.edits.maps.size(), 1u);
    // A game whose map 0 differs: the item is named, nothing applies.
    TempDir changed;
    // 0x0101 is not the mod's own 0x0205 either, so this map cannot pass as already changed.
    test::saveEdited(game_.path(), mapEdit(game_, 0, 0x0101), changed.file("game"));
    try {
        (void)planModApply(GameFolder(changed.file("game")), {a});
        FAIL() << "applied onto a map that differs";
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("map 0 of MAP.1 (it differs"), std::string::npos) << e.description();
    }
}

// Nothing of an item the mod did not change is in the package: not its bytes as stored, not its
// pixels, neither in the zip's bytes nor in any entry inflated.
TEST(ModPackageContents, HoldNoByteOfAnUnchangedItem) {
    TempDir game, edited;
    demo::writeDemoGame(game.path());
    GameEdits edits;
    MapCellTable cells = mapCellsAt(readWholeFile(game.file(mapArchiveName(1))), 0);
    cells[2000] = static_cast<uint16_t>(cells[2000] ^ 1);
    edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
    test::saveEdited(game.path(), edits, edited.file("game"));
    const Bytes package = test::makeModBytes(game.path(), edited.file("game"));
    EXPECT_LT(package.size(), 8u * 1024) << "a one-cell edit takes a few kilobytes";
    ZipLimits limits{100, uint64_t{1} << 30, [](const std::string&) { return uint64_t{1} << 30; }};
    const std::vector<ZipEntry> entries = readZip(package, "package", limits);
    ASSERT_EQ(entries.size(), 2u);  // the manifest and the map
    // Compression would hide an item from a plain byte search, so the inflated entries are
    // searched as well as the package itself.
    std::vector<Bytes> places = {package};
    for (const ZipEntry& e : entries) places.push_back(e.data);

    std::vector<std::pair<std::string, Bytes>> unchanged;
    for (int e = 1; e <= 3; ++e) {
        const Bytes maps = readWholeFile(game.file(mapArchiveName(e)));
        for (int m = 0; m < mapCountOf(maps); ++m)
            if (e != 1 || m != 0) unchanged.push_back({"map " + std::to_string(m) + " of " + mapArchiveName(e), mapItemBytes(mapCellsAt(maps, m))});
        const Bytes images = readWholeFile(game.file(imageArchiveName(e)));
        const ArchiveGroups groups(images, imageArchiveName(e));
        // Images of fewer than 64 pixels are left out below, since so short a run could occur in
        // the package by chance, and an empty one would be found everywhere.
        for (int32_t g : groups.listed())
            for (const ImageRecordContent& image : groups.group(g).content.images)
                if (image.image.pixels.size() >= 64) unchanged.push_back({"an image of group " + std::to_string(g), image.image.pixels});
    }
    const Bytes sounds = readWholeFile(game.file(kSoundFile));
    for (const SoundEntrySpan& s : readSoundLayout(sounds))
        unchanged.push_back({"sound entry " + std::to_string(s.entry), Bytes(sounds.begin() + s.offset, sounds.begin() + s.offset + s.length)});
    // Guards the loop below, which would pass without checking anything if the lists above came
    // out empty.
    ASSERT_GT(unchanged.size(), 50u);
    for (const auto& [what, bytes] : unchanged)
        for (const Bytes& place : places) EXPECT_FALSE(test::holds(place, bytes)) << what << " is in the package";
}

}  // namespace
}  // namespace gf
