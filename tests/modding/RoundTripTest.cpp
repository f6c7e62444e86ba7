// Unpack then pack with nothing edited: every game file comes back byte for byte, also where the
// game's archives are odd.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "ModTestSupport.h"
#include "base/LittleEndian.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/ModLayout.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"

namespace gf {
namespace {

using test::TempDir;

// Every file of a game folder, its symbol files too: pack gives back all of them.
std::map<std::string, Bytes> gameFilesIn(const std::string& folder) { return test::filesIn(folder); }

// Unpacks game to "mod", packs that folder unedited to "out" and compares "out" with expected by
// name and content. The caller passes expected separately because the names that come back may
// differ from those in the game folder, as in the lower-case test.
void expectRoundTrip(const std::string& game, const std::map<std::string, Bytes>& expected) {
    TempDir work;
    const ModRunResult unpacked = unpackGame(game, work.file("mod"), {});
    EXPECT_FALSE(unpacked.cancelled);
    packGame(work.file("mod"), work.file("out"), {});
    const std::map<std::string, Bytes> out = test::filesIn(work.file("out"));
    // Equal counts together with the name check in the loop show that both folders hold the same
    // names, so a surplus file in "out" fails here.
    ASSERT_EQ(out.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        // The assertion has to come before out.at(name), which throws for a missing name.
        ASSERT_TRUE(out.count(name)) << name;
        EXPECT_TRUE(out.at(name) == bytes) << name << " differs";
    }
}

TEST(RoundTrip, DemoFolderComesBackByteForByte) {
    TempDir game;
    demo::writeDemoGame(game.path());
    // The argument is evaluated before the call, so the expected bytes are those from before
    // unpackGame has touched the folder.
    expectRoundTrip(game.path(), gameFilesIn(game.path()));
}

TEST(RoundTrip, FixtureFoldersComeBackByteForByte) {
    // The default options and allEpisodes() each get a game folder of their own, so files of the
    // first run cannot mix with those of the second.
    for (const test::GameFolderOptions& options :
         {test::GameFolderOptions{}, test::GameFolderOptions::allEpisodes()}) {
        TempDir game;
        test::writeGameFolder(game, options);
        expectRoundTrip(game.path(), gameFilesIn(game.path()));
    }
}

// Game files of episodes that are not offered (IMG.2 without MAP.2, MAP.3 alone) and files that
// are no archive at all are kept and come back byte for byte; folders and devices are no files of
// the game and are left out.
TEST(RoundTrip, EveryFileOfTheGameFolderComesBackAlsoOfEpisodesNotOffered) {
    TempDir game;
    test::GameFolderOptions options;
    options.images = {true, true, false};
    options.maps = {true, false, true};
    test::writeGameFolder(game, options);
    game.writeText("README.TXT", "Gloamfell\r\n");
    game.write("empty.dat", {});
    game.writeText("odd\tname\\with a tab.cfg", "x=1\n");
    Bytes large(3 << 20);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    game.write("MOVIE.BIN", large);
    const std::map<std::string, Bytes> expected = test::filesIn(game.path());
    ASSERT_EQ(expected.size(), 11u);  // GAME.PAL, UIF.DAT, SND.DAT, IMG.1, MAP.1, IMG.2, MAP.3 and 4 others
    game.writeText("saves/slot1.sav", "a folder of the game's own");
    ASSERT_EQ(::mkfifo(game.file("pipe").c_str(), 0644), 0);
    expectRoundTrip(game.path(), expected);

    // An edit rewrites its archive; the others stay byte for byte.
    TempDir work;
    unpackGame(game.path(), work.file("mod"), {});
    EXPECT_EQ(work.read("mod/original/IMG.2"), game.read("IMG.2"));
    EXPECT_EQ(work.read("mod/original/odd\tname\\with a tab.cfg"), game.read("odd\tname\\with a tab.cfg"));
    EXPECT_FALSE(fileExists(work.file("mod/images/Picture 2-001-01.png")));  // episode 2 is not offered
    work.write("mod/images/Picture 1-005-01.png",
               test::indexedPngFile({5, 3, Bytes(15, 77)}, game.path()));
    packGame(work.file("mod"), work.file("out"), {});
    const std::map<std::string, Bytes> out = test::filesIn(work.file("out"));
    ASSERT_EQ(out.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        if (name == "IMG.1") continue;
        EXPECT_TRUE(out.at(name) == bytes) << name;
    }
    EXPECT_FALSE(out.at("IMG.1") == expected.at("IMG.1"));
    EXPECT_TRUE(test::viewGame(work.file("out")).episodes.at(1).images.at({5, 0}) == (IndexedImage{5, 3, Bytes(15, 77)}));
}

// The manifest's item lines in another order: each item is placed by its numbers.
std::string withItemLinesReversed(const std::string& text) {
    std::vector<std::string> head, items;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at) + 1;
        const std::string line = text.substr(at, end - at);
        (line.rfind("image\t", 0) == 0 || line.rfind("map\t", 0) == 0 || line.rfind("sound\t", 0) == 0 ? items : head)
            .push_back(line);
        at = end;
    }
    std::string out;
    for (const std::string& line : head) out += line;
    for (auto it = items.rbegin(); it != items.rend(); ++it) out += *it;
    return out;
}

