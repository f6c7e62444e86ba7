// Tests of gloamfell-cli's map views: render-map with --zoom and --plane, and the legend command.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRun.h"
#include "cli/MapImageDecoder.h"
#include "fixtures/GameFixture.h"
#include "fixtures/LegendMap.h"

namespace gf::test {
namespace {

// Episode 1 of the fixture game with MAP.1 holding the fixture's map 0 and the legend map as map 1,
// and the legend map's symbol file in a symbols folder of its own.
class CliMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeGameFolder(game_);
        // This must follow writeGameFolder, which writes a MAP.1 of its own that would otherwise
        // replace this one.
        game_.write("MAP.1", demo::buildMapArchive({fixtureMaps(1)[0], legendMapCells()}));
        symbols_.writeText("Episode1.gfm", kLegendMapSymbols);
    }
    CliResult run(std::vector<std::string> args) const {
        // The symbols option goes in front of the command's name. A test that needs another
        // symbols folder, or none, calls runTool itself.
        args.insert(args.begin(), {"--symbols", symbols_.path()});
        return runTool(args);
    }
    // render-map of the legend map into out_ with extra words; the decoded picture.
    RgbImage render(const std::string& name, const std::vector<std::string>& extra) const {
        std::vector<std::string> args = {"render-map", game_.path(), "1", "1", out_.file(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliResult r = run(args);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a picture. The next check demands an empty error stream, so tests
        // that expect warnings call run() instead.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return decodeMapImageFile(readBigFile(out_.file(name)));
    }
    std::size_t filesWritten() const {
        // Counts the direct entries of out_; the tests of refused commands use it to show that no
        // picture was left behind.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(out_.path()),
                                                      std::filesystem::directory_iterator{}));
    }

    TempDir game_, symbols_, out_;
};

