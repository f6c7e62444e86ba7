// Tests of the session value: the folder-open sequence and the episode switch, each built whole or
// not at all, and the holder that keeps the chosen folder and its session.
#include "session/Session.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileSystem.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "gamedata/ListItem.h"
#include "session/SessionHolder.h"
#include "settings/IniDocument.h"
#include "settings/RecentFolders.h"

namespace gf::test {
namespace {

// A pattern of 49 digits: all 'C' (light red).
const std::string kRedPattern(49, 'C');

// Fixture with a game folder and a separate folder for symbol files. The finder only builds the
// path Episode<n>.gfm and does not look whether the file exists, so a test that never calls
// writeSymbols opens its session with no symbol file at all, and that is not an error.
class SessionTest : public ::testing::Test {
protected:
    // Episode<n>.gfm in symbolDir: code 7 of plane 0 is "Wall n" in light red.
    void writeSymbols(int episode) const {
        symbolDir.writeText("Episode" + std::to_string(episode) + ".gfm",
                            "[Plane 0]\r\n7=W," + kRedPattern + ",Wall " + std::to_string(episode) + "\r\n");
    }
    // The session is given this function once, in Session::open, yet withEpisode and
    // withSymbolsReread find symbol files later without being passed it again. The lambda captures
    // the fixture, so it must not be called after the test object is gone.
    SymbolFileFinder finder() const {
        return [this](int32_t episode) { return symbolDir.file("Episode" + std::to_string(episode) + ".gfm"); };
    }
    // Writes the game folder and opens it at once. A test that has to damage a file before the
    // open therefore calls writeGameFolder and Session::open itself, with the damage in between.
    Session open(const GameFolderOptions& options = {}) {
        writeGameFolder(gameDir, options);
        return Session::open(GameFolder(gameDir.path()), finder());
    }
    // The error Session::open raises for the folder as it is, as "error N: description".
    std::string openError() const {
        return errorOf([&] { Session::open(GameFolder(gameDir.path()), finder()); });
    }
    std::string notFound(const std::string& name) const { return "error 53: " + gameDir.file(name) + " not found."; }