std::string withLinesSwapped(std::string text, const std::string& a, const std::string& b) {
    const size_t atA = text.find("\n" + a) + 1, atB = text.find("\n" + b) + 1;
    const std::string lineA = text.substr(atA, text.find('\n', atA) + 1 - atA);
    const std::string lineB = text.substr(atB, text.find('\n', atB) + 1 - atB);
    text.replace(atB, lineB.size(), lineA);
    return text.replace(atA, lineA.size(), lineB);
}

TEST(RoundTrip, AReorderedManifestPlacesEveryItemByItsNumbers) {
    TempDir game;
    test::writeGameFolder(game);
    const test::GameView asRead = test::viewGame(game.path());
    const IndexedImage painted{3, 2, {9, 8, 7, 6, 5, 4}};
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> reorder;
    };
    const Case cases[] = {
        {"the two images of group 1 swapped",
         [](const std::string& t) { return withLinesSwapped(t, "image\t1\t1\t0\t", "image\t1\t1\t1\t"); }},
        {"every item line in reverse, a byte-order mark before and a blank line after",
         [](const std::string& t) { return "\xEF\xBB\xBF" + withItemLinesReversed(t) + "\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        unpackGame(game.path(), work.file("mod"), {});
        work.writeText("mod/gloamfell-mod.txt", c.reorder(work.readText("mod/gloamfell-mod.txt")));
        // Nothing edited: byte for byte.
        packGame(work.file("mod"), work.file("same"), {});
        EXPECT_EQ(test::filesIn(work.file("same")), test::filesIn(game.path()));
        // The first image of group 1 repainted: its group is rebuilt, the second image stays second.
        work.write("mod/images/Picture 1-001-01.png", test::indexedPngFile(painted, game.path()));
        work.write("mod/sounds/Sound 006.voc", demo::makeVoiceBeep(300, 40));
        packGame(work.file("mod"), work.file("out"), {});
        test::GameView expected = asRead;
        expected.episodes[1].images[{1, 0}] = painted;
        expected.soundBytes[6] = demo::makeVoiceBeep(300, 40);
        test::expectSameView(test::viewGame(work.file("out")), expected);
    }
}

// A link inside the folder is followed, and one that leads out of it is told: a shared folder
// cannot pull a file in from elsewhere without a word. A link to a file inside stays quiet.
TEST(RoundTrip, ALinkLeadingOutOfTheFolderIsFollowedWithAWarning) {
    TempDir game;
    test::writeGameFolder(game);
    TempDir work;
    unpackGame(game.path(), work.file("mod"), {});
    const std::string image = "mod/images/Picture 1-001-01.png";
    const std::string song = "mod/sounds/Song 003.mid";
    // The same bytes elsewhere: nothing is edited, so the pack is byte for byte all the same.
    std::filesystem::rename(work.file(image), work.file("outside.png"));
    std::filesystem::create_symlink(work.file("outside.png"), work.file(image));
    std::filesystem::rename(work.file(song), work.file("mod/sounds/kept.mid"));
    std::filesystem::create_symlink("kept.mid", work.file(song));
    const ModRunResult packed = packGame(work.file("mod"), work.file("out"), {});
    EXPECT_EQ(test::filesIn(work.file("out")), test::filesIn(game.path()));
    ASSERT_EQ(packed.warnings.size(), 1u);
    EXPECT_EQ(packed.warnings[0], work.file(image) + ": a link to " +
                                      std::filesystem::weakly_canonical(work.file("outside.png")).string() +
                                      ", outside the folder; pack reads the file it leads to.");
}

TEST(RoundTrip, LowerCaseGameFilesComeBackUnderTheGamesNames) {
    TempDir game;
    test::GameFolderOptions options;
    options.lowerCaseNames = true;
    test::writeGameFolder(game, options);
    std::map<std::string, Bytes> expected;
    // Just the key changes: the packed file must carry the upper-case name with the bytes of its
    // lower-case source.
    for (const auto& [name, bytes] : gameFilesIn(game.path())) {
        std::string upper = name;
        // std::toupper is undefined for negative values other than EOF, which a plain char above
        // 127 can be; hence the step through unsigned char.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expected[upper] = bytes;
    }
    expectRoundTrip(game.path(), expected);
}

// A game whose archives hold what the viewer meets but never makes: a group of no images, one
// past the end, an absent one (-1) between aliases; sound entries that share bytes, one byte long
// with a signature running on, past the end, of no kind; a map list of none.
void writeOddGame(const TempDir& game, bool emptyMaps) {
    game.write("GAME.PAL", demo::buildPaletteFile(demo::demoGamePalette()));
    game.write("UIF.DAT", Bytes(192, 7));
    std::vector<demo::GroupSpec> groups = test::fixtureGroups(1);
    Bytes img = demo::buildImageArchive(groups);
    // The finished archive is copied in first and then patched in place. Group g has its 32-bit
    // offset at 4 * g and its image count at 2048 + 90 * g + 2, so for group 40 these are bytes
    // 160 and 5650.
    demo::ByteWriter w;
    w.put(0, img);
    // Taken before the patches and equal to the archive's length, so an offset of end points just
    // behind the last byte, and end - 4 leaves group 31 four bytes for its two images.
    const int32_t end = static_cast<int32_t>(img.size());
    w.i32(4 * 20, -1);                             // absent
    w.i32(4 * 30, end).u8(2048 + 90 * 30 + 2, 0);  // no images, at the very end
    w.i32(4 * 31, end - 4).u8(2048 + 90 * 31 + 2, 2);  // its records run past the end
    // Copying group 7's offset makes both groups point at the same records, and the count of 3
    // must be set as well because it is kept per group.
    w.i32(4 * 40, static_cast<int32_t>(readLe32(img.data() + 4 * 7)))  // group 7's images again: listed again
        .u8(2048 + 90 * 40 + 2, 3);
    game.write("IMG.1", w.data());

    demo::ByteWriter snd;
    // The first 960 bytes are the entry table, six bytes an entry: a 16-bit length at 6 * n and a
    // 32-bit offset at 6 * n + 2. Entry 3 thus has its fields at 18 and 20, and sound data starts
    // at 960.
    snd.resize(960);
    const Bytes voice = demo::makeVoiceBeep();
    snd.put(960, voice);
    snd.u16(0, static_cast<uint16_t>(voice.size())).i32(2, 960);           // entry 0: a voice
    snd.u16(6, static_cast<uint16_t>(voice.size())).i32(8, 960);           // entry 1: the same bytes
    snd.u16(12, 1).i32(14, 960);                                            // entry 2: one byte, "C..."
    // It starts 10 bytes before the end of the voice and claims 40. With the 4 bytes of "JUNK"
    // behind the voice, 14 are there, so it overruns the archive by 26.
    snd.u16(18, 40).i32(20, 960 + static_cast<int32_t>(voice.size()) - 10);  // entry 3: past the end
    snd.put(960 + voice.size(), std::string("JUNK"));
    snd.u16(24, 4).i32(26, 960 + static_cast<int32_t>(voice.size()));        // entry 4: no kind
    snd.u16(30, 0).i32(32, 960);                                            // entry 5: length 0
    game.write("SND.DAT", snd.data());
    game.write("MAP.1", emptyMaps ? Bytes{0, 0} : demo::buildMapArchive(test::fixtureMaps(1)));
}

TEST(RoundTrip, OddArchivesComeBackByteForByte) {
    // The map list is the one thing that differs between the two runs: the fixture's maps, then a
    // list of none.
    for (bool emptyMaps : {false, true}) {
        TempDir game;
        writeOddGame(game, emptyMaps);
        expectRoundTrip(game.path(), gameFilesIn(game.path()));
    }
}

// Unpack holds of each game file only what its readers reach and copies the rest: bytes past that
// reach (more of them than one piece of the copy) change no item and come back as they were.
TEST(RoundTrip, BytesPastWhatTheReadersReachChangeNoItemAndComeBack) {
    TempDir plain, padded, work;
    test::writeGameFolder(plain);
    test::writeGameFolder(padded);
    Bytes tail(3 << 20);
    for (size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<uint8_t>(i * 13 + 1);
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "MAP.1"}) {
        Bytes bytes = padded.read(name);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        padded.write(name, bytes);
    }
    unpackGame(plain.path(), work.file("plain"), {});
    unpackGame(padded.path(), work.file("padded"), {});
    for (const char* folder : {kImagesFolder, kMapsFolder, kSoundsFolder}) {
        SCOPED_TRACE(folder);
        const std::map<std::string, Bytes> expected = test::filesIn(work.file(std::string("plain/") + folder));
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(test::filesIn(work.file(std::string("padded/") + folder)) == expected);
    }
    EXPECT_TRUE(test::filesIn(work.file(std::string("padded/") + kOriginalFolder)) == gameFilesIn(padded.path()));
    expectRoundTrip(padded.path(), gameFilesIn(padded.path()));
}

