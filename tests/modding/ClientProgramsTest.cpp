// What unpack writes read by the programs people edit it with, and what they save packed back:
// Tiled (re-saved as TMX and exported as JSON) and ImageMagick (a PNG edited with its palette).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include "ModTestSupport.h"
#include "fixtures/GameFixture.h"
#include "fixtures/TempDir.h"
#include "modding/Pack.h"
#include "modding/TmxReader.h"
#include "modding/Unpack.h"

namespace gf {
namespace {

using test::TempDir;

bool haveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Tiled runs without a display; it wants a runtime folder of its own.
std::string tiled(const TempDir& work) {
    return "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + quoted(work.file("runtime")) + " tiled";
}

// The numbers of the JSON array that follows "data": in the n-th layer.
std::vector<uint32_t> jsonLayer(const std::string& json, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) at = json.find("\"data\":[", at) + 8;
    std::vector<uint32_t> out;
    const size_t end = json.find(']', at);
    std::string numbers = json.substr(at, end - at);
    const std::regex number("[0-9]+");
    for (std::sregex_iterator it(numbers.begin(), numbers.end(), number), last; it != last; ++it)
        out.push_back(static_cast<uint32_t>(std::stoul(it->str())));
    return out;
}

TEST(Tiled, ReadsOurCodesAndItsResavedMapPacks) {
    if (!haveProgram("tiled")) GTEST_SKIP() << "tiled is not installed (scripts/install-deps.sh test)";
    TempDir game, work;
    test::writeGameFolder(game);
    unpackGame(game.path(), work.file("mod"), {});
    const MapCellTable cells = test::fixtureMaps(1)[1];

    // Tiled's JSON: the gids are firstgid + code, plane-1 code 0 the empty cell.
    const std::string map = work.file("mod/maps/Map 1-01.tmx");
    ASSERT_EQ(run(tiled(work) + " --export-map --embed-tilesets json " + quoted(map) + " " + quoted(work.file("m.json"))), 0);
    const std::string json = work.readText("m.json");
    ASSERT_NE(json.find("\"firstgid\":1,"), std::string::npos);
    ASSERT_NE(json.find("\"firstgid\":257,"), std::string::npos);
    const std::vector<uint32_t> plane0 = jsonLayer(json, 0), plane1 = jsonLayer(json, 1);
    ASSERT_EQ(plane0.size(), 4096u);
    ASSERT_EQ(plane1.size(), 4096u);
    for (size_t i = 0; i < 4096; ++i) {
        EXPECT_EQ(plane0[i], 1u + (cells[i] & 0xFF)) << i;
        EXPECT_EQ(plane1[i], (cells[i] >> 8) == 0 ? 0u : 257u + (cells[i] >> 8)) << i;
    }
    // The tiles carry the symbols' names (the fixture has no symbol file: the defaults).
    EXPECT_NE(json.find("\"value\":\"Nothing\""), std::string::npos);
    EXPECT_NE(json.find("\"value\":\"Unknown\""), std::string::npos);

    // Re-saved by Tiled into another folder, then edited there: the map packs with the edit.
    std::filesystem::create_directory(work.file("elsewhere"));
    const std::string resaved = work.file("elsewhere/Map 1-01.tmx");
    ASSERT_EQ(run(tiled(work) + " --export-map tmx " + quoted(map) + " " + quoted(resaved)), 0);
    std::string text = work.readText("elsewhere/Map 1-01.tmx");
    EXPECT_NE(text.find("tiledversion"), std::string::npos);
    EXPECT_EQ(readTmxMap(text, "resaved"), cells);
    const size_t data = text.find("<data encoding=\"csv\">\n") + 22;
    text.replace(data, text.find(',', data) - data, "8");  // plane-0 code 7 at (0, 0)
    work.writeText("mod/maps/Map 1-01.tmx", text);
    packGame(work.file("mod"), work.file("out"), {});
    MapCellTable expected = cells;
    expected[0] = static_cast<uint16_t>((expected[0] & 0xFF00) | 7);
    test::GameView view = test::viewGame(work.file("out"));
    EXPECT_TRUE(view.episodes[1].maps[1] == expected);
    EXPECT_TRUE(view.episodes[1].maps[0] == test::fixtureMaps(1)[0]);
}

// The fixture's palette holds 256 different colours (entry i is red i, green 255 - i, blue 7i mod
// 256), so an editor that keeps the palette and one that writes colours both give back indices.
struct ImageEditor {
    const char* program;
    const char* what;
    std::string command;  // %IN and %OUT stand for the files
};

TEST(ImageEditors, APngEditedAndSavedPacksToTheRightIndices) {
    const std::vector<ImageEditor> editors = {
        // Pillow keeps an indexed image's palette and indices as they are.
        {"/usr/bin/python3", "Pillow, palette kept",
         "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
         "assert im.mode == 'P'; im.putpixel((3, 1), 77); im.save(sys.argv[2])\" %IN %OUT"},
        // ImageMagick paints in colour and saves RGB: each colour is found in the palette.
        {"convert", "ImageMagick, colours", "convert %IN -fill 'rgb(77,178,27)' -draw 'point 3,1' %OUT"},
        // Its 8-bit form writes a palette of the colours used, in an order of its own.
        {"convert", "ImageMagick, a palette of its own", "convert %IN -fill 'rgb(77,178,27)' -draw 'point 3,1' PNG8:%OUT"},
    };
    for (const ImageEditor& editor : editors) {
        SCOPED_TRACE(editor.what);
        if (!haveProgram(editor.program) ||
            (std::string(editor.what).rfind("Pillow", 0) == 0 && run("/usr/bin/python3 -c 'import PIL'") != 0)) {
            std::cout << "skipped: " << editor.what << " (not installed; scripts/install-deps.sh test)\n";
            continue;
        }
        TempDir game, work;
        test::writeGameFolder(game);
        unpackGame(game.path(), work.file("mod"), {});
        // Group 7's 8 x 2 image: pixel (3, 1) painted with palette entry 77 (red 77, green 178, blue 27).
        const std::string png = work.file("mod/images/Picture 1-007-02.png");
        std::string command = editor.command;
        command.replace(command.find("%IN"), 3, quoted(png));
        command.replace(command.find("%OUT"), 4, quoted(work.file("edited.png")));
        ASSERT_EQ(run(command), 0) << command;
        std::filesystem::copy_file(work.file("edited.png"), png, std::filesystem::copy_options::overwrite_existing);
        const ModRunResult result = packGame(work.file("mod"), work.file("out"), {});
        EXPECT_TRUE(result.warnings.empty());
        test::GameView expected = test::viewGame(game.path());
        expected.episodes[1].images[{7, 1}].pixels[8 * 1 + 3] = 77;
        test::expectSameView(test::viewGame(work.file("out")), expected);
    }
}

}  // namespace
}  // namespace gf
