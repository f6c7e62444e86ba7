// Tests of gloamfell-cli find: every cell holding a code or a named code, counted by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliRun.h"
#include "fixtures/GameFixture.h"
#include "fixtures/LegendMap.h"
#include "gamedata/GameFolder.h"

namespace gf::test {
namespace {

// Episode 1 of the fixture game with MAP.1 holding the fixture's map 0 (plane 0 (x + 2y + 1) mod 8,
// plane 1 code 1 on the diagonal) and the legend map as map 1, and the legend map's symbol file in
// a symbols folder of its own.
class CliFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeGameFolder(game_);
        game_.write("MAP.1", demo::buildMapArchive({fixtureMaps(1)[0], legendMapCells()}));
        symbols_.writeText("Episode1.gfm", kLegendMapSymbols);
    }
    CliResult find(const std::string& episode, const std::string& plane, const std::string& code) const {
        return runTool({"--symbols", symbols_.path(), "find", game_.path(), episode, plane, code});
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    }

    TempDir game_, symbols_;
};

TEST_F(CliFindTest, EveryCellHoldingACodeAsMapXY) {
    const struct {
        const char* plane;
        const char* code;
        const char* out;
    } cases[] = {
        {"1", "5", "1\t1\t1\n1\t2\t2\n1\t40\t7\n"},    // the keys of the legend map
        {"1", "Key", "1\t1\t1\n1\t2\t2\n1\t40\t7\n"},  // the same by name
        {"1", "0x09", "1\t3\t10\n"},
        {"1", "DOOR, locked", "1\t3\t10\n"},
        {"0", "200", "1\t63\t63\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = find("1", c.plane, c.code);
        EXPECT_EQ(r.code, cli::kExitOk) << c.code << ": " << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out) << c.code;
    }
}

TEST_F(CliFindTest, MapOrderThenRowByRow) {
    // Wall is plane-0 code 2: in map 0 where x + 2y + 1 = 2 (mod 8), 8 cells a row: (1, 0), (9, 0) ...
    // (57, 0), then (7, 1), (15, 1) ...; in map 1 the 64 cells of column 3, top to bottom.
    const std::vector<std::string> found = lines(find("1", "0", "Wall").out);
    ASSERT_EQ(found.size(), 512u + 64u);
    EXPECT_EQ(found[0], "0\t1\t0");
    EXPECT_EQ(found[1], "0\t9\t0");
    EXPECT_EQ(found[7], "0\t57\t0");
    EXPECT_EQ(found[8], "0\t7\t1");
    EXPECT_EQ(found[511], "0\t59\t63");  // 59 + 126 + 1 = 186 = 2 (mod 8)
    for (int y = 0; y < 64; ++y) EXPECT_EQ(found[static_cast<size_t>(512 + y)], "1\t3\t" + std::to_string(y));
}

TEST_F(CliFindTest, ANameOfManyCodesFindsEachOfThem) {
    // On plane 1 "Unknown" is every code but 0, 5 and 9: code 1 on map 0's diagonal and 255 at
    // (0, 63) of map 1.
    const std::vector<std::string> found = lines(find("1", "1", "unknown").out);
    ASSERT_EQ(found.size(), 65u);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(found[static_cast<size_t>(i)], "0\t" + std::to_string(i) + "\t" + std::to_string(i));
    EXPECT_EQ(found[64], "1\t0\t63");
}

TEST_F(CliFindTest, NothingFoundIsSuccessWithoutALine) {
    // Map 0 holds plane-0 codes 0 to 7 and plane-1 code 1, the legend map those of its legend.
    const std::pair<const char*, const char*> cases[] = {{"0", "8"}, {"0", "0x10"}, {"1", "4"}, {"0", "100"}};
    for (const auto& [plane, code] : cases) {
        const CliResult r = find("1", plane, code);
        EXPECT_EQ(r.code, cli::kExitOk) << code << ": " << r.err;
        EXPECT_EQ(r.out, "") << code;
        EXPECT_EQ(r.err, "") << code;
    }
}

TEST_F(CliFindTest, BadPlaneCodeOrNameIsError9) {
    const struct {
        const char* plane;
        const char* code;
        const char* err;
    } cases[] = {
        {"2", "5", "gloamfell-cli: error 9: plane 2: a map has the planes 0 and 1.\n"},
        {"0", "256", "gloamfell-cli: error 9: code 256: a code is a number from 0 to 255 (0x00 to 0xFF).\n"},
        {"1", "-3", "gloamfell-cli: error 9: code -3: a code is a number from 0 to 255 (0x00 to 0xFF).\n"},
        {"1", "Lava", "gloamfell-cli: error 9: no code of plane 1 is named \"Lava\".\n"},
        {"0", "Key", "gloamfell-cli: error 9: no code of plane 0 is named \"Key\".\n"},
        {"0", "", "gloamfell-cli: error 9: a search needs a code or a name.\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = find("1", c.plane, c.code);
        EXPECT_EQ(r.code, cli::kExitError) << c.code;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliFindTest, AMissingArchiveIsError53) {
    // Episode 2 has neither IMG.2 nor MAP.2; the tool names the archive, as its other commands do.
    const CliResult r = find("2", "0", "1");
    EXPECT_EQ(r.code, cli::kExitError);
    EXPECT_EQ(r.err,
              "gloamfell-cli: error 53: " + gamePath(GameFolder(game_.path()), kMapFileTemplate, 2) + " not found.\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(CliFindTest, UsageMistakes) {
    const std::string g = game_.path();
    const std::vector<std::vector<std::string>> cases = {
        {"find", g, "1", "1"},
        {"find", g, "1", "1", "5", "extra"},
        {"find", g, "4", "1", "5"},
        {"find", g, "1", "one", "5"},
        {"find", g, "1", "1", "5", "--plane", "1"},
    };
    for (const auto& args : cases) {
        const CliResult r = runTool(args);
        EXPECT_EQ(r.code, cli::kExitUsage) << args.size();
        EXPECT_NE(r.err.find("usage: gloamfell-cli"), std::string::npos);
        EXPECT_NE(r.err.find("  find GAME EP PLANE CODE\n"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliFindTest, HelpExplainsTheCommand) {
    const CliResult help = runTool({"--help"});
    for (const char* text : {"  find GAME EP PLANE CODE\n", "MAP X Y, tab-separated", "example: gloamfell-cli find "})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace gf::test