    TempDir gameDir, symbolDir;
};

// A default-constructed session answers its queries with empty values, so callers can read it
// without asking isOpen first. Switching the episode is different: with no folder behind it,
// withEpisode raises error 51.
TEST_F(SessionTest, NothingOpenIsEmpty) {
    const Session none;
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.game().folder.path(), "");
    EXPECT_EQ(none.episode().number, 0);
    EXPECT_TRUE(groupItems(none.episode().groups).empty());
    EXPECT_TRUE(none.episode().maps.empty());
    EXPECT_EQ(symbolName(none.symbols(), 0, 7), "Unknown");
    for (int32_t e = 1; e <= 3; ++e) EXPECT_FALSE(none.offers(e)) << e;
    EXPECT_FALSE(none.stopped());
    EXPECT_EQ(errorNumberOf([&] { none.withEpisode(1); }), 51);
}

TEST_F(SessionTest, OpenReadsTheFolderAndItsFirstEpisode) {
    writeSymbols(1);
    const Session s = open();
    ASSERT_TRUE(s.isOpen());
    EXPECT_EQ(s.game().folder.path(), gameDir.path());
    // Colour 3 of the fixture: red 3, green 252, blue 21.
    EXPECT_EQ(s.game().palette[3], (std::array<uint8_t, 4>{21, 252, 3, 0}));
    EXPECT_EQ(soundItems(s.game().sounds),
              (ListItems{{"InstBank 0", 0}, {"MIDI 3", 3}, {"VOC 5", 5}, {"VOC 6", 6}}));
    EXPECT_EQ(s.episode().number, 1);
    // Group 2 of the fixture is an alias of group 1 and does not appear in the list, although an
    // image key may still refer to it, as the key 9=2,0 does in the test of image keys.
    EXPECT_EQ(groupItems(s.episode().groups), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
    EXPECT_EQ(mapItems(s.episode().maps), (ListItems{{"Map 0", 0}, {"Map 1", 1}}));
    EXPECT_EQ(s.symbols().symbol(0, 7).name, "Wall 1");
    EXPECT_FALSE(s.stopped());
    EXPECT_TRUE(s.offers(1));
    // With default options the folder offers only episode 1; tests that switch episodes ask for
    // allEpisodes.
    EXPECT_FALSE(s.offers(2));
    EXPECT_FALSE(s.offers(3));
}

// offers(n) needs both IMG.n and MAP.n in the folder. Numbers outside 1 to 3 simply answer false
// here, whereas withEpisode raises an error for them.
TEST_F(SessionTest, AnEpisodeIsOfferedOnlyWithBothArchives) {
    GameFolderOptions options = GameFolderOptions::allEpisodes();
    // The flags count from 0 while episodes count from 1, so the false in the middle takes away
    // MAP.2.
    options.maps = {true, false, true};  // IMG.2 without MAP.2
    const Session s = open(options);
    EXPECT_TRUE(s.offers(1));
    EXPECT_FALSE(s.offers(2));
    EXPECT_TRUE(s.offers(3));
    EXPECT_FALSE(s.offers(0));
    EXPECT_FALSE(s.offers(4));
}

// Each case takes one file away or breaks it; the open stops at the first in the order palette,
// interface index, sounds, symbols, image archive, map archive.
TEST_F(SessionTest, OpenFailsAtTheFirstFileItCannotRead) {
    struct Case {
        const char* what;
        void (*change)(GameFolderOptions&);
        std::vector<std::string> removed;
        bool badSymbols;
        const char* failing;  // the file the error names; nullptr: the symbol file
    };
    // Most rows break a later step as well, which is what shows the order. "no palette" also has
    // bad symbols, yet the error must name GAME.PAL; "bad symbols" also lacks IMG.1, yet the
    // symbol file is blamed; "no images" also lacks MAP.1, yet IMG.1 is named. A new row should
    // keep something broken behind the step it tests.
    const Case cases[] = {
        {"no palette", [](GameFolderOptions& o) { o.palette = false; }, {}, true, "GAME.PAL"},
        {"no interface index", [](GameFolderOptions& o) { o.interfaceIndex = false; }, {}, true, "UIF.DAT"},
        {"no sounds", [](GameFolderOptions& o) { o.sounds = false; }, {}, true, "SND.DAT"},
        {"bad symbols", [](GameFolderOptions&) {}, {"IMG.1"}, true, nullptr},
        {"no images", [](GameFolderOptions&) {}, {"IMG.1", "MAP.1"}, false, "IMG.1"},
        {"no maps", [](GameFolderOptions& o) { o.maps = {false, false, false}; }, {}, false, "MAP.1"},
    };
    for (const Case& c : cases) {
        // New folders for each case, so that a file removed or broken in one row cannot decide the
        // result of the next.
        TempDir fresh;
        GameFolderOptions options;
        c.change(options);
        writeGameFolder(fresh, options);
        for (const std::string& name : c.removed) std::filesystem::remove(toFsPath(fresh.file(name)));
        TempDir symbols;
        // The pattern has 5 digits where a good one has 49, so reading this file raises error 13
        // instead of being skipped like an absent file.
        if (c.badSymbols) symbols.writeText("Episode1.gfm", "[Plane 0]\r\n7=W,12345,short\r\n");
        const SymbolFileFinder finder = [&](int32_t e) { return symbols.file("Episode" + std::to_string(e) + ".gfm"); };
        const auto error = raisedBy([&] { Session::open(GameFolder(fresh.path()), finder); });
        ASSERT_TRUE(error) << c.what;
        if (c.failing == nullptr) {
            EXPECT_EQ(errorNumber(*error), 13) << c.what;
            // rfind with start position 0 can match only at the beginning, so this checks that the
            // description starts with the symbol file's path and leaves the rest of the text open.
            EXPECT_EQ(error->description().rfind(symbols.file("Episode1.gfm"), 0), 0u) << error->description();
        } else {
            EXPECT_EQ(errorNumber(*error), 53) << c.what;
            EXPECT_EQ(error->description(), fresh.file(c.failing) + " not found.") << c.what;
        }
    }
}

TEST_F(SessionTest, AnEpisodeWhoseFirstImageCannotBeShownIsNotOpened) {
    writeGameFolder(gameDir);
    // One group of one 4 x 4 image whose last pixel byte is cut off: its directory reads, its image
    // does not.
    demo::ImageSpec image{4, 4, Bytes(16, 1)};
    // The image has 4 x 4 = 16 pixel bytes and they end the archive, so removing one byte leaves
    // 15. Opening must therefore decode the first image and not just read the directory, and the
    // failure, error 62, leaves no session.
    Bytes shortImage = demo::buildImageArchive({{1, {image}}});
    shortImage.pop_back();
    gameDir.write("IMG.1", shortImage);
    EXPECT_EQ(errorNumberOf([&] { Session::open(GameFolder(gameDir.path()), finder()); }), 62);
}

// An image archive without groups is not an error: open returns a session that is open and stopped
// at once, with stopText giving the reason. Compare the missing or cut-off archive, where open
// raises and returns nothing.
TEST_F(SessionTest, AFirstEpisodeWithoutGroupsStopsButTheFolderOpens) {
    writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
    gameDir.write("IMG.1", Bytes(10, 0));
    const Session s = Session::open(GameFolder(gameDir.path()), finder());
    EXPECT_TRUE(s.isOpen());
    EXPECT_TRUE(s.stopped());
    EXPECT_EQ(s.stopText(), "IMG.1 lists no image group.");
    EXPECT_EQ(s.episode().number, 1);
    // MAP.1 is in the folder, but the stop comes before the maps are taken in, so the list stays
    // empty.
    EXPECT_TRUE(s.episode().maps.empty());
    // Both archives of episode 1 exist, so this false comes from the stop and not from a missing
    // file.
    EXPECT_FALSE(s.offers(1));
    EXPECT_TRUE(s.offers(2));
    EXPECT_TRUE(s.offers(3));
    // The sounds were read all the same.
    EXPECT_EQ(soundItems(s.game().sounds).size(), 4u);
}

TEST_F(SessionTest, ASwitchMakesANewValueAndLeavesTheOldOne) {
    writeSymbols(1);
    writeSymbols(2);
    const Session one = open(GameFolderOptions::allEpisodes());
    const Session two = one.withEpisode(2);
    EXPECT_EQ(two.episode().number, 2);
    EXPECT_EQ(mapItems(two.episode().maps), (ListItems{{"Map 0", 0}, {"Map 1", 1}, {"Map 2", 2}}));
    EXPECT_EQ(two.symbols().symbol(0, 7).name, "Wall 2");
    EXPECT_EQ(one.episode().number, 1);
    EXPECT_EQ(one.symbols().symbol(0, 7).name, "Wall 1");
    // The episodes differ in their number of maps (2, 3 and 4 for episodes 1, 2 and 3), so a count
    // of 2 shows that the old value still holds episode 1.
    EXPECT_EQ(mapItems(one.episode().maps).size(), 2u);
    // The folder as read is shared, not read again.
    EXPECT_EQ(&one.game(), &two.game());
    const Session copy = two;
    // Equal addresses mean that a copied session refers to the same episode object. Since values
    // share it, changing it in place would show through every copy.
    EXPECT_EQ(&copy.episode(), &two.episode());
}

// Two tables are compared here: symbols().codeImages() holds what the file says, while
// codeImages() of the session holds only the entries the open episode can show. A key that fails
// the check costs its own mapping and a warning, and neither stops the session nor affects its
// neighbours.
TEST_F(SessionTest, ImageKeysTheEpisodeCannotShowAreWarnedOfAndLeftUnmapped) {
    // The fixture's groups: 1 (images 0 and 1), 2 (an alias of 1), 5 (image 0), 7 (images 0 to 2).
    symbolDir.writeText("Episode1.gfm",
                        "[Plane 0]\r\n7=W," + kRedPattern + ",Wall\r\n"
                        "[Plane 0 Images]\r\n7=1,1\r\n8=5,1\r\n9=2,0\r\n"
                        "[Plane 1 Images]\r\n3=7,2,0\r\n4=6,0\r\n5=7\r\n");
    const Session s = open();
    EXPECT_FALSE(s.stopped());
    EXPECT_EQ(s.symbols().symbol(0, 7).name, "Wall");
    EXPECT_EQ(s.codeImages().of(0, 7), (CodeImage{1, 1, std::nullopt}));
    EXPECT_EQ(s.codeImages().of(0, 9), (CodeImage{2, 0, std::nullopt}));
    // The optional third number is the transparent value. An explicit 0 is kept as 0 and is
    // distinct from a missing number, which gives nullopt.
    EXPECT_EQ(s.codeImages().of(1, 3), (CodeImage{7, 2, uint8_t{0}}));
    // Key 8 asks for image 1 of group 5, which holds a single image numbered 0, so the index is
    // one too high.
    EXPECT_FALSE(s.codeImages().of(0, 8));
    EXPECT_FALSE(s.codeImages().of(1, 4));
    EXPECT_FALSE(s.codeImages().of(1, 5));
    // What the file says stays in the symbols; the session keeps what the episode has.
    EXPECT_EQ(s.symbols().codeImages().of(0, 8), (CodeImage{5, 1, std::nullopt}));
    const std::string file = symbolDir.file("Episode1.gfm");
    // The order is part of the check. The malformed key 5 comes first although it stands last in
    // the file, because it is found while the text is read; the keys checked against the episode
    // follow, plane 0 before plane 1.
    EXPECT_EQ(s.warnings(), (std::vector<std::string>{
                                file + ", [Plane 1 Images] key 5: the value \"7\" needs two or three numbers: "
                                       "GROUP,IMAGE[,TRANSPARENT]",
                                file + ", [Plane 0 Images] key 8: group 5 has no image 1 (it holds 1, from 0)",
                                file + ", [Plane 1 Images] key 4: the episode has no group 6",
                            }));
    EXPECT_EQ(s.symbolFile(), file);
    // A file without image sections: no images, nothing to warn of.
    writeSymbols(1);
    // Switching to the episode already open is not a shortcut: it reads the symbol file again,
    // which is how the images written above disappear.
    const Session plain = s.withEpisode(1);
    EXPECT_FALSE(plain.codeImages().of(0, 7));
    EXPECT_TRUE(plain.warnings().empty());
    // Read again after a change: the new images, the episode as it was.
    symbolDir.writeText("Episode1.gfm", "[Plane 1 Images]\r\n3=7,1\r\n4=1,2\r\n");
    const Session again = plain.withSymbolsReread();
    EXPECT_EQ(again.codeImages().of(1, 3), (CodeImage{7, 1, std::nullopt}));
    EXPECT_EQ(again.warnings(), (std::vector<std::string>{file + ", [Plane 1 Images] key 4: group 1 has no image 2 (it holds 2, from 0)"}));
    // Rereading replaces all the symbols and does not merge them. The new file has no [Plane 0]
    // section, so code 7 loses the name it had in the previous value.
    EXPECT_EQ(symbolName(again.symbols(), 0, 7), "Unknown");
    EXPECT_EQ(mapItems(again.episode().maps), mapItems(plain.episode().maps));
    EXPECT_FALSE(plain.codeImages().of(1, 3));
    // A symbol file that fails leaves the value in hand.
    symbolDir.writeText("Episode1.gfm", "[Plane 0]\r\n1=W,00,short\r\n");
    EXPECT_EQ(errorNumberOf([&] { (void)again.withSymbolsReread(); }), 13);
    EXPECT_EQ(again.codeImages().of(1, 3), (CodeImage{7, 1, std::nullopt}));
}

// withEpisode builds the new value completely before returning it, so an exception leaves the
// session it was called on as it was. The error carries a note only for the map archive without
// maps; for the other two causes the note is empty.
TEST_F(SessionTest, AFailedSwitchRaisesItsErrorWithTheNoteOfWhereItStopped) {
    const Session one = open(GameFolderOptions::allEpisodes());
    struct Case {
        const char* what;
        void (*breakIt)(const TempDir& game, const TempDir& symbols);
        int number;
        const char* note;
    };
    const Case cases[] = {
        {"a map archive of no map", [](const TempDir& g, const TempDir&) { g.write("MAP.2", Bytes(2, 0)); }, 9,
         "MAP.2 holds no map."},
        {"no image archive",
         [](const TempDir& g, const TempDir&) { std::filesystem::remove(toFsPath(g.file("IMG.2"))); }, 53, ""},
        {"a bad symbol file",
         [](const TempDir&, const TempDir& s) { s.writeText("Episode2.gfm", "[Plane 1]\r\n3=X,00,tiny\r\n"); }, 13,
         ""},
    };
    // The folder is written anew and the symbol file removed before each break, so a row meets
    // only its own fault. Removing a file that is not there is no error for
    // std::filesystem::remove.
    for (const Case& c : cases) {
        writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
        std::filesystem::remove(toFsPath(symbolDir.file("Episode2.gfm")));
        c.breakIt(gameDir, symbolDir);
        try {
            one.withEpisode(2);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SessionError& error) {
            EXPECT_EQ(errorNumber(error), c.number) << c.what;
            EXPECT_EQ(error.note(), c.note) << c.what;
        }
        EXPECT_EQ(one.episode().number, 1) << c.what;
        // An error does not withdraw the episode, so the user can try again; only an episode that
        // stops for lack of groups is no longer offered.
        EXPECT_TRUE(one.offers(2)) << c.what;
    }
}

// The archive is emptied after the folder was opened, so the first session still counts episode 2
// as available. The withdrawal happens in the value that withEpisode returns.
TEST_F(SessionTest, AnEpisodeWithoutGroupsStopsAndIsNoLongerOffered) {
    const Session one = open(GameFolderOptions::allEpisodes());
    gameDir.write("IMG.2", Bytes(10, 0));
    const Session two = one.withEpisode(2);
    EXPECT_TRUE(two.stopped());
    EXPECT_EQ(two.stopText(), "IMG.2 lists no image group.");
    EXPECT_EQ(two.episode().number, 2);
    EXPECT_TRUE(groupItems(two.episode().groups).empty());
    EXPECT_TRUE(two.episode().maps.empty());
    EXPECT_FALSE(two.offers(2));
    EXPECT_TRUE(two.offers(3));
    // Back to a whole episode; the stopped one stays withdrawn.
    const Session back = two.withEpisode(1);
    EXPECT_FALSE(back.stopped());
    EXPECT_EQ(back.stopText(), "");
    // The stop text and flag belong to the episode and are gone after the switch, but the
    // withdrawal of episode 2 is carried over into each later value.
    EXPECT_FALSE(back.offers(2));
    EXPECT_TRUE(back.offers(1));
}

TEST_F(SessionTest, TheStopTextNamesTheFileAsTheFolderHoldsIt) {
    GameFolderOptions options = GameFolderOptions::allEpisodes();
    options.lowerCaseNames = true;
    const Session one = open(options);
    // Written in the folder's own lower-case spelling, so that it replaces the existing file; on a
    // case-sensitive file system "IMG.3" would be a second file beside it.
    gameDir.write("img.3", Bytes(10, 0));
    EXPECT_EQ(one.withEpisode(3).stopText(), "img.3 lists no image group.");
}

// 0 and 4 are the nearest numbers outside the range. The folder itself is good, so error 9 can
// only come from the number, both when switching and when opening.
TEST_F(SessionTest, AnEpisodeOutsideOneToThreeIsRefused) {
    const Session one = open();
    for (const int32_t e : {0, 4, -1}) {
        EXPECT_EQ(errorNumberOf([&] { one.withEpisode(e); }), 9) << e;
        EXPECT_EQ(errorNumberOf([&] { Session::open(GameFolder(gameDir.path()), finder(), e); }), 9) << e;
    }
}

TEST_F(SessionTest, OpenCanStartAtAnotherEpisode) {
    // The lambda runs at once; it lets the folder be written before the open while the session
    // remains const.
    const Session s = [&] {
        writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
        return Session::open(GameFolder(gameDir.path()), finder(), 3);
    }();
    EXPECT_EQ(s.episode().number, 3);
    EXPECT_EQ(mapItems(s.episode().maps).size(), 4u);
    for (int32_t e = 1; e <= 3; ++e) EXPECT_TRUE(s.offers(e)) << e;
}

TEST_F(SessionTest, TheHolderKeepsTheChosenFolderAndWhatOpened) {
    writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
    // The holder passes the finder on to the sessions it opens, and the second argument comes back
    // below as the source of the error it raises.
    SessionHolder holder(finder(), "gloamfell");
    holder.setFolder(gameDir.path());
    holder.open();
    holder.switchEpisode(2);
    EXPECT_EQ(holder.session().episode().number, 2);

    // A failed switch keeps what is held.
    gameDir.write("MAP.3", Bytes(2, 0));
    EXPECT_EQ(errorNumberOf([&] { holder.switchEpisode(3); }), 9);
    EXPECT_EQ(holder.session().episode().number, 2);

    // A failed open lets go of everything but the folder as chosen.
    TempDir empty;
    // setFolder only records the choice; reading starts with open. The empty folder then fails at
    // the palette, the first file read.
    holder.setFolder(empty.path());
    const auto error = raisedBy([&] { holder.open(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), empty.file("GAME.PAL") + " not found.");
    EXPECT_EQ(error->source(), "gloamfell");
    EXPECT_FALSE(holder.session().isOpen());
    EXPECT_EQ(holder.folder(), empty.path());
}

TEST_F(SessionTest, TheHolderRemembersTheFolderFirstAmongTheRecentOnes) {
    TempDir settingsDir;
    IniDocument settings;
    // The file does not exist yet, which load accepts. This call is also the only place where the
    // settings learn the path they are later written to.
    settings.load(settingsDir.file("gloamfell.ini"));
    SessionHolder holder(finder(), "gloamfell");
    holder.setFolder("/games/first");
    // The folder is never opened and need not exist: rememberFolder works from the chosen path
    // alone and returns the list with the newest first.
    EXPECT_EQ(holder.rememberFolder(settings), (std::vector<std::string>{"/games/first"}));
    holder.setFolder("/games/second");
    EXPECT_EQ(holder.rememberFolder(settings), (std::vector<std::string>{"/games/second", "/games/first"}));
    EXPECT_EQ(settings.readString(kSettingsSection, kOpenPathKey), "/games/second");
    // The test never saves the settings, so rememberFolder has written the file itself. The
    // current folder stands only under OpenPath, and the Recent keys start with the one before it.
    EXPECT_EQ(settingsDir.readText("gloamfell.ini"),
              "[Settings]\r\nOpenPath=/games/second\r\nRecent1=/games/first\r\n");
}

}  // namespace
}  // namespace gf::test
