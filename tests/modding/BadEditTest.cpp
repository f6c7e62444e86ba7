// Bad edits and bad targets: an error that names the file and what is wrong, and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ModTestSupport.h"
#include "demo/ArchiveBuilder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/PngReading.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "modding/Pack.h"
#include "modding/TmxWriter.h"
#include "modding/Unpack.h"
#include "picture/PngFile.h"

namespace gf {
namespace {

using test::TempDir;

// Checks on a fixture game that unpack and pack turn down what they must. A table of bad edits
// drives the first test: each case changes a freshly unpacked mod folder through its edit
// function, and pack must then raise the case's error number and message and leave no output
// behind. The two tests after it aim unpack and pack at folders that are full, missing or the
// game's own, and unpack at a game that lacks a file. Cases share the game folder but get a work
// folder each, so one case's damage cannot reach the next.
std::string mapText(const TempDir& w) { return w.readText("mod/maps/Map 1-00.tmx"); }

// The map file with the first cell of layer `plane` (0 or 1) set to gid.
std::string withFirstGid(std::string text, int plane, const std::string& gid) {
    size_t at = text.find("<data encoding=\"csv\">\n");
    // The search resumes one character past the first match, or it would find the same layer
    // again.
    if (plane == 1) at = text.find("<data encoding=\"csv\">\n", at + 1);
    // Step over the tag and its line break, so that at stands on the first digit of the first
    // cell.
    at += std::string("<data encoding=\"csv\">\n").size();
    // The number ends at the first comma; the cells after it stay as they are.
    return text.replace(at, text.find(',', at) - at, gid);
}

// Changes the first occurrence alone. Text without a match comes back unchanged, which leaves the
// mod unedited; pack then raises nothing and the case fails at its has_value check.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A sparse file of a gigabyte in place of name: quick to make, and no disk used for it.
void strayGigabyte(const TempDir& w, const std::string& name) {
    w.writeText(name, "");
    std::filesystem::resize_file(w.file(name), uint64_t{1} << 30);
}

// One row of the table: how to spoil the mod folder, and the error that pack must raise for it.
struct BadEdit {
    const char* what;
    std::function<void(const TempDir& w, const std::string& game)> edit;
    int error;
    // Compared as a prefix, so a message may stop where the rest depends on the reader's wording
    // or on a line number.
    std::string message;  // the description after the folder's path
    bool exact = false;
};

const std::vector<BadEdit>& badEdits() {
    static const std::vector<BadEdit> cases = {
        {"a 300-pixel-wide image",
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-005-01.png", test::indexedPngFile({300, 2, Bytes(600, 1)}, game));
         },
         9, "images/Picture 1-005-01.png: an image of 300 x 2 pixels; each side of an image of the game is 1 to 255."},
        {"an image 4096 pixels on each side, its header alone",
         [](const TempDir& w, const std::string&) {
             w.write("mod/images/Picture 1-005-01.png", test::pngHeaderOnly(4096, 4096));
         },
         9, "images/Picture 1-005-01.png: an image of 4096 x 4096 pixels; each side of an image of the game is 1 to 255."},
        {"a gigabyte under an image's name",
         [](const TempDir& w, const std::string&) { strayGigabyte(w, "mod/images/Picture 1-001-02.png"); },
         9, "images/Picture 1-001-02.png: 1073741824 bytes is larger than a PNG file of an image of the game can be "
            "(16777216 bytes at most)."},
        {"a gigabyte under a map's name",
         [](const TempDir& w, const std::string&) { strayGigabyte(w, "mod/maps/Map 1-01.tmx"); },
         9, "maps/Map 1-01.tmx: 1073741824 bytes is larger than a Tiled map of the game can be (4194304 bytes at most)."},
        {"a gigabyte under a sound's name",
         [](const TempDir& w, const std::string&) { strayGigabyte(w, "mod/sounds/Song 003.mid"); },
         9, "sounds/Song 003.mid: 1073741824 bytes is larger than a sound file of the game can be (16777216 bytes at most)."},
        {"a gigabyte under a voice's wave file name",
         [](const TempDir& w, const std::string&) { strayGigabyte(w, "mod/sounds/Sound 005.wav"); },
         9, "sounds/Sound 005.wav: 1073741824 bytes is larger than a wave file of a voice of the game can be "
            "(16777216 bytes at most)."},
        {"a gigabyte under the manifest's name",
         [](const TempDir& w, const std::string&) { strayGigabyte(w, "mod/gloamfell-mod.txt"); },
         9, "gloamfell-mod.txt: 1073741824 bytes is larger than a manifest can be (67108864 bytes at most)."},
        {"a truncated PNG",
         [](const TempDir& w, const std::string&) {
             Bytes png = w.read("mod/images/Picture 1-005-01.png");
             png.resize(png.size() - 20);
             w.write("mod/images/Picture 1-005-01.png", png);
         },
         62, "images/Picture 1-005-01.png: the PNG file ends early."},
        {"no PNG at all",
         [](const TempDir& w, const std::string&) { w.writeText("mod/images/Picture 1-001-02.png", "GIF89a"); },
         13, "images/Picture 1-001-02.png: not a PNG file (no PNG signature)."},
        {"a colour the palette lacks, with --exact",
         [](const TempDir& w, const std::string&) {
             const uint32_t rgb[1] = {0x010101};
             w.write("mod/images/Picture 1-001-02.png", encodeRgbPng(1, 1, rgb));
         },
         9, "images/Picture 1-001-02.png: 1 pixels have colours the game's palette lacks (--exact allows none).", true},
        {"an image file removed that is not the group's last",
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/images/Picture 1-007-02.png")); },
         53, "images/Picture 1-007-02.png not found."},
        {"every image of a group removed",
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/images/Picture 1-005-01.png")); },
         53, "images/Picture 1-005-01.png not found."},
        {"a map file removed that is not the last",
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/maps/Map 1-00.tmx")); },
         53, "maps/Map 1-00.tmx not found."},
        {"a new group's codes file of 89 bytes",
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-020-01.png", test::indexedPngFile({1, 1, {4}}, game));
             std::string codes;
             for (int k = 0; k < 89; ++k) codes += "0x01 ";
             w.writeText("mod/images/Group 1-020 codes.txt", codes);
         },
         9, "images/Group 1-020 codes.txt: 89 code bytes; a group has 90."},
        {"a new group's codes file with a word that is no byte",
         [](const TempDir& w, const std::string& game) {
             w.write("mod/images/Picture 1-020-01.png", test::indexedPngFile({1, 1, {4}}, game));
             w.writeText("mod/images/Group 1-020 codes.txt", "0x01 0x100 7");
         },
         9, "images/Group 1-020 codes.txt: \"0x100\" is no code byte (0 to 255, or 0x00 to 0xFF)."},
        {"a song too long for an entry",
         [](const TempDir& w, const std::string&) { w.write("mod/sounds/Song 003.mid", demo::makeMidiMelody(std::vector<int>(12000, 60))); },
         9, "sounds/Song 003.mid: "},
        {"an empty entry given as a voice and as a wave file",
         [](const TempDir& w, const std::string&) {
             w.write("mod/sounds/Sound 007.voc", demo::makeVoiceBeep());
             w.write("mod/sounds/Sound 007.wav", Bytes{'R', 'I', 'F', 'F'});
         },
         9, "sounds/Sound 007.wav: the voice sounds/Sound 007.voc is given too; keep one of the two."},
        {"a transparent pixel, with --exact",
         [](const TempDir& w, const std::string&) {
             w.write("mod/images/Picture 1-001-02.png", test::greyPngWithTransparentBlack());
         },
         9, "images/Picture 1-001-02.png: 1 pixels are transparent (--exact allows none).", true},
        {"a map with an image layer, with --exact",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/maps/Map 1-00.tmx", replaced(mapText(w), "</map>", " <imagelayer id=\"9\" name=\"Sketch\"/>\n</map>"));
         },
         9, "maps/Map 1-00.tmx: the image layer \"Sketch\" is not part of the game's map. (--exact makes every warning an error.)", true},
        {"a 63-wide map",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/maps/Map 1-00.tmx", replaced(mapText(w), "width=\"64\"", "width=\"63\""));
         },
         9, "maps/Map 1-00.tmx: the map is 63 x 64 cells; a map of the game is 64 x 64."},
        {"a missing layer",
         [](const TempDir& w, const std::string&) {
             std::string t = mapText(w);
             const size_t from = t.find(" <layer id=\"2\"");
             w.writeText("mod/maps/Map 1-00.tmx", t.erase(from, t.find("</layer>", from) + 9 - from));
         },
         9, "maps/Map 1-00.tmx: the layer \"Plane 1\" is missing."},
        {"a flipped tile",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/maps/Map 1-00.tmx", withFirstGid(mapText(w), 0, std::to_string(0x80000002u)));
         },
         9, "maps/Map 1-00.tmx: a flipped or rotated tile at column 0, row 0 of Plane 0; the game's symbols are never turned."},
        {"a plane-1 tile on Plane 0",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/maps/Map 1-00.tmx", withFirstGid(mapText(w), 0, "262"));
         },
         9, "maps/Map 1-00.tmx: a plane-1 tile (code 5) at column 0, row 0 of Plane 0."},
        {"a plane-0 tile on Plane 1",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/maps/Map 1-00.tmx", withFirstGid(mapText(w), 1, "4"));
         },
         9, "maps/Map 1-00.tmx: a plane-0 tile (code 3) at column 0, row 0 of Plane 1."},
        {"an empty plane-0 cell",
         [](const TempDir& w, const std::string&) { w.writeText("mod/maps/Map 1-00.tmx", withFirstGid(mapText(w), 0, "0")); },
         9, "maps/Map 1-00.tmx: an empty cell at column 0, row 0 of Plane 0; every plane-0 cell needs a tile."},
        {"a map that is no XML",
         [](const TempDir& w, const std::string&) { w.writeText("mod/maps/Map 1-01.tmx", "<map width=\"64\""); },
         13, "maps/Map 1-01.tmx: not a readable Tiled map ("},
        {"a voice that does not decode",
         [](const TempDir& w, const std::string&) {
             Bytes voc = demo::makeVoiceBeep();
             voc[26] = 0x42;  // the first block's type
             w.write("mod/sounds/Sound 005.voc", voc);
         },
         13, "sounds/Sound 005.voc: "},
        {"a voice that lost its signature",
         [](const TempDir& w, const std::string&) { w.writeText("mod/sounds/Sound 006.voc", "This is not a voice file at all."); },
         13, "sounds/Sound 006.voc"},
        {"a song that is no MIDI file",
         [](const TempDir& w, const std::string&) { w.writeText("mod/sounds/Song 003.mid", "MThd"); },
         62, "sounds/Song 003.mid"},
        {"a voice that does not decode and is no short block either",
         [](const TempDir& w, const std::string&) {
             Bytes voc = demo::makeVoiceBeep();
             voc[26] = 0x42;
             w.write("mod/sounds/Sound 006.voc", voc);
         },
         13, "sounds/Sound 006.voc: block 1 (type 66) at byte 26 has an unknown block type. Save it as a .wav instead."},
        {"a voice edited and given as a wave file too",
         [](const TempDir& w, const std::string&) {
             w.write("mod/sounds/Sound 005.voc", demo::makeVoiceBeep(300));
             w.write("mod/sounds/Sound 005.wav", Bytes{'R', 'I', 'F', 'F'});
         },
         9, "sounds/Sound 005.wav: the voice sounds/Sound 005.voc is edited too; keep one of the two."},
        {"a missing manifest",
         [](const TempDir& w, const std::string&) { std::filesystem::remove(w.file("mod/gloamfell-mod.txt")); },
         53, "gloamfell-mod.txt not found."},
        {"a damaged manifest",
         [](const TempDir& w, const std::string&) {
             w.writeText("mod/gloamfell-mod.txt", replaced(w.readText("mod/gloamfell-mod.txt"), "image\t1\t5", "image\t1\tx"));
         },
         13, "gloamfell-mod.txt, line "},
        {"a kept game file changed",
         [](const TempDir& w, const std::string&) {
             Bytes b = w.read("mod/original/UIF.DAT");
             b[3] ^= 1;
             w.write("mod/original/UIF.DAT", b);
         },
         9, "original/UIF.DAT: the game's file has changed since it was unpacked; unpack the game again."},
        {"a kept game file grown to a gigabyte",
         [](const TempDir& w, const std::string&) {
             std::filesystem::resize_file(w.file("mod/original/SND.DAT"), uint64_t{1} << 30);
         },
         9, "original/SND.DAT: the game's file has changed since it was unpacked; unpack the game again."},
    };
    return cases;
}

