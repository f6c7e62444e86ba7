// Tests of the map symbols: colour table, symbol files, defaults, tiles and file errors.
#include "mapview/SymbolSet.h"

#include <gtest/gtest.h>

#include <set>

#include "base/RuntimeError.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"

namespace gf {
namespace {

// Small symbol files are written to a temporary folder, loaded, and the resulting entries compared
// by tag, pattern, name and tile. Each test usually runs writeSymbols, then load, then looks at
// symbols_ through sym and tile. The set is new for each test but keeps state between loads within
// one, and several tests rest on that: tags outlive the definitions that gave them, and a failed
// load leaves a mixture of new and old entries. Further tests call makeSymbolTile directly or
// compare separate sets.
constexpr Colour kTileWhite = rgb(252, 252, 252);
// Forty-nine digits read row by row: a full row of F, five rows of F00000F and another full row,
// which makes a white border round a black 5 x 5 square.
const std::string kFrame = "FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF";

// Symbol files in a temporary folder, loaded into one symbol set.
class SymbolSetTest : public ::testing::Test {
protected:
    // Writes Episode<n>.gfm from lines, joined with CR LF.
    void writeSymbols(int episode, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\r\n";
        dir_.writeText("Episode" + std::to_string(episode) + ".gfm", text);
    }
    // A file that does not exist is no failure here: the load then gives every code its default.
    bool load(int episode) { return symbols_.load(dir_.file("Episode" + std::to_string(episode) + ".gfm")); }

    // The pixels of a tile, which must be 7 x 7.
    std::vector<Colour> tile(int plane, int code) const {
        // The size checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value. The pixels are returned as a copy, so a caller can hold them across a later load.
        const RgbImage& image = sym(plane, code).tile;
        EXPECT_EQ(image.width(), 7);
        EXPECT_EQ(image.height(), 7);
        return image.pixels();
    }
    const MapSymbol& sym(int plane, int code) const { return symbols_.symbol(plane, code); }

    test::TempDir dir_;
    SymbolSet symbols_;
};

TEST_F(SymbolSetTest, TileColoursAreSixteenOnFourLevels) {
    // 0xAARRGGBB, opaque
    EXPECT_EQ(kSymbolColours[0], 0xFF000000u);
    EXPECT_EQ(kSymbolColours[1], 0xFF0000A8u) << "blue";
    EXPECT_EQ(kSymbolColours[6], 0xFFA85600u) << "brown";
    EXPECT_EQ(kSymbolColours[9], 0xFF5656FCu) << "light blue";
    EXPECT_EQ(kSymbolColours[12], 0xFFFC5656u) << "light red";
    EXPECT_EQ(kSymbolColours[15], kTileWhite);
    // These are 0x00, 0x56, 0xA8 and 0xFC. Brown, 0xFFA85600, has red 168, green 86 and blue 0.
    const std::set<Colour> levels{0, 86, 168, 252};
    std::set<Colour> distinct;
    for (Colour c : kSymbolColours) {
        distinct.insert(c);
        // The shifts pick out blue, green and red in turn; the alpha byte is checked apart because
        // it must be 255.
        for (int shift : {0, 8, 16}) EXPECT_TRUE(levels.count((c >> shift) & 0xFF)) << std::hex << c;
        EXPECT_EQ(c >> 24, 0xFFu);
    }
    // The set drops repeats, so a size of 16 proves that no two digits share a colour.
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(kTransparentColour, kSymbolColours[0]);
}

TEST_F(SymbolSetTest, ANewSetHoldsNoTilesUntilItsFirstLoad) {
    for (int plane = 0; plane < 2; ++plane)
        for (int code : {0, 1, 255}) {
            // A null tile tells a set that was never loaded from one whose codes have their
            // defaults, which do have tiles.
            EXPECT_TRUE(sym(plane, code).tile.isNull()) << plane << "/" << code;
            EXPECT_FALSE(sym(plane, code).defined);
        }
}

TEST_F(SymbolSetTest, WithoutAFileEveryCodeGetsItsDefault) {
    // The return value is true even though nothing was written to the folder.
    EXPECT_TRUE(load(1));
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "plane " << plane << " code " << code);
            const MapSymbol& s = sym(plane, code);
            EXPECT_FALSE(s.defined);
            EXPECT_EQ(s.name, code == 0 ? "Nothing" : "Unknown");
            // The default patterns agree with the default tiles: digit 0 is black for code 0,
            // digit F is white for the others.
            EXPECT_EQ(s.pattern, std::string(49, code == 0 ? '0' : 'F'));
            ASSERT_EQ(tile(plane, code), std::vector<Colour>(49, code == 0 ? kBlack : kTileWhite));
        }
}

