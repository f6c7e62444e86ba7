// Tests of the symbol file's image sections: the values taken, those refused and why, and the
// check against an episode's image directory.
#include "mapview/CodeImages.h"

#include <gtest/gtest.h>

#include "mapview/SymbolSet.h"
#include "settings/IniDocument.h"

namespace gf::test {
namespace {

// Symbol file text goes through an in-memory document into readCodeImages, which returns the
// images it accepted together with a list of problems for the rest. The tests compare both halves,
// so a bad value must be left out and also reported. A second stage, keepImagesOfEpisode, drops
// images that the episode's directory lacks and reports them in the same problem type. The last
// tests reach the same reading through SymbolSet and feed codeImageValue's output back in.
CodeImageSections readText(const std::string& text) {
    IniDocument ini;
    ini.setAllowSave(false);
    ini.loadText(text);
    return readCodeImages(ini);
}

// Joins the problems one a line, so a single comparison covers their number, order and wording.
// "E.gfm" is only the label put in front; no such file is opened.
std::string problemsText(const std::vector<CodeImageProblem>& problems) {
    std::string text;
    for (const CodeImageProblem& p : problems) text += codeImageProblemText("E.gfm", p) + "\n";
    return text;
}

TEST(CodeImagesTest, ValuesOfBothSections) {
    struct Case {
        int plane;
        std::string value;
        std::optional<CodeImage> image;  // none: a problem
    };
    // Blanks around a number are accepted, but not inside one, as in "8 0,1". On plane 1 the third
    // number may be missing, which is not the same as a transparent index of 0. The 20-digit group
    // does not fit in 64 bits and must be refused, not wrapped into range.
    const Case cases[] = {
        {0, "8,0", CodeImage{8, 0, std::nullopt}},
        {0, " 12 , 3 ", CodeImage{12, 3, std::nullopt}},
        {0, "511,254", CodeImage{511, 254, std::nullopt}},
        {1, "8,2", CodeImage{8, 2, std::nullopt}},
        {1, "8,2,0", CodeImage{8, 2, uint8_t{0}}},
        {1, "40,1,255", CodeImage{40, 1, uint8_t{255}}},
        {0, "8,0,0", std::nullopt},     // a wall has no transparent index
        {1, "8,0,0,0", std::nullopt},   // four numbers
        {0, "8", std::nullopt},         // one number
        {0, "0,0", std::nullopt},       // group 0 is never read
        {0, "512,0", std::nullopt},     // past the last group
        {0, "8,255", std::nullopt},     // a group holds 255 images, 0 to 254
        {1, "8,0,256", std::nullopt},   // not a palette index
        {0, "8,x", std::nullopt},
        {0, "-1,0", std::nullopt},
        {0, "8,", std::nullopt},
        {1, "8,0,", std::nullopt},
        {0, "8 0,1", std::nullopt},
        {0, "99999999999999999999,0", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string section = c.plane == 0 ? "[Plane 0 Images]" : "[Plane 1 Images]";
        const CodeImageSections read = readText(section + "\r\n7=" + c.value + "\r\n");
        SCOPED_TRACE(section + " 7=" + c.value);
        EXPECT_EQ(read.images.of(c.plane, 7), c.image);
        // 1 - plane is the other plane, which must stay empty: a section fills its own plane only.
        EXPECT_FALSE(read.images.of(1 - c.plane, 7).has_value());
        EXPECT_EQ(read.problems.size(), c.image ? 0u : 1u);
    }
}

TEST(CodeImagesTest, ProblemsNameTheSectionAndKeyAndTheOtherKeysStillCount) {
    // Problems come in the order the document keeps a section's keys: numbers by their value.
    const CodeImageSections read = readText(
        "[Plane 0 Images]\r\n"
        "1=8\r\n"
        "2=3,1\r\n"
        "007=3,1\r\n"
        "2=4,4\r\n"   // a second key of a name: the first counts
        "3=\r\n"      // no image, and no problem
        "[Plane 1 Images]\r\n"
        "256=1,0\r\n"
        "5=9,0,x\r\n"
        "6=9,1,0\r\n");
    // The first 2= line wins, giving 3,1 and not 4,4.
    EXPECT_EQ(read.images.of(0, 2), (CodeImage{3, 1, std::nullopt}));
    EXPECT_EQ(read.images.of(1, 6), (CodeImage{9, 1, uint8_t{0}}));
    EXPECT_FALSE(read.images.of(0, 1));
    EXPECT_FALSE(read.images.of(0, 3));
    // "007" is refused as a key and not read as code 7, although its value places it after key 1
    // in the list.
    EXPECT_FALSE(read.images.of(0, 7));
    EXPECT_FALSE(read.images.of(1, 5));
    // Key 5 is reported before key 256 although the text has them the other way round. Key 3 with
    // its empty value does not appear.
    EXPECT_EQ(problemsText(read.problems),
              "E.gfm, [Plane 0 Images] key 1: the value \"8\" needs two numbers: GROUP,IMAGE\n"
              "E.gfm, [Plane 0 Images] key 007: the key is not a code from 0 to 255\n"
              "E.gfm, [Plane 1 Images] key 5: the transparent index \"x\" is not a number from 0 to 255\n"
              "E.gfm, [Plane 1 Images] key 256: the key is not a code from 0 to 255\n");
}

TEST(CodeImagesTest, TheEpisodeKeepsOnlyTheImagesItHas) {
    ImageDirectory groups{};
    // Only the number of images matters to the check, so the entries themselves stay default.
    groups[3].images.resize(2);  // images 0 and 1
    groups[4].images.resize(1);
    CodeImages images;
    images.of(0, 1) = CodeImage{3, 1, std::nullopt};
    // One past the end: group 3 holds images 0 and 1.
    images.of(0, 2) = CodeImage{3, 2, std::nullopt};
    // Group 5 was given no images, and a group without images counts as one the episode does not
    // have.
    images.of(1, 9) = CodeImage{5, 0, uint8_t{0}};
    images.of(1, 10) = CodeImage{4, 0, uint8_t{7}};
    std::vector<CodeImageProblem> problems;
    // The kept images come back as a separate object, so the input can still be compared with it
    // below.
    const CodeImages kept = keepImagesOfEpisode(images, groups, problems);
    EXPECT_EQ(kept.of(0, 1), images.of(0, 1));
    EXPECT_FALSE(kept.of(0, 2));
    EXPECT_FALSE(kept.of(1, 9));
    // The whole value survives, its transparent index 7 included.
    EXPECT_EQ(kept.of(1, 10), images.of(1, 10));
    EXPECT_EQ(problemsText(problems),
              "E.gfm, [Plane 0 Images] key 2: group 3 has no image 2 (it holds 2, from 0)\n"
              "E.gfm, [Plane 1 Images] key 9: the episode has no group 5\n");
}

TEST(CodeImagesTest, TheSymbolSetReadsThemBesideItsSymbolsWhichStayAsTheyWere) {
    IniDocument ini;
    ini.setAllowSave(false);
    // Code 1 has both a symbol and an image, and key x is bad on purpose.
    ini.loadText("[Plane 0]\r\n1=W," + std::string(49, 'C') + ",Brick\r\n[Plane 0 Images]\r\n1=2,0\r\nx=1,1\r\n");
    SymbolSet symbols;
    // A bad image key does not make the load fail; it only shows up in codeImageProblems.
    ASSERT_TRUE(symbols.load(ini, "E.gfm"));
    EXPECT_EQ(symbols.symbol(0, 1).name, "Brick");
    EXPECT_EQ(symbols.codeImages().of(0, 1), (CodeImage{2, 0, std::nullopt}));
    EXPECT_EQ(problemsText(symbols.codeImageProblems()),
              "E.gfm, [Plane 0 Images] key x: the key is not a code from 0 to 255\n");
    // The image sections are no symbol sections: their codes keep the default symbols.
    EXPECT_FALSE(symbols.symbol(0, 2).defined);
}

TEST(CodeImagesTest, ValuesWrittenReadBack) {
    for (const CodeImage& image : {CodeImage{8, 0, std::nullopt}, CodeImage{40, 2, uint8_t{0}}}) {
        // This tests whether an index is present, not its value, so an index of 0 still selects
        // plane 1. Plane 0 would refuse the third number.
        const int plane = image.transparent ? 1 : 0;
        const std::string value = codeImageValue(image);
        const CodeImageSections read = readText("[" + codeImageSection(plane) + "]\r\n3=" + value + "\r\n");
        EXPECT_EQ(read.images.of(plane, 3), image) << value;
    }
    // The round trip would also accept other spellings, such as one with blanks, so the exact text
    // is checked once.
    EXPECT_EQ(codeImageValue(CodeImage{40, 2, uint8_t{0}}), "40,2,0");
}

}  // namespace
}  // namespace gf::test
