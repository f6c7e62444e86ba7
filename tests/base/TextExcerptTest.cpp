// Tests of the excerpts in which messages quote outside text, and of the messages that use them.
#include "base/TextExcerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "base/FileSystem.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

std::string times(int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(ExcerptTest, ShortensToSixtyCharactersAndEscapesControlBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"short text as it is", "Door, locked", "Door, locked"},
        {"empty", "", ""},
        {"sixty characters whole", std::string(60, 'F'), std::string(60, 'F')},
        {"sixty-one cut", std::string(61, 'F'), std::string(60, 'F') + kEllipsis},
        {"a megabyte cut", std::string(1000000, '7'), std::string(60, '7') + kEllipsis},
        {"control bytes escaped", std::string("a\0b\tc\r\nd\x1F\x7F", 10), "a\\x00b\\x09c\\x0D\\x0Ad\\x1F\\x7F"},
        {"a UTF-8 letter is one character", times(61, "\xC3\xA9"), times(60, "\xC3\xA9") + kEllipsis},
        {"stray continuation bytes count one each", std::string(61, '\x80'), std::string(60, '\x80') + kEllipsis},
        {"8-bit letters count one each", std::string(70, '\xE9'), std::string(60, '\xE9') + kEllipsis},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.text), c.expected) << c.what;
    EXPECT_EQ(excerpt("abcdef", 3), "abc" + kEllipsis);
}

TEST(PathExcerptTest, KeepsRealPathsWholeAndTheStartAndEndOfHugeOnes) {
    const std::string real = "/home/someone/games/Gloamfell (copied from the discs)/GAME.PAL";
    EXPECT_EQ(pathExcerpt(real), real);
    EXPECT_EQ(pathExcerpt(std::string(240, 'a')), std::string(240, 'a'));
    // 240 characters in all: 119 of the start, the ellipsis, 120 of the end.
    const std::string huge = "/games/" + std::string(1000000, 'x') + "/GAME.PAL";
    EXPECT_EQ(pathExcerpt(huge), "/games/" + std::string(112, 'x') + kEllipsis + std::string(111, 'x') + "/GAME.PAL");
    EXPECT_EQ(pathExcerpt(std::string("/tmp/a\nb"), 240), "/tmp/a\\x0Ab");
}

TEST(PathExcerptTest, AMissingFileUnderAHugeFolderIsReportedInAFewHundredBytes) {
    // Too long for any folder: the system does not look (error 75) or finds nothing (53).
    const std::string folder = "/nonexistent/" + std::string(1000000, 'f');
    const auto error = test::raisedBy([&] { readWholeFile(joinPath(folder, "GAME.PAL")); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(errorNumber(*error) == 75 || errorNumber(*error) == 53) << errorNumber(*error);
    EXPECT_LT(error->description().size(), 400u);
    EXPECT_EQ(error->description().rfind("/nonexistent/fff", 0), 0u) << error->description();
    EXPECT_NE(error->description().find("f/GAME.PAL: "), std::string::npos) << error->description();

    // A path the system can look up: error 53 and the end of the path where the name stands.
    const std::string longName = "/nonexistent/" + std::string(250, 'g') + "/GAME.PAL";
    EXPECT_EQ(test::errorOf([&] { raiseFileNotFound(longName); }),
              "error 53: /nonexistent/" + std::string(106, 'g') + kEllipsis + std::string(111, 'g') +
                  "/GAME.PAL not found.");
    EXPECT_EQ(test::errorOf([] { raiseFileNotFound("/games/gf/GAME.PAL"); }), "error 53: /games/gf/GAME.PAL not found.");
}

}  // namespace
}  // namespace gf
