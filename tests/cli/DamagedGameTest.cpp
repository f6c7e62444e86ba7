// Damaged games: every kind of damage gets the same verdict from the info command, from the readers
// the window uses, and from unpack, and pack of that unpack gives back every file byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "CliRun.h"
#include "export/Export.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"

namespace gf::test {
namespace {

// The fixture's IMG.1: the two tables end at 48128; group 1 (images of 3 x 2 and 4 x 4) lies
// there, group 5 (5 x 3) at 48128 + 16 + 26 = 48170, group 7 (1 x 1, 8 x 2, 2 x 8) at
// 48170 + 25 = 48195, and the file ends at 48195 + 11 + 26 + 26 = 48258. Group 7's third image
// has its pixels at 48195 + 11 + 26 + 10 = 48242.
constexpr size_t kGroup5 = 48170;
// Cutting 5 bytes off this end leaves 48253, which hits only the last image of group 7: its 16
// bytes of pixels start at 48242 and need the file to reach 48258.
constexpr size_t kImageFileEnd = 48258;
// The fixture's MAP.1: two maps, at 514 and 8706.

void setByte(const TempDir& game, const std::string& name, size_t at, uint8_t value) {
    // The whole file is read, changed and written back. The index is not checked, so the position
    // must lie inside the file.
    Bytes bytes = game.read(name);
    bytes[at] = value;
    game.write(name, bytes);
}

// Stores the value lowest byte first: 100000 is 0x000186A0 and becomes A0 86 01 00. Each byte is a
// read and write of the whole file through setByte(), which is fine for files this small.
void setLe32(const TempDir& game, const std::string& name, size_t at, uint32_t value) {
    for (size_t k = 0; k < 4; ++k) setByte(game, name, at + k, static_cast<uint8_t>(value >> (8 * k)));
}

// The size must be below the file's present one, as resize() would otherwise lengthen the file
// with zeros instead of cutting it.
void truncate(const TempDir& game, const std::string& name, size_t size) {
    Bytes bytes = game.read(name);
    bytes.resize(size);
    game.write(name, bytes);
}

// Where entry n of the fixture's SND.DAT starts: its entries lie back to back behind the directory.
size_t soundOffset(int entry) {
    // The directory takes the first 960 bytes. The record of entry n is at 6 * n: two bytes of
    // length, then four bytes of offset, which is where the sound cases below make their changes.
    size_t at = 960;
    for (const auto& [number, bytes] : fixtureSoundEntries()) {
        if (number == entry) return at;
        at += bytes.size();
    }
    // A number that is not in the fixture has passed over every entry, so the result is then the
    // end of the file.
    return at;
}

// No entry has the number -1, so the sum runs over all of them and gives the file's size.
size_t soundFileSize() { return soundOffset(-1); }

// What the window makes of the item: "" when it reads, else "error N: description".
using WindowReading = std::function<std::string(const GameFolder&)>;

// Reads the directory alone, which is enough for damage to an image count or to the directory's
// length. The images themselves are not touched.
std::string readingGroups(const GameFolder& folder) {
    return errorOf([&] { loadImageDirectory(folder, 1); });
}

// The directory is loaded first, so the damage must leave it readable for the error to be the
// image's own. The episode is filled in by hand with its number and groups, which keeps MAP.1 out
// of the reading. The numbers are captured by value because the returned function outlives this
// call.
WindowReading readingImage(int32_t group, int32_t image) {
    return [=](const GameFolder& folder) {
        return errorOf([&] {
            Episode episode;
            episode.number = 1;
            episode.groups = loadImageDirectory(folder, 1);
            readEpisodeImage(folder, episode, group, image);
        });
    };
}

std::string readingMaps(const GameFolder& folder) {
    return errorOf([&] { loadMapDirectory(folder, 1); });
}

// Loads the whole episode, then the one map. With MAP.1 cut at 8706 + 100 bytes, map 1 keeps 100
// bytes, or 50 cells of two bytes. The other 4046 of its 4096 cells read as empty, so no error is
// raised and the result is "".
WindowReading readingMap(int map) {
    return [=](const GameFolder& folder) {
        return errorOf([&] { readEpisodeMap(folder, loadEpisode(folder, 1), map); });
    };
}

// The game must open before the entry is read, so even a SND.DAT cut to 20 bytes has to pass
// openGame() for the expected error, that of the entry, to appear.
WindowReading exportingSound(int32_t entry) {
    return [=](const GameFolder& folder) {
        return errorOf([&] { readSoundEntry(openGame(folder), entry); });
    };
}

// Opening the game is the whole test here, and it serves the UIF.DAT case too. A palette cut at
// 1156 + 300 bytes keeps 100 colours of three bytes, so colours 100 to 255 read as 0 and no error
// is raised.
std::string readingPalette(const GameFolder& folder) {
    return errorOf([&] { openGame(folder); });
}

// One kind of damage with the answer expected for it. The item is a line of info's listing, such
// as "IMG.1 group 5", while the file is the one the path in the verdict belongs to, such as
// "IMG.1". The verdict is a function because that path is known only once the test has made its
// temporary folder.
struct DamageCase {
    const char* damage;
    std::function<void(const TempDir&)> make;
    std::string item;  // as info names it
    // The verdict from the fixture's known layout: "error N: ..." or "readable (...)"; path: the
    // damaged file's full path.
    std::function<std::string(const std::string& path)> verdict;
    std::string file;  // the damaged file
    WindowReading window;
};

// In IMG.1 the offset of group n is at 4 * n, and its 90-byte record is at 2048 + 90 * n with the
// image count at byte 2 of it. For group 5 that is 2048 + 450 + 2 = 2500. The expected texts are
// spelled out from such numbers, not taken from the readers, so that readers sharing a mistake
// still fail.
std::vector<DamageCase> damageCases() {
    // The size of the undamaged SND.DAT. It holds for the cases that overwrite bytes in place, but
    // not for the one that cuts the file to 20 bytes.
    const std::string voiceEnd = std::to_string(soundFileSize());
    return {
        {"image count 0", [](const TempDir& g) { setByte(g, "IMG.1", 2048 + 90 * 5 + 2, 0); }, "IMG.1 group 5",
         [](const std::string& p) { return "error 9: " + p + ": group 5 at offset 48170 has an image count of 0."; },
         "IMG.1", readingGroups},
        {"image directory cut short", [](const TempDir& g) { truncate(g, "IMG.1", 2400); }, "IMG.1 group 5",
         [](const std::string& p) {
             // Group 1 has its count at 2048 + 90 + 2 = 2140, before the cut at 2400, so group 5
             // is the first one whose count is gone.
             return "error 9: " + p + " ends at byte 2400, before the directory entry of group 5 (its image count at byte 2500).";
         },
         "IMG.1", readingGroups},
        {"image side of 0", [](const TempDir& g) { setByte(g, "IMG.1", kGroup5, 0); }, "IMG.1 group 5",
         [](const std::string& p) {
             // The changed byte is the first of the image's header, its width, so the 5 x 3 image
             // becomes 0 x 3.
             return "error 9: " + p + ": group 5, image 0 is 0 x 3 pixels; an image needs at least one of each.";
         },
         "IMG.1", readingImage(5, 0)},
        {"group past the end", [](const TempDir& g) { setLe32(g, "IMG.1", 4 * 5, 100000); }, "IMG.1 group 5",
         [](const std::string& p) {
             return "error 9: " + p + " ends at byte 48258, before the header of group 5, image 0 (at byte 100000).";
         },
         "IMG.1", readingImage(5, 0)},
        {"image record past the end", [](const TempDir& g) { truncate(g, "IMG.1", kImageFileEnd - 5); }, "IMG.1 group 7",
         [](const std::string& p) {
             return "error 62: Input past end of file: group 7, image 2 (16 bytes at offset 48242) runs past the end of " +
                    p + " (48253 bytes).";
         },
         "IMG.1", readingImage(7, 2)},
        {"map count 0", [](const TempDir& g) { setByte(g, "MAP.1", 0, 0); }, "MAP.1",
         [](const std::string& p) { return "error 9: " + p + ": the map count is 0; an archive holds at least one map."; },
         "MAP.1", readingMaps},
        {"map count FFFF",
         [](const TempDir& g) {
             // Both bytes of the count become FF. The count is read as a signed 16-bit number, so
             // it is -1 and not 65535.
             setByte(g, "MAP.1", 0, 0xFF);
             setByte(g, "MAP.1", 1, 0xFF);
         },
         "MAP.1",
         [](const std::string& p) { return "error 9: " + p + ": the map count is -1; an archive holds at least one map."; },
         "MAP.1", readingMaps},
        {"map record past the end", [](const TempDir& g) { truncate(g, "MAP.1", 8706 + 100); }, "MAP.1 map 1",
         [](const std::string&) { return std::string("readable (the file ends at byte 8806, so 4046 of its 4096 cells read as empty)"); },
         "MAP.1", readingMap(1)},
        {"sound entry past the end", [](const TempDir& g) { setByte(g, "SND.DAT", 6 * 6, 0xFF), setByte(g, "SND.DAT", 6 * 6 + 1, 0xFF); },
         "SND.DAT entry 6",
         [voiceEnd](const std::string& p) {
             // Only the two length bytes were set to FF, so the entry keeps its true offset and
             // claims 65535 bytes.
             return "error 62: Input past end of file: sound entry 6 (65535 bytes at offset " +
                    std::to_string(soundOffset(6)) + ") runs past the end of " + p + " (" + voiceEnd + " bytes).";
         },
         "SND.DAT", exportingSound(6)},
        {"sound entry starting past the end", [](const TempDir& g) { setLe32(g, "SND.DAT", 6 * 9 + 2, 1000000); },
         "SND.DAT entry 9",
         [voiceEnd](const std::string& p) {
             // The damage starts at byte 2 of the record, so the length of 16 stays as it was and
             // only the offset is wrong.
             return "error 62: Input past end of file: sound entry 9 (16 bytes at offset 1000000) runs past the end of " + p +
                    " (" + voiceEnd + " bytes).";
         },
         "SND.DAT", exportingSound(9)},
        {"sound directory cut short", [](const TempDir& g) { truncate(g, "SND.DAT", 20); }, "SND.DAT entry 0",
         [](const std::string& p) {
             // The 20 bytes left still hold the whole 6-byte record of entry 0, so its length and
             // its offset of 960 are known although its data is gone.
             return "error 62: Input past end of file: sound entry 0 (" + std::to_string(fixtureSoundEntry(0).size()) +
                    " bytes at offset 960) runs past the end of " + p + " (20 bytes).";
         },
         "SND.DAT", exportingSound(0)},
        {"palette cut short", [](const TempDir& g) { truncate(g, "GAME.PAL", 1156 + 300); }, "GAME.PAL",
         [](const std::string&) { return std::string("readable (the file ends at byte 1456, so colours 100 to 255 read as 0)"); },
         "GAME.PAL", readingPalette},
        {"interface index cut short", [](const TempDir& g) { truncate(g, "UIF.DAT", 100); }, "UIF.DAT",
         [](const std::string&) { return std::string("readable (the file ends at byte 100, so records 16 to 31 read as 0)"); },
         "UIF.DAT", readingPalette},
    };
}

// The verdict info gives the item; "" when it lists no such item.
std::string infoVerdict(const std::string& out, const std::string& item) {
    // Each line is an item, a tab and its verdict. The tab is part of the search, so "MAP.1" does
    // not match the line of "MAP.1 map 0".
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(item + "\t", 0) == 0) return line.substr(item.size() + 1);
    return {};
}

// Each case gets fresh folders and goes through info, the window's reader, unpack and pack in
// turn. Pack works on what unpack wrote, so that order must stay.
TEST(DamagedGame, EveryReaderGivesTheSameVerdictAndPackGivesTheGameBack) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.damage);
        TempDir game, work;
        writeGameFolder(game);
        c.make(game);
        const std::string expected = c.verdict(game.file(c.file));
        // Files that are merely short have a verdict beginning "readable (". For them the window's
        // reader must raise nothing and unpack must not warn.
        const bool damaged = expected.rfind("error ", 0) == 0;

        // Info reports damage in its listing and still ends with success, so the exit status says
        // nothing about the verdict.
        const CliResult info = runTool({"info", game.path()});
        EXPECT_EQ(info.code, cli::kExitOk) << info.err;
        EXPECT_EQ(infoVerdict(info.out, c.item), expected) << info.out;

        EXPECT_EQ(c.window(fixtureFolder(game)), damaged ? expected : std::string());

        // The work folder is still empty when it is named as the symbols folder, so the unpack
        // finds no symbol files there.
        const CliResult unpack = runTool({"--symbols", work.path(), "unpack", game.path(), work.file("mod")});
        EXPECT_EQ(unpack.code, cli::kExitOk) << unpack.err;
        if (damaged)
            EXPECT_NE(unpack.err.find("gloamfell-cli: warning: " + expected + " Not unpacked: it stays as it is.\n"),
                      std::string::npos)
                << unpack.err;
        else
            EXPECT_EQ(unpack.err, "");

        const CliResult pack = runTool({"pack", work.file("mod"), work.file("out")});
        EXPECT_EQ(pack.code, cli::kExitOk) << pack.err;
        // The comparison is with the damaged game, not with the fixture as first written: the
        // damage itself must come back unchanged.
        for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "MAP.1"})
            EXPECT_EQ(work.read(std::string("out/") + name), game.read(name)) << name;
    }
}