// Unpacks, spoils and packs once per case. The error is checked in three parts: its number, the
// path it starts with and the text after that path.
TEST(BadEdits, AreRefusedWithTheFileAndNothingIsWritten) {
    TempDir game;
    test::writeGameFolder(game);
    for (const BadEdit& c : badEdits()) {
        SCOPED_TRACE(c.what);
        TempDir work;
        unpackGame(game.path(), work.file("mod"), {});
        c.edit(work, game.path());
        PackOptions options;
        options.exact = c.exact;
        const auto e = test::raisedBy([&] { packGame(work.file("mod"), work.file("out"), options); });
        // A case that raises nothing ends the whole test here, since the lines below read the
        // error.
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(errorNumber(*e), c.error) << e->description();
        const std::string description = e->description();
        const size_t at = description.find(work.file("mod/"));
        // The description must begin with the mod folder's path; the substr below relies on that
        // to cut it off.
        ASSERT_EQ(at, 0u) << description;
        EXPECT_EQ(description.substr(work.file("mod/").size(), c.message.size()), c.message);
        EXPECT_FALSE(std::filesystem::exists(work.file("out")));
        // The mod folder is the one entry allowed in the work folder, so anything pack puts beside
        // it and leaves there is counted too.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), {}), 1) << "a staging folder is left";
    }
}