TEST(RoundTrip, AGameOfEmptyListsComesBackWithProgressReported) {
    TempDir game, work;
    game.write("GAME.PAL", demo::buildPaletteFile(demo::demoGamePalette()));
    game.write("UIF.DAT", Bytes(192, 0));
    game.write("SND.DAT", demo::buildSoundArchive({}));
    game.write("IMG.1", demo::buildImageArchive({}));
    game.write("MAP.1", Bytes{0, 0});
    std::vector<ExportProgress> reports;
    UnpackOptions unpack;
    unpack.progress = [&](const ExportProgress& p) {
        reports.push_back(p);
        return true;
    };
    unpackGame(game.path(), work.file("mod"), unpack);
    PackOptions pack;
    pack.progress = unpack.progress;
    packGame(work.file("mod"), work.file("out"), pack);
    EXPECT_EQ(test::filesIn(work.file("out")), gameFilesIn(game.path()));
    ASSERT_FALSE(reports.empty());
    // Pack had no item to look at; it wrote the 5 game files, MAP.1 last.
    EXPECT_EQ(reports.back().done, 5u);
    EXPECT_EQ(reports.back().total, 5u);
    EXPECT_EQ(reports.back().fileName, "MAP.1");
}

TEST(RoundTrip, WhatCannotBeReadWholeIsLeftOutWithAWarning) {
    TempDir game, work;
    writeOddGame(game, false);
    const ModRunResult result = unpackGame(game.path(), work.file("mod"), {});
    // Each warning is the error the viewer raises for the item, numbered as the viewer numbers it.
    const Bytes img = game.read("IMG.1");
    const Bytes snd = game.read("SND.DAT");
    const std::string end = std::to_string(img.size());
    const size_t voice = demo::makeVoiceBeep().size();
    ASSERT_EQ(result.warnings.size(), 3u);
    EXPECT_EQ(result.warnings[0], "error 62: Input past end of file: sound entry 3 (40 bytes at offset " +
                                      std::to_string(960 + voice - 10) + ") runs past the end of " +
                                      game.file("SND.DAT") + " (" + std::to_string(snd.size()) +
                                      " bytes). Not unpacked: it stays as it is.");
    EXPECT_EQ(result.warnings[1], "error 9: " + game.file("IMG.1") + ": group 30 at offset " + end +
                                      " has an image count of 0. Not unpacked: it stays as it is.");
    // Group 31's first record starts 4 bytes before the end: its sides are those 4 bytes' first two.
    const size_t pixels = static_cast<size_t>(img[img.size() - 4]) * img[img.size() - 3];
    EXPECT_EQ(result.warnings[2], "error 62: Input past end of file: group 31, image 0 (" + std::to_string(pixels) +
                                      " bytes at offset " + std::to_string(img.size() - 4 + 10) +
                                      ") runs past the end of " + game.file("IMG.1") + " (" + end +
                                      " bytes). Not unpacked: it stays as it is.");
    for (const char* name : {"Sound 000.voc", "Sound 001.voc", "Sound 002.voc", "Entry 004.bin"})
        EXPECT_TRUE(fileExists(work.file(std::string("mod/sounds/") + name))) << name;
    EXPECT_FALSE(fileExists(work.file("mod/sounds/Sound 003.voc")));
    EXPECT_TRUE(fileExists(work.file("mod/images/Picture 1-040-03.png")));
    EXPECT_FALSE(fileExists(work.file("mod/images/Picture 1-002-01.png")));  // an alias is not listed
}