TEST_F(SymbolSetTest, DefinitionsAreSplitAtTheFirstTwoCommasOnly) {
    // For code 2 the first comma ends the tag, the second ends the pattern, and the rest, commas
    // included, is the name. Code 7 is given an empty value beside a full definition under 007, to
    // show that the second cannot stand in for the first.
    writeSymbols(1, {"; symbols of episode 1", "[Plane 0]", "1=W," + kFrame + ",Stone wall", "[Plane 1]",
                     "2=D," + kFrame + ",Door, locked, west", "3=," + kFrame + ",", "7=", "007=X," + kFrame + ",Seven"});
    load(1);

    const MapSymbol& wall = sym(0, 1);
    EXPECT_TRUE(wall.defined);
    EXPECT_EQ(wall.tag, "W");
    EXPECT_EQ(wall.pattern, kFrame);
    EXPECT_EQ(wall.name, "Stone wall");
    std::vector<Colour> frame(49, kTileWhite);
    // Rows and columns 1 to 5 are the inside of the frame. The first black pixel is 7 * 1 + 1 = 8,
    // just after the eight leading F digits of kFrame.
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) frame[static_cast<size_t>(7 * y + x)] = kBlack;
    EXPECT_EQ(tile(0, 1), frame);

    EXPECT_EQ(sym(1, 2).name, "Door, locked, west");
    EXPECT_EQ(sym(1, 2).tag, "D");
    EXPECT_TRUE(sym(1, 3).defined) << "empty tag and name still define";
    EXPECT_EQ(sym(1, 3).name, "");

    EXPECT_FALSE(sym(1, 7).defined) << "an empty value is no definition";
    EXPECT_EQ(sym(1, 7).name, "Unknown");
    EXPECT_EQ(tile(1, 7), std::vector<Colour>(49, kTileWhite)) << "key 007 is not code 7";

    EXPECT_FALSE(sym(0, 2).defined) << "planes are separate";
    EXPECT_EQ(sym(0, 2).name, "Unknown");
}

TEST_F(SymbolSetTest, OnlyTheCodesDecimalDigitsNameItAndTheFirstKeyOfTheNameCounts) {
    const std::string twos(49, '2');
    const std::string fours(49, '4');
    // Several of these keys would equal 7 or 1 if they were parsed as numbers, so a load that
    // converts keys instead of comparing their text would define those codes. The pairs for 5 and
    // 6 repeat a key, and 00 stands before 0 to tempt a numeric match.
    writeSymbols(1, {"[Plane 0]", "07=A," + twos + ",Leading zero", "+7=B," + twos + ",Sign", " 7=C," + twos + ",Blank",
                     "7.0=D," + twos + ",Point", "256=E," + twos + ",Past the codes", "1000=F," + twos + ",Far past",
                     "0x1=G," + twos + ",Hexadecimal", "5=", "5=H," + twos + ",Second five", "6=I," + fours + ",First six",
                     "6=J," + twos + ",Second six", "00=K," + twos + ",Zeros", "0=L," + fours + ",Zero", "[Plane 1]",
                     "255=M," + fours + ",Last"});
    load(1);
    for (const int code : {1, 7}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(sym(0, code).defined);
        EXPECT_EQ(sym(0, code).name, "Unknown");
        EXPECT_EQ(tile(0, code), std::vector<Colour>(49, kTileWhite));
    }
    // The first key decides even when its value is empty; the filled second one is not used as a
    // fallback.
    EXPECT_FALSE(sym(0, 5).defined) << "the first 5 is empty";
    EXPECT_EQ(sym(0, 5).name, "Unknown");
    EXPECT_EQ(sym(0, 6).name, "First six");
    EXPECT_EQ(tile(0, 6), std::vector<Colour>(49, kSymbolColours[4]));
    EXPECT_EQ(sym(0, 0).name, "Zero");
    EXPECT_EQ(sym(0, 0).tag, "L");
    // Fours give red while the rejected 00 line has twos, so the colour shows which line was
    // taken.
    EXPECT_EQ(tile(0, 0), std::vector<Colour>(49, kSymbolColours[4]));
    EXPECT_EQ(sym(1, 255).name, "Last");
    EXPECT_FALSE(sym(0, 255).defined);
    EXPECT_EQ(tile(1, 0), std::vector<Colour>(49, kBlack));
}

