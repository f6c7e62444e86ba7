// Tests of the map symbols: colour table, symbol files, defaults, tiles and file errors.
#include "mapview/SymbolSet.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures/TempDir.h"
#include "gamedata/AppInfo.h"
#include "gamedata/RuntimeError.h"

namespace gf {
namespace {

constexpr ColorRef kTileWhite = 0xFCFCFC;  // 252, 252, 252
const std::string kFrame = "FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF";

// Points the program's folder at a temporary folder for symbol files.
class MapSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = Program().folder;
        Program().folder = dir_.path();
        initColourTable();
    }
    void TearDown() override { Program().folder = savedFolder_; }

    // Writes Episode<n>.gfm from lines, joined with CR LF.
    void writeSymbols(int episode, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\r\n";
        dir_.writeText("Episode" + std::to_string(episode) + ".gfm", text);
    }

    static std::vector<ColorRef> Tile(int plane, int code) {
        const auto& picture = Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)].Picture;
        EXPECT_TRUE(picture && picture->GetBitmap());
        return picture && picture->GetBitmap() ? picture->GetBitmap()->pixels() : std::vector<ColorRef>{};
    }
    static const MapSymbol& sym(int plane, int code) {
        return Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    }

    test::TempDir dir_;

private:
    std::string savedFolder_;
};

TEST_F(MapSymbolsTest, ColourTableHoldsTheSixteenColoursOnFourLevels) {
    EXPECT_EQ(ColourTable[0], 0u);
    EXPECT_EQ(ColourTable[1], 168u << 16) << "blue";
    EXPECT_EQ(ColourTable[6], 168u | (86u << 8)) << "brown";
    EXPECT_EQ(ColourTable[9], 86u | (86u << 8) | (252u << 16)) << "light blue";
    EXPECT_EQ(ColourTable[12], 252u | (86u << 8) | (86u << 16)) << "light red";
    EXPECT_EQ(ColourTable[15], kTileWhite);
    const std::set<ColorRef> levels{0, 86, 168, 252};
    std::set<ColorRef> distinct;
    for (ColorRef c : ColourTable) {
        distinct.insert(c);
        for (int shift : {0, 8, 16}) EXPECT_TRUE(levels.count((c >> shift) & 0xFF)) << std::hex << c;
        EXPECT_EQ(c >> 24, 0u);
    }
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(TransparentColour, ColourTable[0]);
}

TEST_F(MapSymbolsTest, WithoutAFileEveryCodeGetsItsDefault) {
    EXPECT_TRUE(loadMapSymbols(1));
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "plane " << plane << " code " << code);
            const MapSymbol& s = sym(plane, code);
            EXPECT_FALSE(s.defined);
            EXPECT_EQ(s.name, code == 0 ? "Nothing" : "Unknown");
            EXPECT_EQ(s.pattern, std::string(49, code == 0 ? '0' : 'F'));
            ASSERT_EQ(Tile(plane, code), std::vector<ColorRef>(49, code == 0 ? 0 : kTileWhite));
            EXPECT_EQ(s.Picture->width(), 7);
        }
}

TEST_F(MapSymbolsTest, DefinitionsAreSplitAtTheFirstTwoCommasOnly) {
    writeSymbols(1, {"; symbols of episode 1", "[Plane 0]", "1=W," + kFrame + ",Stone wall", "[Plane 1]",
                     "2=D," + kFrame + ",Door, locked, west", "3=," + kFrame + ",", "7=", "007=X," + kFrame + ",Seven"});
    loadMapSymbols(1);

    const MapSymbol& wall = sym(0, 1);
    EXPECT_TRUE(wall.defined);
    EXPECT_EQ(wall.tag, "W");
    EXPECT_EQ(wall.pattern, kFrame);
    EXPECT_EQ(wall.name, "Stone wall");
    std::vector<ColorRef> frame(49, kTileWhite);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) frame[static_cast<size_t>(7 * y + x)] = 0;
    EXPECT_EQ(Tile(0, 1), frame);

    EXPECT_EQ(sym(1, 2).name, "Door, locked, west");
    EXPECT_EQ(sym(1, 2).tag, "D");
    EXPECT_TRUE(sym(1, 3).defined) << "empty tag and name still define";
    EXPECT_EQ(sym(1, 3).name, "");

    EXPECT_FALSE(sym(1, 7).defined) << "an empty value is no definition";
    EXPECT_EQ(sym(1, 7).name, "Unknown");
    EXPECT_EQ(Tile(1, 7), std::vector<ColorRef>(49, kTileWhite)) << "key 007 is not code 7";

    EXPECT_FALSE(sym(0, 2).defined) << "planes are separate";
    EXPECT_EQ(sym(0, 2).name, "Unknown");
}

