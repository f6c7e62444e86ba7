// Tests of the map symbols: colour table, symbol files, defaults, tiles and file errors.
#include "mapview/modMapSymbols.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures/TempDir.h"
#include "gamedata/ProgramContext.h"
#include "gamedata/RuntimeError.h"

namespace gf {
namespace {

// Checks the global Symbols table that LoadMapSymbols fills from an Episode<n>.gfm in the
// program's folder. Each test usually writes a file, loads an episode, then reads entries through
// Sym and pixels through Tile. The fixture does not clear Symbols between loads, and the tests of
// failed loads and kept tags depend on what an earlier load left there. Colours are ColorRef
// values with red in the low byte, then green, then blue.
constexpr ColorRef kTileWhite = 0xFCFCFC;  // 252, 252, 252
// A 7 x 7 pattern read row by row, one hex digit a pixel: FFFFFFF, five rows of F00000F, then
// FFFFFFF, which makes 49 digits and draws a white ring around black.
const std::string kFrame = "FFFFFFFF00000FF00000FF00000FF00000FF00000FFFFFFFF";

// Points the program's folder at a temporary folder for symbol files.
class MapSymbolsTest : public ::testing::Test {
protected:
    // The old folder has to be saved before it is overwritten, or TearDown could not put it back.
    // The colour table is filled here because the tests compare pixels with its entries.
    void SetUp() override {
        savedFolder_ = Program().Folder;
        Program().Folder = dir_.Path();
        InitColourTable();
    }
    // Program() outlives the test, so a folder left pointing at dir_ would leak into later tests.
    // GoogleTest runs this after a failed assertion too.
    void TearDown() override { Program().Folder = savedFolder_; }

    // Writes Episode<n>.gfm from lines, joined with CR LF.
    void WriteSymbols(int episode, const std::vector<std::string>& lines) {
        std::string text;
        // The last line gets its CR LF as well, so the file ends with a complete line.
        for (const auto& line : lines) text += line + "\r\n";
        dir_.WriteText("Episode" + std::to_string(episode) + ".gfm", text);
    }

    // Returns the tile's pixels row by row. A function that returns a value cannot use ASSERT, so
    // a missing picture is recorded as a failure and yields an empty vector, which then also fails
    // the caller's comparison with 49 pixels instead of dereferencing null.
    static std::vector<ColorRef> Tile(int plane, int code) {
        const auto& picture = Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)].Picture;
        EXPECT_TRUE(picture && picture->GetBitmap());
        return picture && picture->GetBitmap() ? picture->GetBitmap()->Pixels() : std::vector<ColorRef>{};
    }
    static const MapSymbol& Sym(int plane, int code) {
        return Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    }

    test::TempDir dir_;

private:
    std::string savedFolder_;
};

TEST_F(MapSymbolsTest, ColourTableHoldsTheSixteenColoursOnFourLevels) {
    EXPECT_EQ(ColourTable[0], 0u);
    EXPECT_EQ(ColourTable[1], 168u << 16) << "blue";
    // Red 168 stays in the low byte and green 86 moves up by 8 bits, giving 0x0056A8.
    EXPECT_EQ(ColourTable[6], 168u | (86u << 8)) << "brown";
    EXPECT_EQ(ColourTable[9], 86u | (86u << 8) | (252u << 16)) << "light blue";
    EXPECT_EQ(ColourTable[12], 252u | (86u << 8) | (86u << 16)) << "light red";
    EXPECT_EQ(ColourTable[15], kTileWhite);
    const std::set<ColorRef> levels{0, 86, 168, 252};
    std::set<ColorRef> distinct;
    for (ColorRef c : ColourTable) {
        distinct.insert(c);
        // Takes the channels out one at a time: entry 9, 0xFC5656, gives 86, 86 and 252. The top
        // byte is checked separately and must be zero.
        for (int shift : {0, 8, 16}) EXPECT_TRUE(levels.count((c >> shift) & 0xFF)) << std::hex << c;
        EXPECT_EQ(c >> 24, 0u);
    }
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(TransparentColour, ColourTable[0]);
}

TEST_F(MapSymbolsTest, WithoutAFileEveryCodeGetsItsDefault) {
    // The temporary folder is still empty here: a missing file counts as a successful load of
    // defaults, not as an error.
    EXPECT_TRUE(LoadMapSymbols(1));
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(testing::Message() << "plane " << plane << " code " << code);
            const MapSymbol& s = Sym(plane, code);
            EXPECT_FALSE(s.Defined);
            EXPECT_EQ(s.Name, code == 0 ? "Nothing" : "Unknown");
            EXPECT_EQ(s.Pattern, std::string(49, code == 0 ? '0' : 'F'));
            // ASSERT rather than EXPECT, so the test ends here if the picture is missing and the
            // next line does not dereference a null one.
            ASSERT_EQ(Tile(plane, code), std::vector<ColorRef>(49, code == 0 ? 0 : kTileWhite));
            EXPECT_EQ(s.Picture->Width(), 7);
        }
}