// The manifest's text with its first line that begins with `from` begun with `to` instead
// (to empty: the line removed).
std::string withLine(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find("\n" + from) + 1;
    if (at == 0) return text;
    if (!to.empty()) return text.replace(at, from.size(), to);
    return text.erase(at, text.find('\n', at) + 1 - at);
}

// The number of the manifest's first line that begins with prefix, counted from 1.
size_t lineOf(const std::string& text, const std::string& prefix) {
    const size_t at = text.find("\n" + prefix);
    return static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at) + 1, '\n')) + 1;
}

struct DamagedFolder {
    const char* what;
    // Changes the unpacked folder; returns the error's description after the folder's path.
    std::function<std::string(const TempDir& w)> damage;
    int error;
};

const char* const kManifest = "mod/gloamfell-mod.txt";

void editManifest(const TempDir& w, const std::function<std::string(const std::string&)>& edit) {
    w.writeText(kManifest, edit(w.readText(kManifest)));
}

// Folders as a careless editor or a hostile hand leaves them; the fixture game plus readme.txt.
const std::vector<DamagedFolder>& damagedFolders() {
    static const std::vector<DamagedFolder> cases = {
        {"a line given twice",
         [](const TempDir& w) {
             const std::string text = w.readText(kManifest);
             const std::string line = text.substr(text.find("image\t1\t7\t2\t"));
             w.writeText(kManifest, text + line.substr(0, line.find('\n') + 1));
             return "gloamfell-mod.txt, line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
                    ": the image is given twice.";
         },
         9},
        {"an image past the end of its group",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "image\t1\t7\t2\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "image\t1\t7\t2\t", "image\t1\t7\t3\t"); });
             // Images are numbered from 0, as the window numbers them: the manifest line's own number.
             return "gloamfell-mod.txt, line " + std::to_string(line) + ": image 3 of group 7 is not an image of IMG.1.";
         },
         9},
        {"an image of a group the archive does not list",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "image\t1\t5\t0\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "image\t1\t5\t0\t", "image\t1\t6\t0\t"); });
             return "gloamfell-mod.txt, line " + std::to_string(line) + ": image 0 of group 6 is not an image of IMG.1.";
         },
         9},
        {"a group listed in part",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "image\t1\t7\t0\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "image\t1\t7\t1\t", ""); });
             return "gloamfell-mod.txt, line " + std::to_string(line) +
                    ": group 7 of IMG.1 has 3 images, the manifest lists 2 of them.";
         },
         9},
        {"a map past the end of the list",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "map\t1\t1\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "map\t1\t1\t", "map\t1\t2\t"); });
             return "gloamfell-mod.txt, line " + std::to_string(line) + ": map 2 is not a map of MAP.1.";
         },
         9},
        {"a sound entry the archive lacks",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "sound\t9\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "sound\t9\t", "sound\t7\t"); });
             return "gloamfell-mod.txt, line " + std::to_string(line) +
                    ": sound entry 7 is not an entry of SND.DAT that unpack writes.";
         },
         9},
        {"a game file the manifest no longer keeps",
         [](const TempDir& w) {
             editManifest(w, [](const std::string& t) { return withLine(t, "original\tGAME.PAL\t", ""); });
             return std::string("gloamfell-mod.txt: the manifest keeps no GAME.PAL.");
         },
         9},
        {"a kept file named outside the folder",
         [](const TempDir& w) {
             const size_t line = lineOf(w.readText(kManifest), "original\treadme.txt\t");
             editManifest(w, [](const std::string& t) { return withLine(t, "original\treadme.txt\t", "original\t..\t"); });
             return "gloamfell-mod.txt, line " + std::to_string(line) + ": \"..\" is not a game file.";
         },
         9},
        {"a kept file removed",
         [](const TempDir& w) {
             std::filesystem::remove(w.file("mod/original/MAP.1"));
             return std::string("original/MAP.1 not found.");
         },
         53},
        {"a kept file that is not a game file changed",
         [](const TempDir& w) {
             w.writeText("mod/original/readme.txt", "Read me, changed.");
             return std::string("original/readme.txt: the game's file has changed since it was unpacked; unpack the game again.");
         },
         9},
        {"a kept file turned into a link to a file outside",
         [](const TempDir& w) {
             std::filesystem::remove(w.file("mod/original/UIF.DAT"));
             std::filesystem::create_symlink(w.file("mod/maps/Map 1-00.tmx"), w.file("mod/original/UIF.DAT"));
             return std::string("original/UIF.DAT: the game's file has changed since it was unpacked; unpack the game again.");
         },
         9},
        {"the manifest turned into a folder",
         [](const TempDir& w) {
             std::filesystem::remove(w.file(kManifest));
             std::filesystem::create_directory(w.file(kManifest));
             return std::string("gloamfell-mod.txt: this is a folder, not a file.");
         },
         75},
        {"an item's file turned into a folder",
         [](const TempDir& w) {
             std::filesystem::remove(w.file("mod/images/Picture 1-005-01.png"));
             std::filesystem::create_directory(w.file("mod/images/Picture 1-005-01.png"));
             return std::string("images/Picture 1-005-01.png: this is a folder, not a file.");
         },
         75},
        {"a folder where a voice's wave file goes",
         [](const TempDir& w) {
             std::filesystem::create_directory(w.file("mod/sounds/Sound 005.wav"));
             return std::string("sounds/Sound 005.wav: this is a folder, not a file.");
         },
         75},
    };
    return cases;
}