TEST_F(MapSymbolsTest, TilesFromPatterns) {
    std::string rows, columns, lower, upper, longer;
    for (int y = 0; y < 7; ++y) rows += std::string(7, static_cast<char>('0' + y));
    for (int y = 0; y < 7; ++y) columns += "0123456";
    lower = "abcdef0" + std::string(42, 'e');
    upper = "ABCDEF0" + std::string(42, 'E');
    longer = std::string(49, '9') + "xyz,";  // characters after the 49th are ignored

    auto rowStripes = makeSymbolTile(rows);
    auto columnStripes = makeSymbolTile(columns);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(rowStripes->GetBitmap()->Pixel(x, y), ColourTable[static_cast<size_t>(y)]) << x << "," << y;
            EXPECT_EQ(columnStripes->GetBitmap()->Pixel(x, y), ColourTable[static_cast<size_t>(x)]) << x << "," << y;
        }
    EXPECT_EQ(rowStripes->GetBitmap()->Pixel(3, 6), 168u | (86u << 8)) << "row 6 brown";
    EXPECT_EQ(makeSymbolTile(lower)->GetBitmap()->pixels(), makeSymbolTile(upper)->GetBitmap()->pixels());
    EXPECT_EQ(makeSymbolTile(upper)->GetBitmap()->Pixel(0, 0), ColourTable[10]);
    EXPECT_EQ(makeSymbolTile(longer)->GetBitmap()->pixels(), std::vector<ColorRef>(49, ColourTable[9]));
}

TEST_F(MapSymbolsTest, BadPatternsAreTypeMismatches) {
    const std::string cases[] = {"", std::string(48, '0'), std::string(48, '0') + "G",
                                 "0 " + std::string(47, '0'), "-" + std::string(48, '1'), "x" + std::string(60, '1')};
    for (const std::string& pattern : cases) {
        SCOPED_TRACE(pattern);
        try {
            makeSymbolTile(pattern);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrTypeMismatch);
            EXPECT_NE(e.description().find("pattern"), std::string::npos) << e.description();
        }
    }
}

TEST_F(MapSymbolsTest, FileErrorsNameTheFilePlaneAndCode) {
    struct Case {
        const char* name;
        std::string value;
        int number;
    };
    const Case cases[] = {
        {"no comma", "D", ErrSubscriptOutOfRange},
        {"tag and pattern only", "D," + kFrame, ErrSubscriptOutOfRange},
        {"short pattern", "D,FFFF,Door", ErrTypeMismatch},
        {"non-hex digit", "D," + std::string(20, 'F') + "Q" + std::string(28, 'F') + ",Door", ErrTypeMismatch},
        {"empty pattern", "D,,Door", ErrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSymbols(2, {"[Plane 1]", "7=" + c.value});
        try {
            loadMapSymbols(2);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description().rfind("Episode2.gfm, [Plane 1] code 7: ", 0), 0u) << e.description();
        }
    }
}

TEST_F(MapSymbolsTest, AFailedLoadKeepsTheOldEntriesFromTheFailingOneOn) {
    writeSymbols(1, {"[Plane 0]", "3=A," + kFrame + ",Old3", "[Plane 1]", "6=B," + kFrame + ",Old6",
                     "7=C," + kFrame + ",Old7", "9=E," + kFrame + ",Old9"});
    loadMapSymbols(1);
    const Picture* old7 = sym(1, 7).Picture.get();

    writeSymbols(2, {"[Plane 0]", "3=N," + std::string(49, '1') + ",New3", "[Plane 1]", "7=broken"});
    EXPECT_THROW(loadMapSymbols(2), RuntimeError);
    EXPECT_EQ(sym(0, 3).name, "New3");
    EXPECT_EQ(Tile(0, 3), std::vector<ColorRef>(49, ColourTable[1]));
    EXPECT_EQ(sym(1, 6).name, "Unknown") << "before the failure: the new episode's default";
    EXPECT_EQ(sym(1, 7).name, "Old7");
    EXPECT_EQ(sym(1, 7).Picture.get(), old7);
    EXPECT_TRUE(sym(1, 7).defined);
    EXPECT_EQ(sym(1, 9).name, "Old9");
}

TEST_F(MapSymbolsTest, LoadingAnotherEpisodeReplacesEverything) {
    writeSymbols(1, {"[Plane 0]", "5=T," + std::string(49, '2') + ",Tree", "0=Z," + std::string(49, 'C') + ",Grass"});
    writeSymbols(2, {"[Plane 1]", "5=S," + std::string(49, '4') + ",Spider"});
    loadMapSymbols(1);
    EXPECT_EQ(sym(0, 5).name, "Tree");
    EXPECT_EQ(Tile(0, 0), std::vector<ColorRef>(49, ColourTable[12]));

    loadMapSymbols(2);
    EXPECT_FALSE(sym(0, 5).defined);
    EXPECT_EQ(sym(0, 5).name, "Unknown");
    EXPECT_EQ(sym(0, 5).pattern, std::string(49, 'F'));
    EXPECT_EQ(Tile(0, 5), std::vector<ColorRef>(49, kTileWhite));
    EXPECT_EQ(sym(0, 5).tag, "T") << "an undefined code keeps its tag";
    EXPECT_EQ(sym(0, 0).name, "Nothing");
    EXPECT_EQ(Tile(0, 0), std::vector<ColorRef>(49, 0));
    EXPECT_EQ(sym(1, 5).name, "Spider");
    EXPECT_EQ(sym(1, 5).tag, "S");
}

TEST_F(MapSymbolsTest, SymbolFileLiesBesideTheProgram) {
    EXPECT_EQ(symbolFilePath(3), dir_.file("Episode3.gfm"));
}

}  // namespace
}  // namespace gf