TEST_F(MapSymbolsTest, DefinitionsAreSplitAtTheFirstTwoCommasOnly) {
    // Code 7 is given twice on purpose, once with an empty value and once under the key 007.
    // Neither may define it, because keys are matched as text and not as numbers.
    WriteSymbols(1, {"; symbols of episode 1", "[Plane 0]", "1=W," + kFrame + ",Stone wall", "[Plane 1]",
                     "2=D," + kFrame + ",Door, locked, west", "3=," + kFrame + ",", "7=", "007=X," + kFrame + ",Seven"});
    LoadMapSymbols(1);

    const MapSymbol& wall = Sym(0, 1);
    EXPECT_TRUE(wall.Defined);
    EXPECT_EQ(wall.Tag, "W");
    EXPECT_EQ(wall.Pattern, kFrame);
    EXPECT_EQ(wall.Name, "Stone wall");
    // Builds the picture of kFrame independently: index 7 * y + x, so the first black pixel (1, 1)
    // is index 8, where the first 0 of the pattern stands.
    std::vector<ColorRef> frame(49, kTileWhite);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x) frame[static_cast<size_t>(7 * y + x)] = 0;
    EXPECT_EQ(Tile(0, 1), frame);

    // The third field runs to the end of the value, so commas in a name survive.
    EXPECT_EQ(Sym(1, 2).Name, "Door, locked, west");
    EXPECT_EQ(Sym(1, 2).Tag, "D");
    EXPECT_TRUE(Sym(1, 3).Defined) << "empty tag and name still define";
    EXPECT_EQ(Sym(1, 3).Name, "");

    EXPECT_FALSE(Sym(1, 7).Defined) << "an empty value is no definition";
    EXPECT_EQ(Sym(1, 7).Name, "Unknown");
    EXPECT_EQ(Tile(1, 7), std::vector<ColorRef>(49, kTileWhite)) << "key 007 is not code 7";

    EXPECT_FALSE(Sym(0, 2).Defined) << "planes are separate";
    EXPECT_EQ(Sym(0, 2).Name, "Unknown");
}

TEST_F(MapSymbolsTest, TilesFromPatterns) {
    std::string rows, columns, lower, upper, longer;
    // One pattern varies only by row and the other only by column, so a tile built with x and y
    // swapped would fail both.
    for (int y = 0; y < 7; ++y) rows += std::string(7, static_cast<char>('0' + y));
    for (int y = 0; y < 7; ++y) columns += "0123456";
    lower = "abcdef0" + std::string(42, 'e');
    upper = "ABCDEF0" + std::string(42, 'E');
    longer = std::string(49, '9') + "xyz,";  // characters after the 49th are ignored

    auto rowStripes = MakeSymbolPicture(rows);
    auto columnStripes = MakeSymbolPicture(columns);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(rowStripes->GetBitmap()->Pixel(x, y), ColourTable[static_cast<size_t>(y)]) << x << "," << y;
            EXPECT_EQ(columnStripes->GetBitmap()->Pixel(x, y), ColourTable[static_cast<size_t>(x)]) << x << "," << y;
        }
    EXPECT_EQ(rowStripes->GetBitmap()->Pixel(3, 6), 168u | (86u << 8)) << "row 6 brown";
    EXPECT_EQ(MakeSymbolPicture(lower)->GetBitmap()->Pixels(), MakeSymbolPicture(upper)->GetBitmap()->Pixels());
    EXPECT_EQ(MakeSymbolPicture(upper)->GetBitmap()->Pixel(0, 0), ColourTable[10]);
    EXPECT_EQ(MakeSymbolPicture(longer)->GetBitmap()->Pixels(), std::vector<ColorRef>(49, ColourTable[9]));
}

TEST_F(MapSymbolsTest, BadPatternsAreTypeMismatches) {
    // In turn: empty, one digit short, a bad 49th character, a space, a minus sign, and an
    // overlong text whose first character is bad. Extra length is ignored only after 49 valid
    // digits.
    const std::string cases[] = {"", std::string(48, '0'), std::string(48, '0') + "G",
                                 "0 " + std::string(47, '0'), "-" + std::string(48, '1'), "x" + std::string(60, '1')};
    for (const std::string& pattern : cases) {
        SCOPED_TRACE(pattern);
        try {
            MakeSymbolPicture(pattern);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), ErrTypeMismatch);
            EXPECT_NE(e.Description().find("pattern"), std::string::npos) << e.Description();
        }
    }
}

