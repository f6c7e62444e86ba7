// Tests of gloamfell-cli render-view: the picture is the walk view's renderer's, written as
// render-map writes its pictures, and bad arguments are named.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRun.h"
#include "cli/MapImageDecoder.h"
#include "demo/DemoGame.h"
#include "fixtures/TempDir.h"
#include "mapview/SymbolFiles.h"
#include "session/Session.h"
#include "walkview/WalkRenderer.h"
#include "walkview/WalkScene.h"

namespace gf::test {
namespace {

// The demo game with its symbol files, which give its walls and things images.
class CliWalkViewTest : public ::testing::Test {
protected:
    // Both folders are filled before each test, because run() hands symbols_ to the tool and
    // drawn() reads the same two folders. The two pictures can only match while both sides work
    // from the same files.
    void SetUp() override {
        demo::writeDemoGame(game_.path());
        demo::writeDemoSymbols(symbols_.path());
    }
    // Puts --symbols and its folder in front of the command's name, so a test passes only the
    // command and its own arguments: {"render-view", ...} becomes {"--symbols", folder,
    // "render-view", ...}. The list is taken by value because it is changed here.
    CliResult run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--symbols", symbols_.path()});
        return runTool(args);
    }
    // The view the renderer draws of the demo, opened as the window opens it.
    RgbImage drawn(int32_t episode, int map, WalkEye eye, int width = 640, int height = 400) const {
        // The lambda looks for each episode's symbol file in symbols_, the folder run() names to
        // the tool. With another folder the walls and things could get other images and the
        // comparison would fail.
        const Session session = Session::open(
            GameFolder(game_.path()), [&](int32_t e) { return symbolFilePath(symbols_.path(), e); }, episode);
        const WalkScene scene =
            readWalkScene(session.game().folder, session.episode(), session.codeImages(), session.game().palette, map);
        WalkRenderer renderer(width, height);
        // The rendered picture goes through the game's palette here, so that it can be compared
        // with the RGB picture decoded from the tool's file.
        return toRgb(renderer.render(scene, eye), session.game().palette);
    }

    // GoogleTest makes a new fixture object for each test, so a view.png written by one test is
    // not there when another checks that no such file exists.
    TempDir game_, symbols_, out_;
};

TEST_F(CliWalkViewTest, WritesTheRenderersPictureAsPngOrBitmap) {
    struct Case {
        std::vector<std::string> args;  // after the file
        const char* file;
        int episode, map, x, y;
        double angle;
        int width, height;
        bool png;
    };
    // The file's name picks the format: .png in either case gives a PNG, while .bmp or no
    // extension gives a bitmap. Cases without --size expect the tool's default of 640 x 400, and
    // 1x4096 touches both ends of the range a side may have.
    const Case cases[] = {
        {{}, "view.png", 1, 0, 11, 10, 90, 640, 400, true},
        {{}, "view.PNG", 2, 1, 10, 10, 0, 640, 400, true},
        {{}, "view.bmp", 1, 0, 11, 10, 22.5, 640, 400, false},
        {{}, "view", 3, 2, 10, 9, -135, 640, 400, false},
        {{"--size", "320x200"}, "small.png", 1, 0, 11, 10, 180, 320, 200, true},
        {{"--size", "1x4096"}, "thin.bmp", 1, 0, 11, 10, 270, 1, 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"render-view", game_.path(), std::to_string(c.episode), std::to_string(c.map),
                                         std::to_string(c.x), std::to_string(c.y), "", out_.file(c.file)};
        // %g writes the angle as a user would type it, 90 as "90" and 22.5 as "22.5". It replaces
        // the empty string at index 6, which stands between Y (5) and the file (7).
        char angle[32];
        std::snprintf(angle, sizeof angle, "%g", c.angle);
        args[6] = angle;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        const Bytes file = readBigFile(out_.file(c.file));
        // The two bytes looked at next must exist, so a shorter file ends the test here.
        ASSERT_GE(file.size(), 2u);
        // A PNG file begins with 0x89 and 'P'. The result is compared with c.png, so a bitmap case
        // also fails if a PNG was written.
        EXPECT_EQ(file[0] == 0x89 && file[1] == 'P', c.png);
        const RgbImage picture = decodeMapImageFile(file);
        EXPECT_EQ(picture.width(), c.width);
        EXPECT_EQ(picture.height(), c.height);
        EXPECT_TRUE(picture == drawn(c.episode, c.map, eyeAtCell(c.x, c.y, c.angle), c.width, c.height));
    }
}

TEST_F(CliWalkViewTest, BadArgumentsAreNamed) {
    const std::string g = game_.path(), file = out_.file("view.png");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;  // how err begins
    };
    // Status 1 goes with a numbered error, status 2 with a message about the command line that has
    // no number. The values sit just outside their limits: cell 64 after 63, side 4097 after 4096.
    // "0x400" is read as a width of 0, not as a hexadecimal number, and 1e999 is too large for a
    // double.
    const Case cases[] = {
        {{g, "1", "0", "64", "10", "0", file}, 1, "gloamfell-cli: error 9: X 64: the cell must be 0 to 63.\n"},
        {{g, "1", "0", "10", "-1", "0", file}, 1, "gloamfell-cli: error 9: Y -1: the cell must be 0 to 63.\n"},
        {{g, "1", "9", "10", "10", "0", file}, 1, "gloamfell-cli: error 9: Map 9 is not listed in "},
        {{g, "1", "0", "10", "10", "0", file, "--size", "0x400"}, 1,
         "gloamfell-cli: error 9: --size 0x400: the size must be WIDTHxHEIGHT, each a whole number from 1 to 4096.\n"},
        {{g, "1", "0", "10", "10", "0", file, "--size", "4097x10"}, 1, "gloamfell-cli: error 9: --size 4097x10: "},
        {{g, "1", "0", "10", "10", "0", file, "--size", "640"}, 1, "gloamfell-cli: error 9: --size 640: "},
        {{g, "1", "0", "10", "10", "0", file, "--size", "640x"}, 1, "gloamfell-cli: error 9: --size 640x: "},
        {{g, "1", "0", "10", "10", "0", file, "--size", "+640x400"}, 1, "gloamfell-cli: error 9: --size +640x400: "},
        {{g, "1", "0", "10", "10", "east", file}, 2, "gloamfell-cli: ANGLE must be a number of degrees, not \"east\"\n"},
        {{g, "1", "0", "10", "10", "", file}, 2, "gloamfell-cli: ANGLE must be a number of degrees, not \"\"\n"},
        {{g, "1", "0", "10", "10", "1e999", file}, 2, "gloamfell-cli: ANGLE must be a number of degrees, not \"1e999\"\n"},
        {{g, "1", "0", "ten", "10", "0", file}, 2, "gloamfell-cli: X must be a whole number, not \"ten\"\n"},
        {{g, "4", "0", "10", "10", "0", file}, 2, "gloamfell-cli: EP must be 1, 2 or 3, not 4\n"},
        {{g, "1", "0", "10", "10", "0"}, 2, "gloamfell-cli: render-view takes GAME EP MAP X Y ANGLE FILE\n"},
        {{g, "1", "0", "10", "10", "0", file, "--zoom", "2"}, 2, "gloamfell-cli: render-view has no option --zoom\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"render-view"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = run(args);
        // Set after the run, so that a failed check below shows the message the tool really gave.
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, c.code);
        // Only the beginning is compared, as some expected texts stop before a path or the rest of
        // a longer message.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u);
        EXPECT_EQ(r.out, "");
    }
    // The cases that name a file all name this one, so a single check after the loop shows that
    // none of them wrote it.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace gf::test
