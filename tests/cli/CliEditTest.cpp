// Tests of gloamfell-cli edit on the fixture game (MAP.1: plane 0 (x + 2y + m + 1) mod 8, plane 1
// m + 1 on the diagonal) with the legend map's symbols (plane 0 Wall = 2, plane 1 Key = 5).
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/WavFile.h"
#include "cli/CliRun.h"
#include "export/Export.h"
#include "fixtures/GameFixture.h"
#include "fixtures/LegendMap.h"
#include "picture/PngFile.h"
#include "session/Session.h"

namespace gf::test {
namespace {

// Runs the tool's edit command on a freshly written game folder and checks the exit code, both
// output streams and the folder it makes. Every test passes its edit words through edit(), which
// adds the symbols folder, the source game and the target. Checks on results open the target from
// disk through saved(), so they see what was really written, and checks on failures ask written()
// whether the target exists at all. Each test has its own temporary folders, so the target starts
// out absent.
class CliEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeGameFolder(game_);
        symbols_.writeText("Episode1.gfm", kLegendMapSymbols);
    }
    CliResult edit(std::vector<std::string> edits) const {
        std::vector<std::string> args = {"--symbols", symbols_.path(), "edit", game_.path(), target()};
        args.insert(args.end(), edits.begin(), edits.end());
        return runTool(args);
    }
    // A child of out_ that nobody has made: the temporary folder itself already exists and would
    // not do as a new game folder.
    std::string target() const { return out_.file("new"); }
    bool written() const { return std::filesystem::exists(target()); }
    Session saved() const { return Session::open(GameFolder(target()), {}); }

    TempDir game_, symbols_, out_;
};