TEST_F(MapSymbolsTest, FileErrorsNameTheFilePlaneAndCode) {
    struct Case {
        const char* name;
        std::string value;
        int number;
    };
    // Fewer than three fields is a subscript error. "D,,Door" does have three, so it gets as far
    // as the pattern check and fails there as a type mismatch.
    const Case cases[] = {
        {"no comma", "D", ErrSubscriptOutOfRange},
        {"tag and pattern only", "D," + kFrame, ErrSubscriptOutOfRange},
        {"short pattern", "D,FFFF,Door", ErrTypeMismatch},
        {"non-hex digit", "D," + std::string(20, 'F') + "Q" + std::string(28, 'F') + ",Door", ErrTypeMismatch},
        {"empty pattern", "D,,Door", ErrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSymbols(2, {"[Plane 1]", "7=" + c.value});
        try {
            LoadMapSymbols(2);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.number);
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(e.Description().rfind("Episode2.gfm, [Plane 1] code 7: ", 0), 0u) << e.Description();
        }
    }
}

TEST_F(MapSymbolsTest, AFailedLoadKeepsTheOldEntriesFromTheFailingOneOn) {
    WriteSymbols(1, {"[Plane 0]", "3=A," + kFrame + ",Old3", "[Plane 1]", "6=B," + kFrame + ",Old6",
                     "7=C," + kFrame + ",Old7", "9=E," + kFrame + ",Old9"});
    LoadMapSymbols(1);
    // Kept only to compare addresses: equality later proves that the entry still holds the same
    // picture object, not an equal one built again.
    const Picture* old7 = Sym(1, 7).Picture.get();

    // "7=broken" has no commas, so the load stops at plane 1, code 7. Entries are replaced in
    // order, plane 0 before plane 1 and codes ascending, so everything earlier is already new.
    WriteSymbols(2, {"[Plane 0]", "3=N," + std::string(49, '1') + ",New3", "[Plane 1]", "7=broken"});
    EXPECT_THROW(LoadMapSymbols(2), RuntimeError);
    EXPECT_EQ(Sym(0, 3).Name, "New3");
    EXPECT_EQ(Tile(0, 3), std::vector<ColorRef>(49, ColourTable[1]));
    EXPECT_EQ(Sym(1, 6).Name, "Unknown") << "before the failure: the new episode's default";
    EXPECT_EQ(Sym(1, 7).Name, "Old7");
    EXPECT_EQ(Sym(1, 7).Picture.get(), old7);
    EXPECT_TRUE(Sym(1, 7).Defined);
    EXPECT_EQ(Sym(1, 9).Name, "Old9");
}

TEST_F(MapSymbolsTest, LoadingAnotherEpisodeReplacesEverything) {
    // Code 0 can be defined like the others, and its line may come after that of a higher code.
    WriteSymbols(1, {"[Plane 0]", "5=T," + std::string(49, '2') + ",Tree", "0=Z," + std::string(49, 'C') + ",Grass"});
    WriteSymbols(2, {"[Plane 1]", "5=S," + std::string(49, '4') + ",Spider"});
    LoadMapSymbols(1);
    EXPECT_EQ(Sym(0, 5).Name, "Tree");
    EXPECT_EQ(Tile(0, 0), std::vector<ColorRef>(49, ColourTable[12]));

    LoadMapSymbols(2);
    EXPECT_FALSE(Sym(0, 5).Defined);
    EXPECT_EQ(Sym(0, 5).Name, "Unknown");
    EXPECT_EQ(Sym(0, 5).Pattern, std::string(49, 'F'));
    EXPECT_EQ(Tile(0, 5), std::vector<ColorRef>(49, kTileWhite));
    // Tag is the one field the defaults do not overwrite, so a tag can outlive the definition it
    // came from.
    EXPECT_EQ(Sym(0, 5).Tag, "T") << "an undefined code keeps its tag";
    EXPECT_EQ(Sym(0, 0).Name, "Nothing");
    EXPECT_EQ(Tile(0, 0), std::vector<ColorRef>(49, 0));
    EXPECT_EQ(Sym(1, 5).Name, "Spider");
    EXPECT_EQ(Sym(1, 5).Tag, "S");
}

TEST_F(MapSymbolsTest, SymbolFileLiesBesideTheProgram) {
    EXPECT_EQ(SymbolFilePath(3), dir_.File("Episode3.gfm"));
}

}  // namespace
}  // namespace gf
