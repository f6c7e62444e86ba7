// Tests of setting and clearing a code's image in a symbol file: the text the document writes
// back, the value before, and undo and redo putting each side back.
#include "mapview/CodeImageEdit.h"

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"

namespace gf::test {
namespace {

// Comments and blank lines are not kept when the document writes a file back; the sections are
// written in order, their keys one a line, an empty line between two sections.
const std::string kFile =
    "; symbols\r\n"
    "[Plane 0]\r\n1=W," + std::string(49, 'C') + ",Brick\r\n"
    "\r\n"
    "[Plane 0 Images]\r\n3=1,0\r\n7=2,1\r\n";
const std::string kWritten =
    "[Plane 0]\r\n1=W," + std::string(49, 'C') + ",Brick\r\n"
    "\r\n"
    "[Plane 0 Images]\r\n";

TEST(CodeImageEditTest, SettingWritesTheKeyByTheDocumentsRules) {
    struct Case {
        const char* what;
        int plane, code;
        std::optional<CodeImage> image;
        std::string text;                   // the file after
        std::optional<std::string> before;  // the key before
    };
    const Case cases[] = {
        {"a new key among the numbers", 0, 5, CodeImage{4, 2, std::nullopt},
         kWritten + "3=1,0\r\n5=4,2\r\n7=2,1\r\n", std::nullopt},
        {"a key that exists keeps its place", 0, 7, CodeImage{9, 0, std::nullopt}, kWritten + "3=1,0\r\n7=9,0\r\n",
         "2,1"},
        {"cleared: the key goes", 0, 3, std::nullopt, kWritten + "7=2,1\r\n", "1,0"},
        {"a section of its own for plane 1", 1, 12, CodeImage{8, 0, uint8_t{0}},
         kWritten + "3=1,0\r\n7=2,1\r\n\r\n[Plane 1 Images]\r\n12=8,0,0\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.writeText("Episode1.gfm", kFile);
        const CodeImageKeyEdit edit = setCodeImage(dir.file("Episode1.gfm"), c.plane, c.code, c.image);
        EXPECT_EQ(dir.readText("Episode1.gfm"), c.text);
        EXPECT_EQ(edit.before, c.before);
        EXPECT_EQ(edit.after.has_value(), c.image.has_value());
        // Undone, the key is as it was (the comment aside, which no write keeps); redone, as set.
        applyCodeImageKeyEdit(edit, false);
        IniDocument back;
        back.load(dir.file("Episode1.gfm"));
        EXPECT_EQ(codeImageKey(back, c.plane, c.code), c.before);
        applyCodeImageKeyEdit(edit, true);
        EXPECT_EQ(dir.readText("Episode1.gfm"), c.text);
    }
}

TEST(CodeImageEditTest, AMissingFileIsMadeWithTheKeyAlone) {
    TempDir dir;
    const CodeImageKeyEdit edit = setCodeImage(dir.file("Episode2.gfm"), 1, 4, CodeImage{12, 0, uint8_t{0}});
    EXPECT_EQ(dir.readText("Episode2.gfm"), "[Plane 1 Images]\r\n4=12,0,0\r\n");
    EXPECT_EQ(edit.before, std::nullopt);
    EXPECT_EQ(codeImageEditText(edit), "Set Image of plane 1 code 4");
    applyCodeImageKeyEdit(edit, false);
    EXPECT_EQ(dir.readText("Episode2.gfm"), "[Plane 1 Images]\r\n");
}

TEST(CodeImageEditTest, AFailedSaveIsReportedAndTheFileStays) {
    TempDir dir;
    dir.writeText("Episode1.gfm", kFile);
    // A folder where the temporary file would go cannot be written: a path under a file.
    std::vector<std::string> reported;
    const IniSaveErrorReporter reporter = [&](const std::string& title, const std::string&) { reported.push_back(title); };
    const std::string blocked = dir.file("Episode1.gfm") + "/Episode1.gfm";
    (void)setCodeImage(blocked, 0, 2, CodeImage{1, 0, std::nullopt}, reporter);
    EXPECT_EQ(reported, (std::vector<std::string>{"Could not save INI file."}));
    EXPECT_EQ(dir.readText("Episode1.gfm"), kFile);
}

}  // namespace
}  // namespace gf::test
