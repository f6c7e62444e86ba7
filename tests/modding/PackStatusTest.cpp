// What pack would do, told before it writes: every file it ignores with the reason, the warnings
// of those named like items, and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ModTestSupport.h"
#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"

namespace gf {
namespace {

using test::TempDir;

// Takes its argument by value, so the caller's vector keeps its own order. Sorting frees the
// comparisons from the order of listing while still counting repeats: a line told twice fails
// against a line expected once.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(PackStatus, NamesEveryIgnoredFileWithItsReasonAndWritesNothing) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    // Contents of real items are read back from the unpacked folder, so a stray picture or map
    // holds a readable file and is turned down for its name or number, not for damaged bytes.
    const Bytes png = work.read("mod/images/Picture 1-005-01.png");
    const std::string map = work.readText("mod/maps/Map 1-00.tmx");
    struct Stray {
        std::string file;
        std::string why;
        bool warns;
    };
    // The fixture: maps 0 and 1, groups 1 (2 images), 2 (its alias), 5 (1 image), 7 (3 images),
    // sound entries 0, 3, 5, 6 and 9 (of no kind).
    const std::vector<Stray> strays = {
        {"maps/Map 1-05.tmx", "beyond the maps of MAP.1; a new map is numbered right after the last, as Map 1-02.tmx.", true},
        {"maps/Map 1-00.json", "pack reads a map from its .tmx file only; save it in Tiled as Map 1-00.tmx.", true},
        {"images/Picture 1-005-03.png",
         "beyond the images of group 5 of IMG.1; a new image is numbered right after the last, as Picture 1-005-02.png.", true},
        {"images/Picture 1-002-01.png",
         "group 2 of IMG.1 was not unpacked (it is damaged or shares another group's images); it stays as the game has it.", true},
        {"images/Picture 1-600-01.png", "groups are numbered 1 to 511.", true},
        {"images/Group 1-005 codes.txt", "a group the game has keeps its codes; only a new group takes them from a codes file.", true},
        {"sounds/Song 005.mid", "sound entry 5 of SND.DAT is unpacked as Sound 005.voc; edit that file.", true},
        {"sounds/Entry 007.bin",
         "an empty entry is filled with a voice (Sound nnn.voc or .wav), a song (Song nnn.mid) or a bank (Bank nnn.ibk).", true},
        {"sounds/Sound 200.voc", "the sound archive has the entries 0 to 159.", true},
        {"images/Picture 1-005-01 copy.png", "not the name of an item pack reads.", false},
        {"original/extra.bin", "not a game file the manifest keeps.", false},
        {"notes.txt", "not part of an unpacked game.", false},
    };
    // The extension picks the contents. All that is neither map nor picture gets a melody, even
    // Sound 200.voc and the codes file: the reasons expected for these speak of the name or
    // number, never of the bytes.
    for (const Stray& s : strays) {
        if (s.file.find(".tmx") != std::string::npos || s.file.find(".json") != std::string::npos)
            work.writeText("mod/" + s.file, map);
        else if (s.file.find(".png") != std::string::npos)
            work.write("mod/" + s.file, png);
        else
            work.write("mod/" + s.file, demo::makeMidiMelody());
    }
    const PackStatus status = packStatus(work.file("mod"));
    std::vector<std::string> ignored, expectedIgnored, expectedWarnings;
    // The episode's own tilesets and sheets have "plane" in their names and are dropped here, to
    // be counted below as the 4 extra lines. A new stray with "plane" in its name would be dropped
    // too and then missed in the comparison.
    for (const PackStatusLine& line : status.ignored)
        if (line.file.find("plane") == std::string::npos) ignored.push_back(line.file + ": " + line.what);
    for (const Stray& s : strays) {
        // An ignored line names its file relative to the mod folder, as "notes.txt", while a
        // warning gives the full path with the same reason. The two lists therefore need separate
        // expected texts.
        expectedIgnored.push_back(s.file + ": " + s.why);
        if (s.warns) expectedWarnings.push_back(work.file("mod/" + s.file) + ": " + s.why);
    }
    EXPECT_EQ(sorted(ignored), sorted(expectedIgnored));
    EXPECT_EQ(sorted(status.warnings), sorted(expectedWarnings));
    // The tilesets and sheets of the one episode are listed too, without a warning.
    EXPECT_EQ(status.ignored.size(), strays.size() + 4);
    EXPECT_TRUE(status.edited.empty());
    EXPECT_TRUE(status.added.empty());
    // Compared unsorted, so the order of the game files counts too. All five are here because a
    // stray changes no archive.
    EXPECT_EQ(status.unchanged, (std::vector<std::string>{"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "MAP.1"}));
    // Pack ignores them all the same: the game comes back byte for byte, with the same warnings.
    const PackResult packed = packGame(work.file("mod"), work.file("out"), {});
    // Neither side is sorted: pack must give the same warnings as the status, in the same order.
    EXPECT_EQ(packed.warnings, status.warnings);
    EXPECT_EQ(test::filesIn(work.file("out")), test::filesIn(game.path()));
}

TEST(PackStatus, EditedAddedAndRemovedItemsAreListedWithTheItemsTheyChange) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    // The fixture has a sound entry 5, so other bytes under its name are an edit. Entry 7 is
    // empty, so a song of that number is an addition, told as "filled".
    work.write("mod/sounds/Sound 005.voc", demo::makeVoiceBeep(300));
    work.write("mod/sounds/Song 007.mid", demo::makeMidiMelody({40}));
    std::filesystem::remove(work.file("mod/maps/Map 1-01.tmx"));
    const PackStatus status = packStatus(work.file("mod"));
    // An ASSERT, because the next line reads element 0, which an empty list does not have. The
    // same holds for the added and removed lists.
    ASSERT_EQ(status.edited.size(), 1u);
    EXPECT_EQ(status.edited[0].file + " | " + status.edited[0].what, "sounds/Sound 005.voc | sound entry 5 of SND.DAT");
    ASSERT_EQ(status.added.size(), 1u);
    EXPECT_EQ(status.added[0].file + " | " + status.added[0].what, "sounds/Song 007.mid | sound entry 7 of SND.DAT, filled");
    ASSERT_EQ(status.removed.size(), 1u);
    EXPECT_EQ(status.removed[0].file + " | " + status.removed[0].what, "maps/Map 1-01.tmx | map 1 of MAP.1");
    // The edit and the addition both fall on SND.DAT and the removal on MAP.1, so three of the
    // five game files are left.
    EXPECT_EQ(status.unchanged, (std::vector<std::string>{"GAME.PAL", "UIF.DAT", "IMG.1"}));
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
}

}  // namespace
}  // namespace gf