TEST_F(CliEditTest, EditsApplyInOrderIntoANewGameFolder) {
    // Order matters here: the key set at (3, 4) is the one code 5 on plane 1 that the replace then
    // finds, so its report says 1 cell. The fill counts the cells it changes, 3 of 4, because (0,
    // 0) already holds 2.
    const CliResult r = edit({"--set", "1", "0", "1", "3", "4", "Key", "--fill", "1", "1", "0", "0", "0", "1", "1", "Wall",
                              "--replace-code", "1", "all", "1", "key", "0x09", "--set", "1", "1", "both", "63", "0", "0x1234"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The fill: map 1 holds 2 3 / 4 5 at (0..1, 0..1); the replace finds the one key set before it.
    EXPECT_EQ(r.out, "Paint 1 cell\nFill 3 cells\nReplace 0x05 by 0x09 in 1 cell\nPaint 1 cell\n");
    EXPECT_EQ(r.err, "");
    const Session s = saved();
    const MapCellTable map0 = readEpisodeMap(s.game().folder, s.episode(), 0);
    const MapCellTable map1 = readEpisodeMap(s.game().folder, s.episode(), 1);
    // A cell is one 16-bit word with plane 1 in the high byte and plane 0 in the low byte. Plane 0
    // keeps (3 + 2 * 4 + 0 + 1) mod 8 = 4, and plane 1 went from 5 to 9.
    EXPECT_EQ(map0[4 * kMapSide + 3], 0x0904);
    EXPECT_EQ(map1[kMapSide + 1], 0x0202);  // plane 1 of the diagonal stays
    EXPECT_EQ(map1[63], 0x1234);
    for (const char* name : {"GAME.PAL", "UIF.DAT", "SND.DAT", "IMG.1"}) EXPECT_EQ(out_.read(std::string("new/") + name), game_.read(name));
}

TEST_F(CliEditTest, ImagesCodesAndSoundsFromFiles) {
    const Colour rgb[2] = {0x0AF546, 0x0AF547};  // colour 10, and 1 from it
    game_.write("wall.png", encodeRgbPng(2, 1, rgb));
    Bytes wav = wavHeader(8000, 1, 8, 2);
    // Two 8-bit samples, matching the data size of 2 given to the header.
    wav.insert(wav.end(), {0, 255});
    game_.write("beep.wav", wav);
    std::string codes;
    // Two hexadecimal digits for each code byte. The image count stays at 1, the number of images
    // group 5 holds, while every other byte gets a value that is easy to recognise.
    for (int k = 0; k < kCodeBytes; ++k) codes += k == kImageCountCode ? "01" : "7F";
    const CliResult r = edit({"--image", "1", "5", "0", game_.file("wall.png"), "--codes", "1", "5", codes, "--sound", "6",
                              game_.file("beep.wav")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Replace Image 0 of Group 5\nSet the Codes of Group 5\nReplace Sound 6\n");
    EXPECT_EQ(r.err, "gloamfell-cli: warning: " + game_.file("wall.png") +
                         ": 1 pixels have colours the game's palette lacks; they were given the nearest.\n");
    const Session s = saved();
    EXPECT_EQ(readEpisodeImage(s.game().folder, s.episode(), 5, 0).pixels, (std::vector<uint8_t>{10, 10}));
    EXPECT_EQ(s.episode().groups[5].codes[0], 0x7F);
    EXPECT_EQ(s.game().sounds[6].kind, SoundKind::Voice);
    // --exact makes the colour an error, and nothing is written.
    const CliResult exact = edit({"--exact", "--image", "1", "5", "0", game_.file("wall.png")});
    EXPECT_EQ(exact.code, 1);
    // The file name appears twice: first as part of the edit's own words, then at the head of the
    // image message. The target already exists from the first run, yet the image error is the one
    // expected, so edits are judged before the target is.
    EXPECT_EQ(exact.err, "gloamfell-cli: error 9: --image 1 5 0 " + game_.file("wall.png") + ": " + game_.file("wall.png") +
                             ": 1 pixels have colours the game's palette lacks (--exact allows none).\n");
}

TEST_F(CliEditTest, ABadEditIsNamedAndNothingIsWritten) {
    // Each pair is the edit words and the start of the expected error. Two cases put a good edit
    // before the bad one: the error names just the bad edit. The second --remove-last-map fails
    // because the first has already brought the two maps down to one, so edits are judged against
    // the state left by those before them.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--set", "1", "9", "0", "3", "4", "5"}, "error 9: --set 1 9 0 3 4 5: map 9 is not a map of MAP.1 (it holds 2)."},
        {{"--set", "1", "0", "0", "3", "4", "5", "--fill", "1", "0", "0", "0", "0", "64", "0", "1"},
         "error 9: --fill 1 0 0 0 0 64 0 1: cell (64, 0) is not on the map (x and y are 0 to 63)."},
        {{"--set", "1", "0", "2", "3", "4", "5"}, "error 9: --set 1 0 2 3 4 5: the plane must be 0, 1 or both, not 2."},
        {{"--set", "1", "0", "0", "3", "4", "Unknown"},
         "error 9: --set 1 0 0 3 4 Unknown: \"Unknown\" stands for 252 codes of plane 0 (3, 4, 5, 6, 8, ...); give one of them "
         "as a number.\n"},
        {{"--set", "1", "0", "both", "3", "4", "65536"},
         "error 9: --set 1 0 both 3 4 65536: a code of both planes is a number, 0 to 65535 or 0x0000 to 0xFFFF, not \"65536\"."},
        {{"--replace-code", "1", "2", "0", "1", "2"}, "error 9: --replace-code 1 2 0 1 2: map 2 is not a map of MAP.1 (it holds 2)."},
        {{"--remove-last-map", "1", "--remove-last-map", "1"},
         "error 9: --remove-last-map 1: MAP.1 holds 1 map; an archive keeps at least one."},
        {{"--codes", "1", "7", "0x01"}, "error 9: --codes 1 7 0x01: code bytes: 2 hexadecimal digits, where the 90 code bytes take 180."},
        {{"--image", "1", "2", "0", "nothing.png"}, "error 53: --image 1 2 0 nothing.png: nothing.png not found."},
        {{"--sound", "3", game_.file("IMG.1")}, "error 13: --sound 3 " + game_.file("IMG.1") + ": "},
        {{"--sound", "200", game_.file("IMG.1")}, "error 9: --sound 200 " + game_.file("IMG.1") + ": "},
    };
    for (const auto& [edits, error] : cases) {
        const CliResult r = edit(edits);
        EXPECT_EQ(r.code, 1) << error;
        // rfind from position 0 can match only at the start, so this is a prefix test; the sound
        // cases leave the rest of the message open.
        EXPECT_EQ(r.err.rfind("gloamfell-cli: " + error, 0), 0u) << r.err;
        // Even a good edit that came before the bad one is not reported.
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(written()) << error;
    }
}

TEST_F(CliEditTest, UsageMistakesAndTargetsThatAreNotNew) {
    // No edit at all, an unknown option, too few values, an option cut short and a repeated
    // --exact: these are mistakes in the command line and give code 2, where an edit that cannot
    // be done gives 1.
    for (const std::vector<std::string>& edits :
         {std::vector<std::string>{}, {"--bogus", "1"}, {"--set", "1", "0"}, {"--set", "1", "0", "0", "3", "--fill"},
          {"--exact", "--exact", "--add-map", "1"}}) {
        const CliResult r = edit(edits);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_FALSE(written());
    }
    EXPECT_EQ(edit({"--set", "1", "0"}).err.rfind("gloamfell-cli: --set takes EP MAP PLANE X Y CODE\n", 0), 0u);
    const Bytes map = game_.read("MAP.1");
    // The game folder as its own target. MAP.1 was read beforehand to show that the refusal leaves
    // it as it was.
    const CliResult same = runTool({"edit", game_.path(), game_.path(), "--add-map", "1"});
    EXPECT_EQ(same.code, 1);
    EXPECT_NE(same.err.find("error 75: "), std::string::npos) << same.err;
    EXPECT_EQ(game_.read("MAP.1"), map);
    // One foreign file is enough to make the target unfit, although its name clashes with nothing
    // in the game.
    out_.writeText("new/keep.txt", "mine");
    const CliResult full = edit({"--add-map", "1"});
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(out_.readText("new/keep.txt"), "mine");
}

TEST_F(CliEditTest, MapsAddedCopiedAndRemoved) {
    const CliResult r = edit({"--copy-map", "1", "1", "--add-map", "1", "--remove-last-map", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Add Map 2 (a copy of Map 1)\nAdd Map 3\nRemove Map 3\n");
    const Session s = saved();
    ASSERT_EQ(s.episode().maps.size(), 3u);
    // The fixture has two maps, so the copy becomes map 2 and must equal map 1, its source.
    EXPECT_EQ(readEpisodeMap(s.game().folder, s.episode(), 2), fixtureMaps(1)[1]);
}

}  // namespace
}  // namespace gf::test