TEST(DamagedFolders, AreRefusedNamingTheLineOrFileAndNothingIsWrittenOrLeft) {
    TempDir game;
    test::writeGameFolder(game);
    game.writeText("readme.txt", "Read me.");
    for (const DamagedFolder& c : damagedFolders()) {
        SCOPED_TRACE(c.what);
        TempDir work;
        unpackGame(game.path(), work.file("mod"), {});
        const std::string message = c.damage(work);
        const auto e = test::raisedBy([&] { packGame(work.file("mod"), work.file("out"), {}); });
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(errorNumber(*e), c.error) << e->description();
        EXPECT_EQ(e->description(), work.file("mod/") + message);
        EXPECT_FALSE(std::filesystem::exists(work.file("out")));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), {}), 1) << "a staging folder is left";
    }
}

TEST(BadTargets, AFolderThatIsNotEmptyOrTheGameItselfIsRefused) {
    TempDir game, work;
    test::writeGameFolder(game);
    work.writeText("full/note.txt", "mine");
    EXPECT_EQ(test::errorOf([&] { unpackGame(game.path(), work.file("full"), {}); }),
              "error 75: " + work.file("full") + ": the folder is not empty; name a new or empty folder, nothing was written.");
    EXPECT_EQ(test::errorNumberOf([&] { unpackGame(game.path(), game.path(), {}); }), 75);
    unpackGame(game.path(), work.file("mod"), {});
    // The manifest does not say where the game lies: the game folder is known by its files.
    const std::string manifest = work.readText("mod/gloamfell-mod.txt");
    EXPECT_EQ(manifest.find(game.path()), std::string::npos);
    EXPECT_EQ(manifest.find("\ngame\t"), std::string::npos);
    EXPECT_EQ(test::errorOf([&] { packGame(work.file("mod"), game.path(), {}); }),
              "error 75: " + game.path() +
                  ": this is the game folder the mod was unpacked from; pack writes a new game folder, never the game's own.");
    // A manifest of an older unpack names it: that name is refused too, whatever the folder holds now.
    TempDir moved;
    work.writeText("mod/gloamfell-mod.txt", "gloamfell-mod 1\ngame\t" + moved.path() + "\n" + manifest.substr(manifest.find('\n') + 1));
    EXPECT_EQ(test::errorNumberOf([&] { packGame(work.file("mod"), moved.path(), {}); }), 75);
    work.writeText("mod/gloamfell-mod.txt", manifest);
    EXPECT_EQ(test::errorNumberOf([&] { packGame(work.file("mod"), work.file("full"), {}); }), 75);
    EXPECT_EQ(test::errorNumberOf([&] { packGame(work.file("mod"), work.file("no/such/out"), {}); }), 76);
    EXPECT_EQ(work.readText("full/note.txt"), "mine");
    // An empty folder is taken, and so is a new one.
    std::filesystem::create_directory(work.file("empty"));
    packGame(work.file("mod"), work.file("empty"), {});
    EXPECT_EQ(work.read("empty/IMG.1"), game.read("IMG.1"));
}

// Without the sounds option the fixture has no SND.DAT. Unpack must name that file and leave no
// mod folder behind, not even a partial one.
TEST(BadTargets, AMissingGameFileStopsUnpack) {
    TempDir game, work;
    test::GameFolderOptions options;
    options.sounds = false;
    test::writeGameFolder(game, options);
    EXPECT_EQ(test::errorOf([&] { unpackGame(game.path(), work.file("mod"), {}); }),
              "error 53: " + game.file("SND.DAT") + " not found.");
    EXPECT_FALSE(std::filesystem::exists(work.file("mod")));
}

}  // namespace
}  // namespace gf