TEST_F(CliMapViewTest, LegendPrintsEveryCodeWithCountAndName) {
    const CliResult r = run({"legend", game_.path(), "1", "1"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Columns are plane, code, count and name, separated by tabs. Plane 0 accounts for the whole
    // map: 1 + 4030 + 64 + 1 = 4096 = 64 * 64. Plane 1 lists 5 cells and has no line for code 0,
    // which the other 4091 hold, whereas code 0 of plane 0 does get a line.
    EXPECT_EQ(r.out,
              "0\t0\t1\tNothing\n"
              "0\t1\t4030\tFloor\n"
              "0\t2\t64\tWall\n"
              "0\t200\t1\tUnknown\n"
              "1\t5\t3\tKey\n"
              "1\t9\t1\tDoor, locked\n"
              "1\t255\t1\tUnknown\n");
}

TEST_F(CliMapViewTest, LegendWithoutASymbolFileNamesTheDefaults) {
    // Map 0 of episode 1: plane 0 (x + 2y + 1) mod 8, every code 8 times in each of the 64 rows;
    // plane 1 code 1 on the 64 cells of the diagonal.
    TempDir noSymbols;
    const CliResult r = runTool({"--symbols", noSymbols.path(), "legend", game_.path(), "1", "0"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Without symbols code 0 is still Nothing and every other code is Unknown. Codes that share a
    // name keep a line each.
    EXPECT_EQ(r.out,
              "0\t0\t512\tNothing\n0\t1\t512\tUnknown\n0\t2\t512\tUnknown\n0\t3\t512\tUnknown\n"
              "0\t4\t512\tUnknown\n0\t5\t512\tUnknown\n0\t6\t512\tUnknown\n0\t7\t512\tUnknown\n"
              "1\t1\t64\tUnknown\n");
}

TEST_F(CliMapViewTest, ZoomEnlargesEveryPixelToABlock) {
    const RgbImage one = render("one.png", {});
    // 64 cells of 7 pixels. Cell (1, 1) starts at pixel 7, so its centre is 7 + 3 = 10, and column
    // 3 starts at 21.
    ASSERT_EQ(one.width(), 448);
    // Cell (1, 1): floor blue with the key's yellow centre pixel at (10, 10).
    EXPECT_EQ(one.pixel(10, 10), kKeyYellow);
    EXPECT_EQ(one.pixel(9, 10), kFloorBlue);
    EXPECT_EQ(one.pixel(21, 0), kWallRed);  // column 3 is wall

    const RgbImage two = render("two.png", {"--zoom", "2"});
    ASSERT_EQ(two.width(), 896);
    ASSERT_EQ(two.height(), 896);
    // Mismatches are counted and checked once, so a wrong scale gives one failure and not up to
    // 800,000 of them.
    int wrong = 0;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x) wrong += two.pixel(x, y) != one.pixel(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);

    ASSERT_EQ(run({"render-map", game_.path(), "1", "1", out_.file("six.bmp"), "--zoom", "6"}).code, 0);
    const Bytes bytes = readBigFile(out_.file("six.bmp"));
    const Bmp24View six{bytes};
    ASSERT_EQ(six.width(), 2688);
    ASSERT_EQ(six.height(), 2688);
    // The key's centre pixel (10, 10) is the block 60-65; column 3 (wall) starts at 126.
    struct Probe {
        int x, y;
        Colour colour;
    };
    // At zoom 6 a cell is 42 pixels wide. The probes sit on both sides of each edge: 65 and 66 at
    // the end of the key's block, 125 and 126 where the wall begins. Pixel 2687 is the last of
    // cell (63, 63), which holds the unnamed code 200, and 2687 - 42 = 2645 is the last of the
    // floor cell to its left.
    for (const Probe& p : {Probe{60, 60, kKeyYellow}, Probe{65, 65, kKeyYellow}, Probe{66, 60, kFloorBlue},
                           Probe{59, 65, kFloorBlue}, Probe{126, 0, kWallRed}, Probe{125, 0, kFloorBlue},
                           Probe{2687, 2687, kUnknownWhite}, Probe{2687 - 42, 2687, kFloorBlue}})
        EXPECT_EQ(six.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(CliMapViewTest, PlaneChoosesWhatIsDrawn) {
    struct Case {
        const char* plane;
        Colour keyCentre, keyEdge, door, floor;
    };
    // With both planes the symbols of plane 1 lie over those of plane 0: the key shows floor
    // around its centre and the door hides the wall beneath it. Plane 0 alone shows that floor and
    // that wall, and plane 1 alone has black wherever it draws nothing.
    for (const Case& c : {Case{"both", kKeyYellow, kFloorBlue, kDoorGreen, kFloorBlue},
                          Case{"0", kFloorBlue, kFloorBlue, kWallRed, kFloorBlue},
                          Case{"1", kKeyYellow, kBlack, kDoorGreen, kBlack}}) {
        const RgbImage image = render(std::string("plane") + c.plane + ".bmp", {"--plane", c.plane, "--zoom", "2"});
        ASSERT_EQ(image.width(), 2 * 448) << c.plane;
        EXPECT_EQ(image.pixel(20, 20), c.keyCentre) << c.plane;  // cell (1, 1), pixel (3, 3)
        EXPECT_EQ(image.pixel(14, 14), c.keyEdge) << c.plane;
        EXPECT_EQ(image.pixel(2 * 21, 2 * 70), c.door) << c.plane;  // cell (3, 10)
        // At zoom 2 a cell is 14 pixels wide, so this is inside cell (14, 14), plain floor with
        // nothing on plane 1.
        EXPECT_EQ(image.pixel(200, 200), c.floor) << c.plane;
        // The two corner cells each have an unnamed code on one plane: 200 on plane 0 at (63, 63)
        // and 255 on plane 1 at (0, 63). Each is white unless just the other plane is drawn. Both
        // start at pixel 63 * 7 = 441 before the zoom.
        EXPECT_EQ(image.pixel(2 * 441, 2 * 441), c.plane[0] == '1' ? kBlack : kUnknownWhite) << c.plane;  // code 200
        EXPECT_EQ(image.pixel(0, 2 * 441), c.plane[0] == '0' ? kFloorBlue : kUnknownWhite) << c.plane;  // 255
    }
    // Options may come before the arguments too.
    const CliResult r = run({"render-map", "--plane", "0", game_.path(), "1", "1", out_.file("first.png")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(decodeMapImageFile(readBigFile(out_.file("first.png"))) == render("last.png", {"--plane", "0"}));
}

// The fixture's colours and pixels, as GameFixture.h gives them.
Colour fixtureRgb(uint8_t index) {
    // Turns a palette index of the fixture into the colour type that decoded pictures give, so
    // that source and drawn pixels can be compared directly.
    const demo::Rgb c = fixtureColour(index);
    return rgb(c[0], c[1], c[2]);
}

TEST_F(CliMapViewTest, TheImagesLookDrawsEachCodesImageScaledToTheCell) {
    // The wall (plane 0 code 2) is image 1 of group 1, 4 x 4; the locked door (plane 1 code 9)
    // image 0 of group 5, 5 x 3, without the index of its top-left pixel; the key keeps its symbol.
    const uint8_t left = fixturePixel(1, 5, 0, 0, 0);
    // An image key reads code = group, image, with an optional third number: the palette index
    // that is not drawn. Taking it from the door's top-left pixel makes sure that the image has at
    // least one pixel with that index.
    symbols_.writeText("Episode1.gfm", kLegendMapSymbols + "[Plane 0 Images]\r\n2=1,1\r\n[Plane 1 Images]\r\n9=5,0," +
                                           std::to_string(left) + "\r\n");
    for (const int side : {16, 32, 64}) {
        SCOPED_TRACE("cell " + std::to_string(side));
        // Side 16 is asked for without --cell, which also checks that it is the default of the
        // images look.
        const std::vector<std::string> options =
            side == 16 ? std::vector<std::string>{"--look", "images"}
                       : std::vector<std::string>{"--look", "images", "--cell", std::to_string(side)};
        const RgbImage map = render("images" + std::to_string(side) + ".png", options);
        ASSERT_EQ(map.width(), 64 * side);
        ASSERT_EQ(map.height(), 64 * side);
        // Whole-number division picks the nearest source pixel down and to the left edge of each
        // step. At side 16, x = 5 reads column 4 * 5 / 16 = 1 of the wall and, at x = 15, column 5
        // * 15 / 16 = 4 of the door, the last of its five.
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Cell (3, 0): the wall, source pixel (4x / side, 4y / side).
                wrong += map.pixel(3 * side + x, y) != fixtureRgb(fixturePixel(1, 1, 1, 4 * x / side, 4 * y / side));
                // Cell (3, 10): the door's pixel (5x / side, 3y / side) over the wall's.
                const uint8_t door = fixturePixel(1, 5, 0, 5 * x / side, 3 * y / side);
                const Colour under = fixtureRgb(fixturePixel(1, 1, 1, 4 * x / side, 4 * y / side));
                // Where the door has the left-out index, the wall's pixel must show through. It is
                // worked out from the same x and y because the wall image starts afresh in each
                // cell.
                wrong += map.pixel(3 * side + x, 10 * side + y) != (door == left ? under : fixtureRgb(door));
            }
        EXPECT_EQ(wrong, 0);
        // The floor keeps its blue symbol; the key's yellow centre is in the middle of cell (1, 1).
        EXPECT_EQ(map.pixel(side / 2, side / 2), kFloorBlue);
        EXPECT_EQ(map.pixel(side + side / 2, side + side / 2), kKeyYellow);
        EXPECT_EQ(map.pixel(side + 1, side + 1), kFloorBlue);
    }
    // With --plane 1 the door is over black.
    const RgbImage top = render("top.png", {"--look", "images", "--plane", "1"});
    // Counts the pixels the loop really checked, so the test cannot pass by checking none. The
    // cell starts at (3 * 16, 10 * 16) = (48, 160).
    int leftOut = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (fixturePixel(1, 5, 0, 5 * x / 16, 3 * y / 16) == left) {
                ++leftOut;
                EXPECT_EQ(top.pixel(48 + x, 160 + y), kBlack);
            }
    EXPECT_GT(leftOut, 0);
    // The symbols look stays the default.
    EXPECT_EQ(render("symbols.png", {"--look", "symbols"}).width(), 448);
}

TEST_F(CliMapViewTest, AnImageKeyTheEpisodeLacksIsAWarningAndTheCodeKeepsItsSymbol) {
    // Key 2 comes before key 1 in the file, yet the warnings are expected in the order of the
    // codes. Both keys are well formed; they name an image and a group that the episode does not
    // have.
    symbols_.writeText("Episode1.gfm", kLegendMapSymbols + "[Plane 0 Images]\r\n2=9,0\r\n1=5,1\r\n");
    const CliResult r = run({"render-map", game_.path(), "1", "1", out_.file("w.png"), "--look", "images"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string file = symbols_.file("Episode1.gfm");
    EXPECT_EQ(r.err, "gloamfell-cli: warning: " + file + ", [Plane 0 Images] key 1: group 5 has no image 1 (it holds 1, from 0)\n"
                     "gloamfell-cli: warning: " + file + ", [Plane 0 Images] key 2: the episode has no group 9\n");
    const RgbImage map = decodeMapImageFile(readBigFile(out_.file("w.png")));
    // The images look keeps its cells of 16 pixels even when no image can be used, so the wall of
    // column 3 starts at 48 and is drawn as its symbol.
    EXPECT_EQ(map.pixel(48, 0), kWallRed);
    EXPECT_EQ(map.pixel(0, 0), kFloorBlue);
}

TEST_F(CliMapViewTest, AnImageThatCannotBeReadIsAWarningAndTheCodeKeepsItsSymbol) {
    // Image 2 of group 7 (2 x 8) holds the archive's last 16 bytes: cut 4 of them off.
    Bytes images = game_.read("IMG.1");
    // The archive still opens, and the loss shows when the image itself is read. That is why this
    // warning names the plane and code, and not a key of the symbol file.
    images.resize(images.size() - 4);
    game_.write("IMG.1", images);
    symbols_.writeText("Episode1.gfm", kLegendMapSymbols + "[Plane 0 Images]\r\n2=7,2\r\n");
    const CliResult r = run({"render-map", game_.path(), "1", "1", out_.file("cut.png"), "--look", "images"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.rfind("gloamfell-cli: warning: plane 0 code 2: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("(its symbol is drawn instead)\n"), std::string::npos) << r.err;
    EXPECT_EQ(decodeMapImageFile(readBigFile(out_.file("cut.png"))).pixel(48, 0), kWallRed);
}

TEST_F(CliMapViewTest, BadValuesAndMissingMapsAreErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string g = game_.path(), file = out_.file("x.png");
    // Numbers must be written in their plain form: 006 and 016 are refused though they would read
    // as 6 and 16, and the words for planes and looks must match in case. --cell belongs to the
    // images look and --zoom to the symbols look, so the wrong pairing is an error even with a
    // good value. Map -1 is a number and so a map that is not there, while a word in its place is
    // a usage mistake.
    const Case cases[] = {
        {{"render-map", g, "1", "1", file, "--zoom", "0"}, "--zoom 0: the zoom must be a whole number from 1 to 6."},
        {{"render-map", g, "1", "1", file, "--zoom", "7"}, "--zoom 7: the zoom"},
        {{"render-map", g, "1", "1", file, "--zoom", "-2"}, "--zoom -2: the zoom"},
        {{"render-map", g, "1", "1", file, "--zoom", "2.5"}, "--zoom 2.5: the zoom"},
        {{"render-map", g, "1", "1", file, "--zoom", "x"}, "--zoom x: the zoom"},
        {{"render-map", g, "1", "1", file, "--zoom", ""}, "--zoom : the zoom"},
        {{"render-map", g, "1", "1", file, "--zoom", "006"}, "--zoom 006: the zoom"},
        {{"render-map", g, "1", "1", file, "--plane", "2"}, "--plane 2: the plane must be 0, 1 or both."},
        {{"render-map", g, "1", "1", file, "--plane", "Both"}, "--plane Both: the plane"},
        {{"render-map", g, "1", "1", file, "--look", "Images"}, "--look Images: the look must be symbols or images."},
        {{"render-map", g, "1", "1", file, "--look", "images", "--cell", "48"},
         "--cell 48: the cell size must be 16, 32 or 64."},
        {{"render-map", g, "1", "1", file, "--look", "images", "--cell", "016"}, "--cell 016: the cell size"},
        {{"render-map", g, "1", "1", file, "--cell", "32"}, "--cell 32: the cell size is for --look images"},
        {{"render-map", g, "1", "1", file, "--look", "images", "--zoom", "2"}, "--zoom 2: the zoom is for the symbols"},
        {{"render-map", g, "1", "2", file, "--zoom", "2"}, "Map 2 is not listed in"},
        {{"legend", g, "1", "2"}, "Map 2 is not listed in"},
        {{"legend", g, "1", "-1"}, "Map -1 is not listed in"},
    };
    for (const Case& c : cases) {
        const CliResult r = run(c.args);
        EXPECT_EQ(r.code, cli::kExitError) << c.message;
        EXPECT_EQ(r.err.rfind("gloamfell-cli: error 9: ", 0), 0u) << r.err;
        // The message may stand anywhere after the prefix, since the errors about a missing map go
        // on to name where it was looked for.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(filesWritten(), 0u);
}

TEST_F(CliMapViewTest, MisusedOptionsAreUsageMistakes) {
    const std::string g = game_.path(), file = out_.file("x.png");
    // These fail on the shape of the command line: a value missing, an option given twice or
    // unknown to the command, too few or too many arguments. In the fourth case the words --zoom 2
    // do not count as the missing FILE. An episode of 4 or a map that is no number also falls
    // here, with code 2 in place of 1.
    const std::vector<std::vector<std::string>> cases = {
        {"render-map", g, "1", "1", file, "--zoom"},
        {"render-map", g, "1", "1", file, "--zoom", "2", "--zoom", "3"},
        {"render-map", g, "1", "1", file, "--size", "2"},
        {"render-map", g, "1", "1", "--zoom", "2"},
        {"render-map", g, "1", "1", file, "extra", "--plane", "0"},
        {"legend", g, "1", "1", "--zoom", "2"},
        {"legend", g, "1"},
        {"legend", g, "1", "1", "extra"},
        {"legend", g, "4", "0"},
        {"legend", g, "1", "one"},
    };
    for (const auto& args : cases) {
        const CliResult r = run(args);
        std::string joined;
        // Brackets around each word keep the words of a failing case apart in the message.
        for (const std::string& a : args) joined += "[" + a + "]";
        EXPECT_EQ(r.code, cli::kExitUsage) << joined;
        EXPECT_NE(r.err.find("usage: gloamfell-cli"), std::string::npos) << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
    EXPECT_EQ(filesWritten(), 0u);
}

TEST_F(CliMapViewTest, HelpAndUsageShowTheOptionsAndTheLegend) {
    const CliResult help = runTool({"--help"});
    for (const char* text : {"  render-map GAME EP MAP FILE [--zoom N] [--plane 0|1|both] [--look symbols|images] [--cell N]\n", "  legend GAME EP MAP\n",
                             "example: gloamfell-cli legend ", "--zoom N: ", "--plane 0|1|both: ", "--look symbols|images: ", "--cell N: ", "PLANE CODE COUNT NAME"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    // The command without its arguments prints the usage on the error stream, and this covers the
    // other commands as well, as the check for render-map shows.
    const CliResult usage = runTool({"legend"});
    EXPECT_NE(usage.err.find("  legend GAME EP MAP\n"), std::string::npos) << usage.err;
    EXPECT_NE(usage.err.find("  render-map GAME EP MAP FILE [--zoom N] [--plane 0|1|both] [--look symbols|images] [--cell N]\n"), std::string::npos);
}

// Every map of the episode, each exactly the file render-map writes for it with the same options.
TEST_F(CliMapViewTest, RenderAllMapsWritesEveryMapAsRenderMapDoes) {
    struct Case {
        std::vector<std::string> options;
        const char* extension;
    };
    // --format must stay the last option of a case, because the comparison below cuts off the
    // final two words. The first case gives no format and expects PNG.
    const Case cases[] = {
        {{}, ".png"},
        {{"--zoom", "2", "--plane", "1", "--format", "bmp"}, ".bmp"},
        {{"--look", "images", "--cell", "32", "--format", "png"}, ".png"},
    };
    // Codes of both maps with images, for the images look.
    symbols_.writeText("Episode1.gfm", kLegendMapSymbols + "[Plane 0 Images]\r\n2=1,1\r\n3=7,2\r\n[Plane 1 Images]\r\n1=5,0,3\r\n");
    for (const Case& c : cases) {
        // A new folder for each case, so that the count of two files is not upset by the pictures
        // of the case before.
        TempDir all;
        std::vector<std::string> args = {"render-all-maps", game_.path(), "1", all.path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(all.path()), std::filesystem::directory_iterator{}), 2);
        for (const char* map : {"0", "1"}) {
            const std::string name = std::string("Map 1-0") + map + c.extension;
            std::vector<std::string> one = {"render-map", game_.path(), "1", map, out_.file(name)};
            // render-map gets no --format; the extension of the file it is given chooses the
            // format. The second case thus passes on --zoom 2 --plane 1, and the empty case has
            // nothing to cut.
            one.insert(one.end(), c.options.begin(), c.options.end() - (c.options.empty() ? 0 : 2));
            ASSERT_EQ(run(one).code, 0) << name;
            // Compared byte by byte, which is stricter than equal pixels.
            EXPECT_EQ(readBigFile(all.file(name)), readBigFile(out_.file(name))) << name;
        }
    }
}

TEST_F(CliMapViewTest, RenderAllMapsRefusesABadFormatAndAFolderItCannotMake) {
    // out_ is the target here, so the count at the end also shows that the bad format was refused
    // before the first map was written.
    const CliResult format = run({"render-all-maps", game_.path(), "1", out_.path(), "--format", "gif"});
    EXPECT_EQ(format.code, 1);
    EXPECT_EQ(format.err, "gloamfell-cli: error 9: --format gif: the format must be png or bmp.\n");
    TempDir plain;
    plain.write("file", Bytes{1});
    // A folder cannot be made below a plain file, and the error names the whole path that was
    // asked for.
    const CliResult folder = run({"render-all-maps", game_.path(), "1", plain.file("file") + "/maps"});
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.err, "gloamfell-cli: error 76: " + plain.file("file") +
                              "/maps: path not found (a part of it is a file, not a folder).\n");
    EXPECT_EQ(filesWritten(), 0u);
}

}  // namespace
}  // namespace gf::test