TEST(RoundTrip, UnpackWritesTheLayoutItsNamesPromise) {
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    for (const char* name :
         {"gloamfell-mod.txt", "original/GAME.PAL", "original/UIF.DAT", "original/SND.DAT", "original/IMG.1",
          "original/MAP.1", "images/Picture 1-001-01.png", "images/Picture 1-001-02.png", "images/Picture 1-005-01.png",
          "images/Picture 1-007-03.png", "maps/Map 1-00.tmx", "maps/Map 1-01.tmx", "maps/Episode 1 plane 0.tsx",
          "maps/Episode 1 plane 0.png", "maps/Episode 1 plane 1.tsx", "maps/Episode 1 plane 1.png",
          "sounds/Bank 000.ibk", "sounds/Song 003.mid", "sounds/Sound 005.voc", "sounds/Sound 006.voc",
          "sounds/Entry 009.bin"})
        EXPECT_TRUE(fileExists(work.file(std::string("mod/") + name))) << name;
    // A voice is written out as the bytes of its archive entry, and the folder "original" keeps
    // the archives unchanged.
    EXPECT_EQ(work.read("mod/sounds/Sound 005.voc"), test::fixtureSoundEntry(test::kFixtureSoundVoc));
    EXPECT_EQ(work.read("mod/original/IMG.1"), game.read("IMG.1"));
}