TEST_F(SymbolSetTest, AnEmptyValueGivesTheDefaultAndKeepsTheTag) {
    writeSymbols(1, {"[Plane 1]", "4=Q," + std::string(49, '3') + ",Quartz", "0=Z," + std::string(49, '3') + ",Zed"});
    writeSymbols(2, {"[Plane 1]", "4=", "0="});
    load(1);
    // The second load works on the entries left by the first, which is the only way tags can be
    // there for codes whose values are now empty.
    load(2);
    for (const int code : {0, 4}) {
        SCOPED_TRACE(code);
        const MapSymbol& s = sym(1, code);
        EXPECT_FALSE(s.defined);
        EXPECT_EQ(s.name, code == 0 ? "Nothing" : "Unknown");
        EXPECT_EQ(s.pattern, std::string(49, code == 0 ? '0' : 'F'));
        EXPECT_EQ(tile(1, code), std::vector<Colour>(49, code == 0 ? kBlack : kTileWhite));
    }
    EXPECT_EQ(sym(1, 4).tag, "Q");
    EXPECT_EQ(sym(1, 0).tag, "Z");
    // Code 5 never had a definition, so there is no earlier tag to keep.
    EXPECT_EQ(sym(1, 5).tag, "");

    // Defined again, then left out: the tag stays through every load.
    writeSymbols(3, {"[Plane 1]", "4=R," + std::string(49, '1') + ",Ruby"});
    load(3);
    EXPECT_EQ(sym(1, 4).tag, "R");
    EXPECT_EQ(tile(1, 4), std::vector<Colour>(49, kSymbolColours[1]));
    // Loading file 2 again clears the name and tile but leaves R, the tag of the latest
    // definition, not the older Q.
    load(2);
    EXPECT_EQ(sym(1, 4).tag, "R");
    EXPECT_EQ(sym(1, 4).name, "Unknown");
}

TEST_F(SymbolSetTest, ACopyHoldsTheSameSymbolsAndLoadsApart) {
    writeSymbols(1, {"[Plane 0]", "5=T," + std::string(49, '2') + ",Tree"});
    writeSymbols(2, {"[Plane 0]", "6=S," + std::string(49, '4') + ",Stone"});
    load(1);
    // Taken between the two loads, so any tile or text shared with symbols_ would show the second
    // file's contents in the copy.
    const SymbolSet copy = symbols_;
    load(2);
    EXPECT_EQ(copy.symbol(0, 5).name, "Tree");
    EXPECT_EQ(copy.symbol(0, 5).tile.pixels(), std::vector<Colour>(49, kSymbolColours[2]));
    EXPECT_EQ(copy.symbol(0, 6).name, "Unknown");
    EXPECT_EQ(copy.symbol(0, 6).tile.pixels(), std::vector<Colour>(49, kTileWhite));
    EXPECT_EQ(sym(0, 6).name, "Stone");
    EXPECT_EQ(sym(0, 5).name, "Unknown");
    // The tag stays in the original although code 5 is undefined after the second load.
    EXPECT_EQ(sym(0, 5).tag, "T");
}

TEST_F(SymbolSetTest, TilesFromPatterns) {
    std::string rows, columns, lower, upper, longer;
    // Row y consists of digit y alone, and the next line builds columns the same way; together
    // they tell rows from columns and fix the row-by-row order.
    for (int y = 0; y < 7; ++y) rows += std::string(7, static_cast<char>('0' + y));
    for (int y = 0; y < 7; ++y) columns += "0123456";
    lower = "abcdef0" + std::string(42, 'e');
    upper = "ABCDEF0" + std::string(42, 'E');
    // None of the four extra characters is a hexadecimal digit, so reading past the 49th would
    // raise an error.
    longer = std::string(49, '9') + "xyz,";  // characters after the 49th are ignored

    const RgbImage rowStripes = makeSymbolTile(rows);
    const RgbImage columnStripes = makeSymbolTile(columns);
    ASSERT_EQ(rowStripes.width(), 7);
    ASSERT_EQ(rowStripes.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(rowStripes.pixel(x, y), kSymbolColours[static_cast<size_t>(y)]) << x << "," << y;
            EXPECT_EQ(columnStripes.pixel(x, y), kSymbolColours[static_cast<size_t>(x)]) << x << "," << y;
        }
    EXPECT_EQ(rowStripes.pixel(3, 6), rgb(168, 86, 0)) << "row 6 brown";
    EXPECT_EQ(makeSymbolTile(lower).pixels(), makeSymbolTile(upper).pixels());
    // Letters continue after 9, so A is colour 10. Comparing lower with upper alone would not show
    // that the value is right.
    EXPECT_EQ(makeSymbolTile(upper).pixel(0, 0), kSymbolColours[10]);
    EXPECT_EQ(makeSymbolTile(longer).pixels(), std::vector<Colour>(49, kSymbolColours[9]));
}

