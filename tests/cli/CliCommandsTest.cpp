// Tests of gloamfell-cli's commands: lists, exports, map drawings, the demo, usage and errors.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "cli/CliRun.h"
#include "export/Export.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/PaletteFiles.h"
#include "base/AppInfo.h"
#include "gamedata/SoundArchive.h"
#include "picture/RgbImageFile.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"
#include "picture/BitmapFile.h"

namespace gf::test {
namespace {

namespace fs = std::filesystem;

// A complete fixture game folder on disk that lives as long as the object. Inside this namespace
// the name hides the core's own type, so tests that need that one write gf::Game. The folder is
// filled in the constructor body, once dir exists; pass other options to leave out archives or
// sounds.
struct Game {
    TempDir dir;
    explicit Game(const GameFolderOptions& options = GameFolderOptions::allEpisodes()) {
        writeGameFolder(dir, options);
    }
    const std::string& path() const { return dir.path(); }
};

TEST(CliLists, PrintTheWindowsListTexts) {
    Game game;
    // Group 5's code byte k is 5 + k, but byte 2, the image count, is 1: 0x05 0x06 0x01 0x08 ...
    // 0x5E, the entries separated by one space, none after the last.
    std::string codes5 = "0x05 0x06 0x01";
    // Starts at 3 because the first three entries are spelled out above. Each value splits into
    // two upper-case hex digits: k = 3 gives 8, so digits[0] and digits[8] make 0x08; k = 89 gives
    // 94, so digits[5] and digits[14] make 0x5E.
    for (int k = 3; k < kCodeBytes; ++k) {
        const char* digits = "0123456789ABCDEF";
        codes5 += std::string(" 0x") + digits[(5 + k) / 16] + digits[(5 + k) % 16];
    }

    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string g = game.path();
    // The expected texts also pin what a list leaves out: sound entries 4 and 9 and groups 2 and 3
    // do not appear, and the error test below asks for those same numbers. Images count from 0
    // here, while the exported file names count them from 1.
    const Case cases[] = {
        {{"episodes", g}, "1\n2\n3\n"},
        {{"sounds", g}, "InstBank 0\nMIDI 3\nVOC 5\nVOC 6\n"},
        {{"groups", g, "1"}, "Group 1\nGroup 5\nGroup 7\n"},
        {{"images", g, "1", "7"}, "0\n1\n2\n"},
        {{"images", g, "3", "5"}, "0\n"},
        {{"codes", g, "1", "5"}, codes5 + "\n"},
        {{"maps", g, "1"}, "Map 0\nMap 1\n"},
        {{"maps", g, "3"}, "Map 0\nMap 1\nMap 2\nMap 3\n"},
    };
    for (const Case& c : cases) {
        const CliResult r = runTool(c.args);
        EXPECT_EQ(r.code, cli::kExitOk) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
        // A list that succeeds must leave the error stream empty, so a stray warning fails the
        // test too.
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliLists, EpisodesOfferedOnlyWithBothArchives) {
    GameFolderOptions options;
    options.images = {true, true, true};  // IMG.2 and IMG.3, but only MAP.3
    options.maps = {true, false, true};
    Game game(options);
    EXPECT_EQ(runTool({"episodes", game.path()}).out, "1\n3\n");
    // Episode 2 has its image archive, yet even listing its image groups fails, and the message
    // names the missing map archive.
    const CliResult r = runTool({"groups", game.path(), "2"});
    EXPECT_EQ(r.code, cli::kExitError);
    EXPECT_EQ(r.err,
              "gloamfell-cli: error 53: " + gamePath(GameFolder(game.path()), kMapFileTemplate, 2) + " not found.\n");
}

TEST(CliErrors, RunTimeErrorsExitOneAndNameWhatFailed) {
    Game game;
    GameFolderOptions noSounds = GameFolderOptions::allEpisodes();
    noSounds.sounds = false;
    Game silent(noSounds);
    // The two folders are kept apart because out must still be empty at the end: the ordinary file
    // that blocks folder creation goes into plain instead.
    TempDir out, plain;
    const std::string g = game.path(), file = out.file("x.bin");
    plain.write("file", Bytes{1});
    const std::string underAFile = plain.file("file") + "/out";  // no folder can be made there
    struct Case {
        std::vector<std::string> args;
        int number;
        std::string inMessage;
    };
    // Bad numbers are taken just past the valid range where that matters: group 7 has images 0 to
    // 2, so 3 is asked for, and episode 1 has maps 0 and 1, so 2 is. These are well-formed numbers
    // that name nothing, hence exit code 1 and not the usage code; that holds for -1 too, which
    // must not be mistaken for an option.
    const Case cases[] = {
        {{"sounds", silent.path()}, 53, joinPath(silent.path(), "SND.DAT") + " not found."},
        {{"episodes", out.file("missing")}, 76, out.file("missing")},
        {{"images", g, "1", "2"}, 9, "Group 2 is not listed"},  // a duplicate group
        {{"codes", g, "1", "3"}, 9, "Group 3 is not listed"},   // an absent group
        {{"images", g, "1", "600"}, 9, "Group 600 is not listed"},
        {{"export-image", g, "1", "7", "3", file}, 9, "image 3"},
        {{"export-sound", g, "9", file}, 9, "Sound entry 9"},  // data of no recognised kind
        {{"export-sound", g, "4", file}, 9, "Sound entry 4"},  // absent
        {{"export-sound", g, "160", file}, 9, "Sound entry 160"},
        {{"export-all-sounds", g, underAFile}, 76, underAFile + ": path not found"},
        {{"export-all-images", g, "1", underAFile}, 76, underAFile + ": path not found"},
        {{"render-all-maps", g, "1", underAFile}, 76, underAFile + ": path not found"},
        // A game that does not open leaves no folder made for it.
        {{"export-all-sounds", silent.path(), out.file("new")}, 53, "SND.DAT not found."},
        {{"render-all-maps", out.file("nogame"), "1", out.file("new")}, 76, out.file("nogame")},
        {{"render-map", g, "1", "2", file}, 9, "Map 2 is not listed"},
        {{"render-map", g, "1", "-1", file}, 9, "Map -1 is not listed"},
    };
    for (const Case& c : cases) {
        const CliResult r = runTool(c.args);
        EXPECT_EQ(r.code, cli::kExitError) << c.args[0] << " " << c.args[1];
        const std::string prefix = "gloamfell-cli: error " + std::to_string(c.number) + ": ";
        // rfind with position 0 can only match at the very start, so this is a "starts with"
        // check; the text looked for on the next line may stand anywhere after it.
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(namesIn(out.path()).empty());  // nothing half-done was left behind
}

// The folder of an Export All is made when it is missing, with its parents, as mkdir -p makes it;
// one there already is written into as it is.
TEST(CliExportFolders, AMissingFolderIsMadeWithItsParents) {
    Game game;
    TempDir out;
    const std::string g = game.path();
    // The cases run in order and share one output folder: the last one needs the folder that the
    // second made, and the first and third share the parent "a". The second also ends its path in
    // a slash, which must name the same folder as without it.
    const struct {
        std::vector<std::string> args;
        std::set<std::string> files;
    } cases[] = {
        {{"export-all-images", g, "1", out.file("a/pictures")},
         {"Picture 1-001-01.bmp", "Picture 1-001-02.bmp", "Picture 1-005-01.bmp", "Picture 1-007-01.bmp",
          "Picture 1-007-02.bmp",
          "Picture 1-007-03.bmp"}},
        {{"export-all-sounds", g, out.file("b/c/sounds/")},
         {"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}},
        {{"render-all-maps", g, "1", out.file("a/maps"), "--zoom", "2"}, {"Map 1-00.png", "Map 1-01.png"}},
        {{"export-all-sounds", g, out.file("b/c/sounds")},  // there already
         {"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}},
    };
    for (const auto& c : cases) {
        const CliResult r = runTool(c.args);
        EXPECT_EQ(r.code, cli::kExitOk) << c.args[0] << ": " << r.err;
        // export-all-sounds takes no episode, so its folder is argument 2; for the other commands
        // it is argument 3. Comparing the whole set of names means a leftover or extra file fails
        // as well as a missing one.
        EXPECT_EQ(namesIn(c.args[c.args[0] == "export-all-sounds" ? 2 : 3]), c.files) << c.args[0];
    }
    // Nothing may be made beside the requested paths, so the top level holds just the two parents.
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(namesIn(out.file("a")), (std::set<std::string>{"maps", "pictures"}));
}

TEST(CliUsage, MistakesExitTwoWithTheUsage) {
    Game game;
    const std::string g = game.path();
    // These are rejected for their form: a missing or surplus argument, an episode just outside 1
    // to 3, and numbers with trailing letters, a leading blank, no digits or too many digits for a
    // 32-bit int. "--symbols" alone lacks its folder; followed by one, it uses that argument up
    // and no command is left.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", g},
        {"groups", g},
        {"groups", g, "1", "extra"},
        {"groups", g, "one"},
        {"groups", g, "4"},
        {"groups", g, "0"},
        {"images", g, "1", "7x"},
        {"images", g, "1", " 7"},
        {"images", g, "1", ""},
        {"images", g, "1", "99999999999"},
        {"--symbols"},
        {"--symbols", g},
        {"--bogus", "episodes", g},
    };
    for (const auto& args : cases) {
        const CliResult r = runTool(args);
        std::string joined;
        // Brackets round each argument keep an empty or blank-led one visible in a failure
        // message, as in [1][ 7].
        for (const std::string& a : args) joined += "[" + a + "]";
        EXPECT_EQ(r.code, cli::kExitUsage) << joined;
        EXPECT_NE(r.err.find("usage: gloamfell-cli"), std::string::npos) << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST(CliUsage, HelpExplainsEveryCommandWithAnExample) {
    const CliResult r = runTool({"--help"});
    EXPECT_EQ(r.code, cli::kExitOk);
    EXPECT_EQ(r.err, "");
    for (const char* command : {"episodes", "sounds", "groups", "images", "codes", "maps", "export-image",
                                "export-sound", "export-all-images", "export-all-sounds", "render-map",
                                "make-demo", "unpack", "pack"}) {
        // The blanks on both sides make this match a whole command name: without the leading ones,
        // "images " would be found inside "export-all-images ".
        EXPECT_NE(r.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        EXPECT_NE(r.out.find(std::string("example: gloamfell-cli ") + command), std::string::npos)
            << command;
    }
    EXPECT_NE(r.out.find("--symbols DIR"), std::string::npos);
}

// The help's opening text shows options in brackets, "(--zoom 2)": each such example, given to a
// command that has the option, is a command line the tool takes.
TEST(CliUsage, TheHelpsOptionExamplesAreTaken) {
    Game game;
    TempDir out;
    const std::string help = runTool({"--help"}).out;
    // Only the text before the options heading is scanned, so bracketed words in the later
    // sections are not taken for examples. The text is kept in a named variable because the regex
    // iterator below points into it.
    const std::string opening = help.substr(0, help.find("\noptions:\n"));
    // The arguments of the commands that have options, on the fixture game.
    const std::map<std::string, std::vector<std::string>> arguments = {
        {"render-map", {game.path(), "1", "0", out.file("map.png")}},
        {"render-all-maps", {game.path(), "1", out.file("maps")}},
        {"export-all-images", {game.path(), "1", out.file("images")}},
        {"export-all-sounds", {game.path(), out.file("sounds")}},
    };
    // Group 1 is the option and group 2 its words, each with the blank before it: "(--zoom 2)"
    // gives "--zoom" and " 2". An option without a value gives an empty group 2.
    const std::regex example(R"(\((--[a-z]+)((?: [^ ()]+)*)\))");
    int examples = 0;
    for (std::sregex_iterator it(opening.begin(), opening.end(), example), end; it != end; ++it) {
        const std::string option = (*it)[1], words = (*it)[2];
        bool tried = false;
        // The first command, in the map's name order, whose synopsis shows the option is run with
        // it; the others are not tried.
        for (const auto& [command, args] : arguments) {
            if (help.find("\n  " + command + " ") == std::string::npos) continue;
            const std::string synopsis = help.substr(help.find("\n  " + command + " "));
            // The synopsis begins with the newline that was searched for, so the search for the
            // line's end starts at 1; starting at 0 would find that same newline and leave an
            // empty line. Only this first line is checked for the option in square brackets.
            if (synopsis.substr(0, synopsis.find('\n', 1)).find("[" + option) == std::string::npos) continue;
            std::vector<std::string> line = {command};
            line.insert(line.end(), args.begin(), args.end());
            line.push_back(option);
            // Reading by words drops the leading blank, so " 2" becomes the single argument "2",
            // and an empty text adds no argument.
            std::istringstream rest(words);
            for (std::string w; rest >> w;) line.push_back(w);
            const CliResult r = runTool(line);
            EXPECT_EQ(r.code, cli::kExitOk) << command << " " << option << words << ": " << r.err;
            tried = true;
            break;
        }
        // An example whose option no listed command shows would otherwise be passed over in
        // silence.
        EXPECT_TRUE(tried) << "no command to try (" << option << words << ") with";
        ++examples;
    }
    // Without a minimum, a change in the help's wording that stops the pattern from matching would
    // let the test pass with nothing tried.
    EXPECT_GE(examples, 2);
}

TEST(CliExports, SameBytesAsTheWindowsExports) {
    Game game;
    TempDir out;
    // The same folder opened through the core directly, so the expected bytes come from the
    // library and not from the tool under test.
    const gf::Game opened = fixtureGame(game.dir);
    const Episode episode = fixtureEpisode(game.dir, 2);

    out.write("image.bmp", Bytes(5000, 1));  // replaced wholly
    ASSERT_EQ(runTool({"export-image", game.path(), "2", "7", "1", out.file("image.bmp")}).code, 0);
    EXPECT_EQ(out.read("image.bmp"), bitmapFile(readEpisodeImage(opened.folder, episode, 7, 1), opened.palette));

    for (int entry : {kFixtureSoundInstrumentBank, kFixtureSoundMidi, kFixtureSoundVoc}) {
        const std::string name = "entry" + std::to_string(entry);
        ASSERT_EQ(runTool({"export-sound", game.path(), std::to_string(entry), out.file(name)}).code, 0);
        EXPECT_EQ(out.read(name), fixtureSoundEntry(entry)) << entry;
    }

    // Export All through the tool and through the core give the same folders.
    TempDir toolImages, coreImages, toolSounds, coreSounds;
    ASSERT_EQ(runTool({"export-all-images", game.path(), "2", toolImages.path()}).code, 0);
    exportAllImages(opened, episode, coreImages.path());
    ASSERT_EQ(runTool({"export-all-sounds", game.path(), toolSounds.path()}).code, 0);
    exportAllSounds(opened, coreSounds.path());
    // The first pair names its type, and the plain braces of the second take theirs from it. Names
    // are compared before contents, so a file that only one side wrote is caught too.
    for (const auto& [tool, core] : {std::pair<const TempDir*, const TempDir*>{&toolImages, &coreImages},
                                     {&toolSounds, &coreSounds}}) {
        const std::set<std::string> names = namesIn(core->path());
        EXPECT_EQ(namesIn(tool->path()), names);
        for (const std::string& name : names) EXPECT_EQ(tool->read(name), core->read(name)) << name;
    }
    // Two empty folders would also compare equal, so the count and names are fixed here.
    EXPECT_EQ(namesIn(toolImages.path()).size(), 6u);
    EXPECT_EQ(namesIn(toolImages.path()).count("Picture 2-007-03.bmp"), 1u);
    EXPECT_EQ(namesIn(toolSounds.path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}));
}

// Pixels of a decoded map image, top row first, as colour values.
std::vector<Colour> decodeBmp24(const Bytes& b, int& width, int& height) {
    auto u32 = [&](size_t at) {
        // Little-endian. The top byte is widened to unsigned before its shift, since a value of
        // 0x80 or more shifted by 24 does not fit an int.
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    };
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) / 4 *
    // 4 gives 16.
    const size_t offset = u32(10), row = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(u32(2), b.size());
    EXPECT_EQ(b.size(), offset + row * static_cast<size_t>(height));
    std::vector<Colour> pixels;
    for (int y = 0; y < height; ++y) {
        // Flips the order of rows: y = 0 reads the last stored row, which is the top of the
        // picture. Each pixel is stored blue first, hence the reversed indices below.
        const uint8_t* p = b.data() + offset + row * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x, p += 3) pixels.push_back(rgb(p[2], p[1], p[0]));
    }
    return pixels;
}

// Uses libpng's simplified interface and returns the same order of pixels as decodeBmp24, so the
// two results can be compared with one expected image.
std::vector<Colour> decodePng(const Bytes& b, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, b.data(), b.size())) << image.message;
    // Must be set between the two calls: the first fills in the file's own format, and the second
    // converts to the one asked for here. The buffer size below is worked out from it as well.
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // This local hides the colour function of the same name, which is why the loop below calls it
    // as gf::rgb.
    Bytes rgb(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    std::vector<Colour> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        pixels.push_back(gf::rgb(rgb[i], rgb[i + 1], rgb[i + 2]));
    return pixels;
}

TEST(CliRenderMap, WritesTheDrawnMapAsPngOrBmp) {
    Game game;
    TempDir symbols, out;
    // Each symbol has 49 hex digits, seven rows of seven, and each digit picks an entry of
    // kSymbolColours. The wall is thus a frame of F round a 5 by 5 inside of 0, and the floor is 4
    // throughout.
    symbols.writeText("Episode1.gfm",
                      "[Plane 0]\r\n1=W,FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF,Stone wall\r\n"
                      "3=F,4444444444444444444444444444444444444444444444444,Red floor\r\n"
                      "[Plane 1]\r\n1=I,000000000E000000EEE00000E0000000000000000000000000,Gold\r\n");
    // The ending of the name chooses the format, in either letter case; a name without an ending
    // gets a bitmap.
    for (const char* name : {"map.png", "map.PNG", "map.bmp", "map"}) {
        const CliResult r = runTool({"--symbols", symbols.path(), "render-map", game.path(), "1", "1", out.file(name)});
        ASSERT_EQ(r.code, 0) << r.err;
    }

    // What the renderer draws for map 1 with the same symbols.
    SymbolSet symbolSet;
    symbolSet.load(symbolFilePath(symbols.path(), 1));
    const RgbImage expected =
        renderMap(readEpisodeMap(fixtureFolder(game.dir), fixtureEpisode(game.dir, 1), 1), symbolSet);

    struct Case {
        const char* name;
        bool png;
    };
    for (const Case& c : {Case{"map.png", true}, Case{"map.PNG", true}, Case{"map.bmp", false}, Case{"map", false}}) {
        const Bytes bytes = out.read(c.name);
        // Stops the test on a file too short for the two signature bytes read next.
        ASSERT_GE(bytes.size(), 8u) << c.name;
        EXPECT_EQ(bytes[0] == 0x89 && bytes[1] == 'P', c.png) << c.name;
        int width = 0, height = 0;
        const std::vector<Colour> pixels = c.png ? decodePng(bytes, width, height) : decodeBmp24(bytes, width, height);
        EXPECT_EQ(width, kMapPixels) << c.name;
        EXPECT_EQ(height, kMapPixels) << c.name;
        EXPECT_TRUE(pixels == expected.pixels()) << c.name;
    }
    // Map 1 holds plane-0 code (x + 2y + 2) mod 8: cell (7, 0) is the stone wall, white frame
    // and black inside, and cell (1, 0) the red floor.
    EXPECT_EQ(expected.pixel(49, 0), kSymbolColours[15]);
    // Cells are 7 pixels wide, so x = 52 is 7 * 7 + 3, the middle column of cell 7, inside the
    // frame; x = 49 above is its left edge, and x = 10 below is the middle of cell 1.
    EXPECT_EQ(expected.pixel(52, 3), kSymbolColours[0]);
    EXPECT_EQ(expected.pixel(10, 3), kSymbolColours[4]);
}

TEST(CliMakeDemo, WritesAGameFolderTheOtherCommandsRead) {
    TempDir dir;
    const std::string game = dir.file("demo"), symbols = dir.file("beside-program");
    // Only the symbols folder is made beforehand; the game folder is left for the command to make.
    fs::create_directory(toFsPath(symbols));
    const CliResult r = runTool({"--symbols", symbols, "make-demo", game});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1", "IMG.2", "IMG.3", "MAP.1", "MAP.2",
                             "MAP.3", "Episode1.gfm", "Episode2.gfm", "Episode3.gfm"})
        EXPECT_TRUE(fileExists(joinPath(game, name))) << name;
    // The symbol files go to both places, the game folder and the symbols folder, and the latter
    // receives nothing else.
    EXPECT_EQ(namesIn(symbols), (std::set<std::string>{"Episode1.gfm", "Episode2.gfm", "Episode3.gfm"}));

    EXPECT_EQ(runTool({"episodes", game}).out, "1\n2\n3\n");
    EXPECT_EQ(runTool({"sounds", game}).out.rfind("InstBank 0\n", 0), 0u);
    EXPECT_EQ(runTool({"--symbols", symbols, "render-map", game, "3", "4", dir.file("m.png")}).code, 0);

    // A symbols folder that does not exist is an error, after the game folder is written.
    const CliResult bad = runTool({"--symbols", dir.file("nowhere"), "make-demo", dir.file("demo2")});
    EXPECT_EQ(bad.code, cli::kExitError);
    EXPECT_NE(bad.err.find("error 76"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace gf::test