TEST(RoundTrip, ACancelledRunLeavesNothing) {
    TempDir game, work;
    test::writeGameFolder(game);
    UnpackOptions unpack;
    unpack.progress = [](const ExportProgress& p) { return p.done == 0; };
    EXPECT_TRUE(unpackGame(game.path(), work.file("mod"), unpack).cancelled);
    EXPECT_FALSE(std::filesystem::exists(work.file("mod")));
    unpackGame(game.path(), work.file("mod"), {});
    PackOptions pack;
    pack.progress = [](const ExportProgress&) { return false; };
    EXPECT_TRUE(packGame(work.file("mod"), work.file("out"), pack).cancelled);
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
    EXPECT_EQ(test::filesIn(work.path()).size(), 0u);  // no staging folder either
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), {}), 1);
}

TEST(RoundTrip, ProgressCountsEveryFile) {
    TempDir game, work;
    test::writeGameFolder(game);
    UnpackOptions unpack;
    ExportProgress last;
    unpack.progress = [&last](const ExportProgress& p) {
        last = p;
        return true;
    };
    unpackGame(game.path(), work.file("mod"), unpack);
    // 5 game files, 6 images, 2 maps, 2 tilesets and their sheets, 5 sound entries; then the manifest.
    EXPECT_EQ(last.total, 5u + 6u + 2u + 4u + 5u + 1u);
    EXPECT_EQ(last.done, last.total);
    EXPECT_EQ(last.fileName, "gloamfell-mod.txt");
}

}  // namespace
}  // namespace gf