TEST_F(SymbolSetTest, BadPatternsAreTypeMismatches) {
    // The cases are nothing at all, one digit short, a bad last digit, a blank, a sign, and a bad
    // first character in a text that is long enough.
    const std::string cases[] = {"", std::string(48, '0'), std::string(48, '0') + "G",
                                 "0 " + std::string(47, '0'), "-" + std::string(48, '1'), "x" + std::string(60, '1')};
    for (const std::string& pattern : cases) {
        SCOPED_TRACE(pattern);
        const auto error = test::raisedBy([&] { makeSymbolTile(pattern); });
        // Must be fatal, because the next line dereferences error.
        ASSERT_TRUE(error) << "no error";
        EXPECT_EQ(errorNumber(*error), 13);
        EXPECT_NE(error->description().find("pattern"), std::string::npos) << error->description();
    }
}

TEST_F(SymbolSetTest, FileErrorsNameTheFilePlaneAndCode) {
    struct Case {
        const char* name;
        std::string value;
        int number;
    };
    // Fewer than two commas is error 9, raised before the pattern is looked at. With both commas
    // present the fault lies in the pattern, even an empty one, and the number is 13.
    const Case cases[] = {
        {"no comma", "D", 9},
        {"tag and pattern only", "D," + kFrame, 9},
        {"short pattern", "D,FFFF,Door", 13},
        {"non-hex digit", "D," + std::string(20, 'F') + "Q" + std::string(28, 'F') + ",Door", 13},
        {"empty pattern", "D,,Door", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSymbols(2, {"[Plane 1]", "7=" + c.value});
        const auto error = test::raisedBy([&] { load(2); });
        ASSERT_TRUE(error) << "no error";
        EXPECT_EQ(errorNumber(*error), c.number);
        // rfind with position 0 can match only at the start, so this tests a prefix. The file is
        // named without its folder.
        EXPECT_EQ(error->description().rfind("Episode2.gfm, [Plane 1] code 7: ", 0), 0u) << error->description();
    }
}

TEST_F(SymbolSetTest, ErrorsQuoteAShortEscapedPieceOfTheBadTextAndKeepThePosition) {
    // The UTF-8 bytes of the single ellipsis character, which marks quoted text that was cut.
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string where = "error 9: Episode1.gfm, [Plane 0] code 4: ";
    const std::string whereTile = "error 13: Episode1.gfm, [Plane 0] code 4: ";
    struct Case {
        const char* what;
        std::string value;
        std::string expected;
    };
    // Quotes stop after 60 characters, as in FFFFQ and 55 more F, and positions count from 1. The
    // NUL pattern has 3 + 1 + 45 = 49 characters, so its length passes and the digit is reported.
    // The last case has both faults and reports its length, so length is checked first. Its
    // literal is split because \x01 followed directly by 2 would be read as one longer escape.
    const Case cases[] = {
        {"a megabyte without commas", std::string(1000000, 'W'),
         where + "the value \"" + std::string(60, 'W') + ellipsis +
             "\" needs three fields separated by commas: tag,pattern,name"},
        {"a megabyte of pattern, bad at character 5", "D,FFFFQ" + std::string(1000000, 'F') + ",Door",
         whereTile + "character 5 of the pattern \"FFFFQ" + std::string(55, 'F') + ellipsis +
             "\" ('Q') is not a hexadecimal digit"},
        {"a NUL byte in the pattern", "D,FFF" + std::string(1, '\0') + std::string(45, 'F') + ",Door",
         whereTile + "character 4 of the pattern \"FFF\\x00" + std::string(45, 'F') +
             "\" ('\\x00') is not a hexadecimal digit"},
        {"a short pattern with a control byte", std::string("D,1\x01") + "2,Door",
         whereTile + "the pattern \"1\\x012\" has 3 digits, not 49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSymbols(1, {"[Plane 0]", "4=" + c.value});
        EXPECT_EQ(test::errorOf([&] { load(1); }), c.expected);
    }
}

TEST_F(SymbolSetTest, AFailedLoadKeepsTheOldEntriesFromTheFailingOneOn) {
    // Entries are loaded plane 0 first and by rising code, so these lie on both sides of plane-1
    // code 7, where the second file fails.
    writeSymbols(1, {"[Plane 0]", "3=A," + kFrame + ",Old3", "[Plane 1]", "6=B," + kFrame + ",Old6",
                     "7=C," + kFrame + ",Old7", "9=E," + kFrame + ",Old9"});
    load(1);
    // Copied before the failing load, to compare the tile with afterwards.
    const std::vector<Colour> old7 = tile(1, 7);

    writeSymbols(2, {"[Plane 0]", "3=N," + std::string(49, '1') + ",New3", "[Plane 1]", "7=broken"});
    EXPECT_THROW(load(2), RuntimeError);
    EXPECT_EQ(sym(0, 3).name, "New3");
    EXPECT_EQ(tile(0, 3), std::vector<Colour>(49, kSymbolColours[1]));
    EXPECT_EQ(sym(1, 6).name, "Unknown") << "before the failure: the new episode's default";
    EXPECT_EQ(sym(1, 7).name, "Old7");
    EXPECT_EQ(tile(1, 7), old7);
    EXPECT_EQ(sym(1, 7).pattern, kFrame);
    EXPECT_TRUE(sym(1, 7).defined);
    // Code 9 comes after the failing one and was not reached, so it keeps its old definition
    // although the second file has none for it.
    EXPECT_EQ(sym(1, 9).name, "Old9");
}

TEST_F(SymbolSetTest, LoadingAnotherEpisodeReplacesEverything) {
    // Code 0 is defined here as well, so the second load has to bring back its special default,
    // Nothing in black, and not the white Unknown of the other codes.
    writeSymbols(1, {"[Plane 0]", "5=T," + std::string(49, '2') + ",Tree", "0=Z," + std::string(49, 'C') + ",Grass"});
    writeSymbols(2, {"[Plane 1]", "5=S," + std::string(49, '4') + ",Spider"});
    load(1);
    EXPECT_EQ(sym(0, 5).name, "Tree");
    EXPECT_EQ(tile(0, 0), std::vector<Colour>(49, kSymbolColours[12]));

    load(2);
    EXPECT_FALSE(sym(0, 5).defined);
    EXPECT_EQ(sym(0, 5).name, "Unknown");
    EXPECT_EQ(sym(0, 5).pattern, std::string(49, 'F'));
    EXPECT_EQ(tile(0, 5), std::vector<Colour>(49, kTileWhite));
    EXPECT_EQ(sym(0, 5).tag, "T") << "an undefined code keeps its tag";
    EXPECT_EQ(sym(0, 0).name, "Nothing");
    EXPECT_EQ(tile(0, 0), std::vector<Colour>(49, kBlack));
    EXPECT_EQ(sym(1, 5).name, "Spider");
    EXPECT_EQ(sym(1, 5).tag, "S");
}

TEST_F(SymbolSetTest, EachSetHoldsItsOwnSymbols) {
    writeSymbols(1, {"[Plane 0]", "5=T," + std::string(49, '2') + ",Tree"});
    writeSymbols(2, {"[Plane 0]", "5=S," + std::string(49, '4') + ",Stone"});
    SymbolSet other;
    load(1);
    // Loaded after symbols_ and for the same code, so storage shared between sets would replace
    // Tree with Stone.
    other.load(dir_.file("Episode2.gfm"));
    EXPECT_EQ(sym(0, 5).name, "Tree");
    EXPECT_EQ(tile(0, 5), std::vector<Colour>(49, kSymbolColours[2]));
    EXPECT_EQ(other.symbol(0, 5).name, "Stone");
    EXPECT_EQ(other.symbol(0, 5).tile.pixels(), std::vector<Colour>(49, kSymbolColours[4]));
}

TEST_F(SymbolSetTest, SymbolFileIsNamedForItsEpisodeInTheGivenFolder) {
    // No file is written first: the path follows from the folder and the number alone.
    EXPECT_EQ(symbolFilePath(dir_.path(), 3), dir_.file("Episode3.gfm"));
}

}  // namespace
}  // namespace gf