TEST(DamagedGame, InfoOfAWholeGameFindsEveryItemReadable) {
    TempDir game;
    writeGameFolder(game);
    const CliResult info = runTool({"info", game.path()});
    EXPECT_EQ(info.code, cli::kExitOk);
    // The whole output is compared, so the order counts too: files first to last, and numbers
    // rising within each. MAP.1 has a line of its own before its maps, while IMG.1 is listed only
    // by its groups.
    EXPECT_EQ(info.out,
              "GAME.PAL\treadable\nUIF.DAT\treadable\nSND.DAT entry 0\treadable\nSND.DAT entry 3\treadable\n"
              "SND.DAT entry 5\treadable\nSND.DAT entry 6\treadable\nSND.DAT entry 9\treadable\n"
              "IMG.1 group 1\treadable\nIMG.1 group 5\treadable\nIMG.1 group 7\treadable\n"
              "MAP.1\treadable\nMAP.1 map 0\treadable\nMAP.1 map 1\treadable\n");
}

TEST(DamagedGame, InfoNamesAMissingFileWithError53) {
    TempDir game;
    GameFolderOptions options;
    // The game folder is written without SND.DAT.
    options.sounds = false;
    writeGameFolder(game, options);
    const CliResult info = runTool({"info", game.path()});
    EXPECT_EQ(info.code, cli::kExitOk);
    // With the file absent there are no entries to list, so the verdict stands under the plain
    // file name, and info still ends with success.
    EXPECT_EQ(infoVerdict(info.out, "SND.DAT"), "error 53: " + game.file("SND.DAT") + " not found.");
}

}  // namespace
}  // namespace gf::test
