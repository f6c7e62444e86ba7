// The manifest's text: written and read back, and every damage refused with its line.
#include <gtest/gtest.h>

#include "fixtures/RaisedError.h"
#include "modding/ModManifest.h"

namespace gf {
namespace {

// Checks the manifest's text form in both directions: a manifest built in memory is written, read
// back and compared, and hand-written texts are read for their values or for the exact error they
// raise. Fields are separated by tabs, with one record to a line. An image, map or sound is
// accepted only when the archive it belongs to is among the originals, so this sample lists IMG.1,
// MAP.1 and SND.DAT beside its items. The line numbers are left 0 here because the reader fills
// them in from the text.
ModManifest sample() {
    ModManifest m;
    // Each original is a name, then its size and hash, then its line. The last name holds a real
    // tab and a backslash, the two characters that must be escaped in a tab-separated line.
    m.originals = {{"GAME.PAL", {1924, 0x0123456789abcdefull}, 0}, {"IMG.1", {5, 1}, 0}, {"MAP.1", {8706, 2}, 0},
                   {"SND.DAT", {960, 3}, 0}, {"read\tme\\now.txt", {7, 6}, 0}};
    // The hashes are the two extremes: all bits set, and 0. Group 511 is the highest the reader
    // accepts.
    m.images = {{1, 7, 0, {100, 0xffffffffffffffffull}, 0}, {1, 511, 254, {1, 0}, 0}};
    m.maps = {{1, 0, {30000, 4}, 0}};
    m.sounds = {{159, {12, 5}, 0}};
    return m;
}

TEST(ModManifest, ReadsBackWhatItWrites) {
    const ModManifest m = sample();
    const std::string text = writeManifest(m);
    // No line says where the game lies: the header, then the originals.
    EXPECT_EQ(text.substr(0, text.find('\t') + 1), "gloamfell-mod 1\noriginal\t");
    EXPECT_NE(text.find("\nimage\t1\t7\t0\t100\tffffffffffffffff\n"), std::string::npos);
    const ModManifest back = readManifest(text, "m.txt");
    EXPECT_EQ(back.gameFolder, "");
    ASSERT_EQ(back.originals.size(), 5u);
    EXPECT_EQ(back.originals[0].name, "GAME.PAL");
    EXPECT_EQ(back.originals[0].content, m.originals[0].content);
    EXPECT_EQ(back.originals[4].name, "read\tme\\now.txt");
    // In the text the tab is written as a backslash and t, and the backslash is doubled, so the
    // name stays one field.
    EXPECT_NE(text.find("\noriginal\tread\\tme\\\\now.txt\t7\t"), std::string::npos);
    // Each item keeps its line: the header, 5 originals, then the images.
    EXPECT_EQ(back.originals[0].line, 2u);
    // Lines count from 1: originals take 2 to 6, images 7 and 8, the map 9 and the sound 10. These
    // numbers also fix the order in which the writer puts the kinds.
    EXPECT_EQ(back.images[1].line, 8u);
    EXPECT_EQ(back.maps[0].line, 9u);
    EXPECT_EQ(back.sounds[0].line, 10u);
    ASSERT_EQ(back.images.size(), 2u);
    EXPECT_EQ(back.images[1].group, 511);
    EXPECT_EQ(back.images[1].image, 254);
    EXPECT_EQ(back.images[0].content, m.images[0].content);
    ASSERT_EQ(back.maps.size(), 1u);
    EXPECT_EQ(back.maps[0].content.size, 30000u);
    ASSERT_EQ(back.sounds.size(), 1u);
    EXPECT_EQ(back.sounds[0].entry, 159);
}

// A manifest of an older unpack names the game folder, escaped: it is read, and written no more.
TEST(ModManifest, AnOlderManifestsGameFolderIsReadAndNotWrittenAgain) {
    // The doubled backslashes are C++ quoting; the text itself holds the escapes for a tab, a
    // backslash and a line break. Without the last, such a folder name would split its line in
    // two.
    const ModManifest m = readManifest("gloamfell-mod 1\ngame\t/games/odd\\tname\\\\with\\nbreaks\n"
                                       "original\tIMG.1\t5\t0000000000000001\n",
                                       "m.txt");
    EXPECT_EQ(m.gameFolder, "/games/odd\tname\\with\nbreaks");
    ASSERT_EQ(m.originals.size(), 1u);
    // A header alone is a complete manifest, and it is written back unchanged.
    EXPECT_EQ(writeManifest(readManifest("gloamfell-mod 1\n", "m.txt")), "gloamfell-mod 1\n");
}

// What an editor adds when the manifest is saved again: a byte-order mark, CRLF line ends, blank
// lines (also at the end). Lines keep their numbers in the file.
TEST(ModManifest, ReadsWhatEditorsAdd) {
    const std::string body = "gloamfell-mod 1\r\ngame\t/g\r\n\r\noriginal\tIMG.1\t5\t0000000000000001\r\n"
                             "  \t \nimage\t1\t7\t0\t1\t0000000000000001\n";
    for (const std::string& text : {"\xEF\xBB\xBF" + body, body + "\n", "\xEF\xBB\xBF" + body + "\r\n\n"}) {
        const ModManifest m = readManifest(text, "m.txt");
        EXPECT_EQ(m.gameFolder, "/g");
        ASSERT_EQ(m.originals.size(), 1u);
        EXPECT_EQ(m.originals[0].line, 4u);
        ASSERT_EQ(m.images.size(), 1u);
        EXPECT_EQ(m.images[0].line, 6u);
    }
    // A mark in the middle of the text is no mark.
    EXPECT_EQ(test::errorOf([&] { readManifest(body + "\xEF\xBB\xBF\n", "m.txt"); }),
              "error 13: m.txt, line 7: \"\xEF\xBB\xBF\" is no line of a manifest.");
}

TEST(ModManifest, RefusesDamageNamingTheLine) {
    const std::string head = "gloamfell-mod 1\ngame\t/g\noriginal\tIMG.1\t5\t0000000000000001\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // Error 62 is for text that ends too soon, 13 for text that cannot be parsed, and 9 for a
    // readable value that is not allowed. The field count leaves out the keyword, and a leading
    // zero as in 07 is refused. Group 512 fails the upper bound and group 0 the lower one, each
    // with its own message. The repeated image differs in size, 1 and then 2, yet is a duplicate
    // because episode, group and image agree.
    const std::vector<Case> cases = {
        {"", "error 62: m.txt: the manifest is empty."},
        {"gloamfell-mod 2\n", "error 13: m.txt, line 1: not a manifest of an unpacked game (the first line must be \"gloamfell-mod 1\")."},
        {head + "image\t1\t7\t0\t1\t0000000000000001", "error 62: m.txt: the last line has no end; the manifest is cut short."},
        {head + "picture\t1\n", "error 13: m.txt, line 4: \"picture\" is no line of a manifest."},
        {head + "image\t1\t7\t0\t1\n", "error 13: m.txt, line 4: \"image\" takes 5 fields, not 4."},
        {head + "image\t1\t7\tx\t1\t0000000000000001\n", "error 13: m.txt, line 4: \"x\" is not a number."},
        {head + "image\t1\t07\t0\t1\t0000000000000001\n", "error 13: m.txt, line 4: \"07\" is not a number."},
        {head + "image\t1\t512\t0\t1\t0000000000000001\n", "error 9: m.txt, line 4: 512 is out of range (at most 511)."},
        {head + "image\t1\t0\t0\t1\t0000000000000001\n", "error 9: m.txt, line 4: 0 is out of range (1 to 511)."},
        {head + "image\t1\t7\t0\t1\t000000000000000G\n",
         "error 13: m.txt, line 4: \"000000000000000G\" is not a hash of 16 hexadecimal digits."},
        {head + "image\t2\t7\t0\t1\t0000000000000001\n",
         "error 9: m.txt, line 4: an image of episode 2, whose IMG.2 is not kept."},
        {head + "image\t1\t7\t0\t1\t0000000000000001\nimage\t1\t7\t0\t2\t0000000000000001\n",
         "error 9: m.txt, line 5: the image is given twice."},
        {head + "original\tIMG.1\t5\t0000000000000001\n", "error 9: m.txt, line 4: IMG.1 is given twice."},
        {head + "original\t../etc/passwd\t5\t0000000000000001\n", "error 9: m.txt, line 4: \"../etc/passwd\" is not a game file."},
        {head + "original\t..\t5\t0000000000000001\n", "error 9: m.txt, line 4: \"..\" is not a game file."},
        {head + "original\t\t5\t0000000000000001\n", "error 9: m.txt, line 4: \"\" is not a game file."},
        {head + "original\tREAD\\qME\t5\t0000000000000001\n", "error 13: m.txt, line 4: the name holds the unknown escape \\q."},
        {head + "sound\t3\t5\t0000000000000001\n", "error 9: m.txt, line 4: a sound entry, but SND.DAT is not kept."},
        {head + "map\t1\t0\t5\t0000000000000001\n", "error 9: m.txt, line 4: a map of episode 1, whose MAP.1 is not kept."},
        {head + "game\t/h\n", "error 9: m.txt, line 4: the game folder is given twice."},
        {"gloamfell-mod 1\ngame\t/g\\x\n", "error 13: m.txt, line 2: the folder holds the unknown escape \\x."},
    };
    // The whole message is compared, so any change to the reader's wording must be made in the
    // table too.
    for (const Case& c : cases) EXPECT_EQ(test::errorOf([&] { readManifest(c.text, "m.txt"); }), c.error) << c.text;
}

}  // namespace
}  // namespace gf
