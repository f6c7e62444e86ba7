// Tests of IniDocument: the text format, the key order, lookups, edits, number reading and saving.
#include "settings/IniDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/FolderListing.h"
#include "fixtures/TempDir.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

using namespace std::string_literals;
using test::TempDir;
namespace fs = std::filesystem;

// Loads text as the file "doc.ini" of dir.
IniDocument loadText(const TempDir& dir, const std::string& text) {
    // The text reaches the document through a real file, and load keeps that path as fileName, so
    // a later save or edit on the returned document writes back to doc.ini in dir.
    dir.writeText("doc.ini", text);
    IniDocument ini;
    ini.load(dir.file("doc.ini"));
    return ini;
}

// Reads the names by index, which shows the order held and the duplicates that a lookup by name
// would hide. An absent section has a key count of 0 and so gives an empty list.
std::vector<std::string> keyNames(const IniDocument& ini, const std::string& section) {
    std::vector<std::string> names;
    for (int32_t k = 0; k < ini.keyCount(section); ++k) names.push_back(ini.keyName(section, k));
    return names;
}

// Records what a document's save error reporter is asked to show.
struct RecordingReporter {
    // Title first, then text, one entry for each call and in the order of the calls.
    std::vector<std::pair<std::string, std::string>> reports;

    // The callback holds this object's address, so the recorder must stay alive and in place for
    // as long as the document may still report a save error.
    void attach(IniDocument& ini) {
        ini.setSaveErrorReporter(
            [this](const std::string& title, const std::string& text) { reports.emplace_back(title, text); });
    }
};

// The description writeFileAtomic gives for path, as SaveFile must pass it on.
std::string writeFailureDescription(const std::string& path) {
    // This is a real write of zero bytes, so call it just for paths that cannot be written, under
    // the same conditions as the save it is compared with. If the write succeeds, the placeholder
    // text makes the caller's comparison fail.
    const auto error = test::raisedBy([&] { writeFileAtomic(path, Bytes{}); });
    return error ? error->description() : "(no failure)";
}

// ---- The text format: what a file loads as, seen through the bytes it saves back as ----

struct RoundTripCase {
    // A label for the reader of the table; the generated test names use the index instead.
    const char* what;
    std::string input;
    std::string saved;
};

class LoadAndSave : public ::testing::TestWithParam<RoundTripCase> {};

// Nothing is edited between load and save, so a difference between input and saved comes from how
// lines are read or how the document is written out.
TEST_P(LoadAndSave, SavesTheDocumentItLoaded) {
    const TempDir dir;
    IniDocument ini = loadText(dir, GetParam().input);
    ini.save();
    EXPECT_EQ(dir.readText("doc.ini"), GetParam().saved);
}

// A head's name is what lies between its first and its last character, whatever the last one is:
// "[S] " gives "S]" and is saved as "[S]]", while "[Plane" gives "Plan". Just the first equals
// sign parts name and value, so "k=a=b" holds "a=b". Output uses CR LF throughout, with an empty
// line between sections and none after the last. The last row needs the s suffix, because a string
// built from a plain char pointer would end at the NUL byte.
INSTANTIATE_TEST_SUITE_P(
    TextFormat, LoadAndSave,
    ::testing::Values(
        RoundTripCase{"comments and empty lines dropped, sections parted by one empty line",
                      "[A]\r\nx=1\r\n\r\n;note\r\n[B]\r\ny=2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        RoundTripCase{"numeric keys sorted by value", "[S]\r\n10=a\r\n2=b\r\n1=c\r\n", "[S]\r\n1=c\r\n2=b\r\n10=a\r\n"},
        RoundTripCase{"duplicate keys kept in file order", "[S]\r\nk=1\r\nk=2\r\n", "[S]\r\nk=1\r\nk=2\r\n"},
        RoundTripCase{"duplicate sections kept, keys go to the latest head", "[S]\r\na=1\r\n[S]\r\nb=2\r\n",
                      "[S]\r\na=1\r\n\r\n[S]\r\nb=2\r\n"},
        RoundTripCase{"trailing blank after a head keeps the bracket", "[S] \r\nk=v\r\n", "[S]]\r\nk=v\r\n"},
        RoundTripCase{"head without closing bracket loses its last letter", "[Plane\r\n", "[Plan]\r\n"},
        RoundTripCase{"[] names a section with an empty name", "[]\r\nk=v\r\n", "[]\r\nk=v\r\n"},
        RoundTripCase{"[ alone starts a section with an empty name", "[A]\r\na=1\r\n[\r\nb=2\r\n",
                      "[A]\r\na=1\r\n\r\n[]\r\nb=2\r\n"},
        RoundTripCase{"=v gives a key with an empty name", "[S]\r\n=v\r\n", "[S]\r\n=v\r\n"},
        RoundTripCase{"the value runs past further equals signs and may be empty", "[S]\r\nk=a=b\r\ne=\r\n",
                      "[S]\r\ne=\r\nk=a=b\r\n"},
        RoundTripCase{"blanks belong to names and values", "[ S ]\r\n key = value \r\n", "[ S ]\r\n key = value \r\n"},
        RoundTripCase{"a leading blank makes no head and no comment", "[S]\r\n [X]\r\n ;c=1\r\n", "[S]\r\n ;c=1\r\n"},
        RoundTripCase{"lines without equals sign and lines of blanks skipped", "[S]\r\nplain\r\n   \r\n\t\r\nk=v\r\n",
                      "[S]\r\nk=v\r\n"},
        RoundTripCase{"a comment holding an equals sign is skipped", "[S]\r\n;k=v\r\n", "[S]\r\n"},
        RoundTripCase{"key lines before the first head skipped", "a=1\r\n;c\r\n[S]\r\nb=2\r\n", "[S]\r\nb=2\r\n"},
        RoundTripCase{"a section without keys is its head alone", "[A]\r\n[B]\r\nx=1\r\n", "[A]\r\n\r\n[B]\r\nx=1\r\n"},
        RoundTripCase{"LF line ends", "[A]\nx=1\n\ny=2\n", "[A]\r\nx=1\r\ny=2\r\n"},
        RoundTripCase{"lone CR line ends", "[A]\rx=1\ry=2", "[A]\r\nx=1\r\ny=2\r\n"},
        RoundTripCase{"CR CR LF is a line end and an empty line", "[A]\r\r\nx=1\r\r\n", "[A]\r\nx=1\r\n"},
        RoundTripCase{"an empty file", "", ""},
        RoundTripCase{"8-bit bytes and NUL kept as they are", "[\xC4\xD6]\r\n\xFF\x80=\xE9\0z\r\n"s,
                      "[\xC4\xD6]\r\n\xFF\x80=\xE9\0z\r\n"s}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return "Case" + std::to_string(info.index); });

TEST(IniDocumentLoad, AnswersLookupsOnTheLoadedSections) {
    const TempDir dir;
    const IniDocument ini = loadText(dir, "[A]\r\nx=1\r\n\r\n;note\r\n[B]\r\ny=2");
    EXPECT_EQ(ini.sectionCount(), 2);
    EXPECT_EQ(ini.sectionName(0), "A");
    EXPECT_EQ(ini.sectionName(1), "B");
    EXPECT_EQ(ini.keyCount("A"), 1);
    EXPECT_EQ(ini.keyCount("B"), 1);
    // A section that does not exist counts as one without keys. Asking it for a key name gives an
    // empty string, whereas a bad index in an existing section raises error 9.
    EXPECT_EQ(ini.keyCount("C"), 0);
    EXPECT_EQ(ini.keyName("A", 0), "x");
    EXPECT_EQ(ini.keyName("C", 0), "");
    EXPECT_EQ(ini.readString("A", "x"), "1");
    EXPECT_EQ(ini.readString("B", "y"), "2");
    // Key y exists in section B alone; a lookup does not go on to other sections.
    EXPECT_EQ(ini.readString("A", "y"), "");
    EXPECT_EQ(ini.fileName(), dir.file("doc.ini"));
}

TEST(IniDocumentLoad, DuplicateKeysFirstOneWins) {
    const TempDir dir;
    const IniDocument ini = loadText(dir, "[S]\r\nk=1\r\nk=2\r\n");
    EXPECT_EQ(ini.keyCount("S"), 2);
    EXPECT_EQ(ini.readString("S", "k"), "1");
}

// Sections of the same name are not merged: the count of 1 covers just the first [S], and key b of
// the second cannot be reached by name until the first is gone.
TEST(IniDocumentLoad, DuplicateSectionsFirstOneWinsForEveryOperation) {
    const TempDir dir;
    IniDocument ini = loadText(dir, "[S]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n");
    EXPECT_EQ(ini.sectionCount(), 2);
    EXPECT_EQ(ini.keyCount("S"), 1);
    EXPECT_EQ(ini.readString("S", "a"), "1");
    EXPECT_EQ(ini.readString("S", "b"), "");  // only in the second one

    // Both sections hold a key a. The edit turns the first from 1 into 9 and leaves the second at
    // 2.
    ini.writeValue("S", "a", "9");
    EXPECT_EQ(dir.readText("doc.ini"), "[S]\r\na=9\r\n\r\n[S]\r\na=2\r\nb=3\r\n");

    // With the first [S] removed, the second takes over the name, so the same lookup now answers 2
    // instead of 9.
    ini.deleteSection("S");
    EXPECT_EQ(ini.sectionCount(), 1);
    EXPECT_EQ(ini.readString("S", "a"), "2");
    EXPECT_EQ(dir.readText("doc.ini"), "[S]\r\na=2\r\nb=3\r\n");
}

TEST(IniDocumentLoad, ForEachKeyWalksTheFirstSectionOfTheNameInOrder) {
    IniDocument ini;
    ini.setAllowSave(false);
    // The numeric names go first by value; duplicates stay, in the order of their lines.
    ini.loadText("[S]\r\nb=1\r\n10=ten\r\n2=two\r\nb=2\r\na=\r\n[T]\r\nt=1\r\n[S]\r\nlater=1\r\n");
    std::vector<std::pair<std::string, std::string>> seen;
    ini.forEachKey("S", [&](const std::string& name, const std::string& value) { seen.emplace_back(name, value); });
    // Traced line by line: 10 goes ahead of b, 2 ahead of 10, the second b behind the first, and a
    // between the numbers and b. The later [S] adds nothing, as the walk stays in the first one.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"2", "two"}, {"10", "ten"}, {"a", ""}, {"b", "1"}, {"b", "2"}};
    EXPECT_EQ(seen, expected);

    // One counter serves both walks, so a single call from either the wrong case or the unknown
    // name fails the check.
    int calls = 0;
    ini.forEachKey("s", [&](const std::string&, const std::string&) { ++calls; });
    ini.forEachKey("none", [&](const std::string&, const std::string&) { ++calls; });
    EXPECT_EQ(calls, 0) << "no section of that name, case counting";
}

TEST(IniDocumentLoad, BlanksAroundEqualsSignBelongToNameAndValue) {
    const TempDir dir;
    const IniDocument ini = loadText(dir, "[S]\r\nkey = value\r\n");
    // The name held is "key " with its blank, so the lookup without it finds nothing and gives the
    // empty default.
    EXPECT_EQ(ini.readString("S", "key"), "");
    EXPECT_EQ(ini.readString("S", "key "), " value");
}

TEST(IniDocumentLoad, NamesDifferByCase) {
    const TempDir dir;
    IniDocument ini = loadText(dir, "[settings]\r\nOpenPath=x\r\n");
    // Section names and key names are both compared with case, so each of the first two lookups
    // differs from the file in one of them and fails.
    EXPECT_EQ(ini.readString("Settings", "OpenPath"), "");
    EXPECT_EQ(ini.readString("settings", "openpath"), "");
    EXPECT_EQ(ini.readString("settings", "OpenPath"), "x");

    ini.writeValue("Settings", "OpenPath", "y");  // a new section, at the end
    EXPECT_EQ(dir.readText("doc.ini"), "[settings]\r\nOpenPath=x\r\n\r\n[Settings]\r\nOpenPath=y\r\n");
}

TEST(IniDocumentLoad, MissingFileEmptyNameOrFolderGiveAnEmptyDocument) {
    const TempDir dir;
    fs::create_directory(toFsPath(dir.file("folder.ini")));
    // None of these names can be read as a file, yet load raises no error and still keeps the
    // name. That name is what a later save writes to.
    for (const std::string& name : {dir.file("missing.ini"), std::string(), dir.file("folder.ini")}) {
        SCOPED_TRACE(name);
        IniDocument ini;
        ini.load(name);
        EXPECT_EQ(ini.sectionCount(), 0);
        EXPECT_EQ(ini.fileName(), name);
    }
    // Loading alone must not create the file; that is left to the first save.
    EXPECT_FALSE(fs::exists(toFsPath(dir.file("missing.ini"))));
}

TEST(IniDocumentLoad, WriteValueAfterAMissingFileCreatesIt) {
    const TempDir dir;
    IniDocument ini;
    ini.load(dir.file("new.ini"));
    // No call to save follows, because writeValue saves by itself. It also makes the section,
    // since the document is empty here.
    ini.writeValue("Settings", "OpenPath", "C:\\Games\\Gloamfell");
    EXPECT_EQ(dir.readText("new.ini"), "[Settings]\r\nOpenPath=C:\\Games\\Gloamfell\r\n");
}

TEST(IniDocumentLoad, LoadingAgainEmptiesTheDocumentAndKeepsWhetherSavingIsAllowed) {
    const TempDir dir;
    dir.writeText("one.ini", "[A]\r\nx=1\r\n");
    dir.writeText("two.ini", "[B]\r\ny=2\r\n");
    IniDocument ini;
    // Set before the first load, so that the check at the end shows the setting surviving several
    // loads.
    ini.setAllowSave(false);
    ini.load(dir.file("one.ini"));
    // The same file a second time: if load added to what is held, there would be two sections A
    // here.
    ini.load(dir.file("one.ini"));
    EXPECT_EQ(ini.sectionCount(), 1);
    EXPECT_EQ(ini.keyCount("A"), 1);

    ini.load(dir.file("two.ini"));
    EXPECT_EQ(ini.sectionCount(), 1);
    EXPECT_EQ(ini.readString("A", "x"), "");
    EXPECT_EQ(ini.readString("B", "y"), "2");
    EXPECT_FALSE(ini.allowSave());

    // A name without a file empties the document too, rather than leaving section B from the load
    // before.
    ini.load(dir.file("none.ini"));
    EXPECT_EQ(ini.sectionCount(), 0);
}

TEST(IniDocumentLoad, UnreadableFileRaisesError75) {
    const TempDir dir;
    dir.writeText("locked.ini", "[A]\r\nx=1\r\n");
    const std::string path = dir.file("locked.ini");
    fs::permissions(toFsPath(path), fs::perms::none);
    // A privileged user can open the file whatever its permission bits say. The probe finds that
    // out and skips the test, as load would then succeed and raise nothing.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        GTEST_SKIP() << "file permissions do not stop this user from reading";
    }
    IniDocument ini;
    // The document is made outside the lambda so that its state after the error can be checked: no
    // sections, but the new file name already set.
    const auto error = test::raisedBy([&] { ini.load(path); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(errorNumber(*error), 75);
    EXPECT_NE(error->description().find(path), std::string::npos);
    EXPECT_EQ(ini.sectionCount(), 0);
    EXPECT_EQ(ini.fileName(), path);
}

TEST(IniDocumentLoad, Utf8PathAndEightBitTextRoundTrip) {
    const TempDir dir;
    const std::string path = dir.file("Einstellungen \xC3\xA4\xC3\x9F\xE2\x82\xAC.ini");
    // The value mixes a valid UTF-8 sequence with the bytes E9 and FF, which do not form valid
    // UTF-8 here. It must come back byte for byte, so a conversion or a validity check on the way
    // would break it.
    const std::string value = "D:\\Spiele\\Gl\xC3\xB6mfell \xE9\xFF";
    {
        // The first document goes out of scope before the second one loads, so the file is the one
        // thing that carries the value across.
        IniDocument ini;
        ini.load(path);
        ini.writeValue("Settings", "OpenPath", value);
    }
    IniDocument again;
    again.load(path);
    EXPECT_EQ(again.fileName(), path);
    EXPECT_EQ(again.readString("Settings", "OpenPath"), value);
}

// ---- The insertion rule of new keys ----

struct OrderCase {
    // The names in the order they are written. They must differ as text within a case, since
    // writing a name that is already held changes its value and adds no key.
    std::vector<std::string> added;
    // The same names in the order the section then holds them.
    std::vector<std::string> held;
};

class KeyOrder : public ::testing::TestWithParam<OrderCase> {};

// Saving is off because the document has no file name, and each writeValue would otherwise report
// a failed save.
TEST_P(KeyOrder, NewKeysGoToTheirPlace) {
    IniDocument ini;
    ini.setAllowSave(false);
    for (const std::string& name : GetParam().added) ini.writeValue("S", name, "v");
    EXPECT_EQ(keyNames(ini, "S"), GetParam().held);
}

// A numeric name goes before the first key that is non-numeric or has a larger value; another name
// goes before the first key whose bytes sort after its own, numeric keys included. For b, 3, a: 3
// stops at b, then a passes 3 and stops at b, giving 3, a, b. For 5, " x", 3: the blank sorts
// before 5, so " x" goes first, and 3 then stops at " x" although 5 is the larger number.
INSTANTIATE_TEST_SUITE_P(
    InsertionRule, KeyOrder,
    ::testing::Values(
        OrderCase{{"10", "2", "1"}, {"1", "2", "10"}},
        OrderCase{{"b", "3", "a"}, {"3", "a", "b"}},
        // 2.5 is held as 2 and 3.5 as 4 (halves to even); equal values keep the order of adding.
        OrderCase{{"2.5", "3.5", "2", "3", "4"}, {"2.5", "2", "3", "3.5", "4"}},
        OrderCase{{"1.0", "1", "01", "+1"}, {"1.0", "1", "01", "+1"}},
        OrderCase{{" 7 ", "10", "3"}, {"3", " 7 ", "10"}},
        OrderCase{{"1e1", "9", "-1", "-1.5"}, {"-1.5", "-1", "9", "1e1"}},
        // Beyond the 32-bit range a name still counts as numeric, at the end of the range.
        OrderCase{{"99999999999", "2147483647", "5"}, {"5", "99999999999", "2147483647"}},
        OrderCase{{"-2147483648", "-99999999999"}, {"-2147483648", "-99999999999"}},
        // Byte order, a prefix first, bytes above 127 after ASCII.
        OrderCase{{"ab", "a", "abc", "B"}, {"B", "a", "ab", "abc"}},
        OrderCase{{"\xE9", "z", "A"}, {"A", "z", "\xE9"}},
        // A name beginning with a blank sorts before the digits, so the order follows the adding.
        OrderCase{{"5", " x", "3"}, {"3", " x", "5"}}));

// Whether a name counts as numeric: a numeric name goes before a larger number added after it,
// a non-numeric one after it (the number stops at the first non-numeric name).
struct NumericNameCase {
    std::string name;
    // True when the whole name has the form of a number, not just its beginning.
    bool numeric;
};

class NumericName : public ::testing::TestWithParam<NumericNameCase> {};

// The second name is always a number, so its place depends on the first name alone. After 7 the
// number passes on, since 7 is smaller, giving 7, 2000000000. After "5a" it stops at once, giving
// 2000000000, "5a".
TEST_P(NumericName, DecidesThePlaceOfANumberAddedAfterIt) {
    IniDocument ini;
    ini.setAllowSave(false);
    ini.writeValue("S", GetParam().name, "v");
    // Larger than the value of each numeric name in the table, yet within the 32-bit range, so
    // that clamping plays no part.
    ini.writeValue("S", "2000000000", "v");
    const std::vector<std::string> numericOrder{GetParam().name, "2000000000"};
    const std::vector<std::string> textOrder{"2000000000", GetParam().name};
    EXPECT_EQ(keyNames(ini, "S"), GetParam().numeric ? numericOrder : textOrder);
}

// Blanks and tabs may stand on either side and a sign must touch its digits. An exponent needs
// digits, so "7e0" counts and "1e" does not. This is stricter than readLong, which takes the
// leading part and reads "1e" as 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, NumericName,
    ::testing::Values(NumericNameCase{"7", true}, NumericNameCase{"+7", true}, NumericNameCase{"-7", true},
                      NumericNameCase{"  7", true}, NumericNameCase{"7  ", true}, NumericNameCase{"\t7\t", true},
                      NumericNameCase{"7.", true}, NumericNameCase{".7", true}, NumericNameCase{"7.25", true},
                      NumericNameCase{"7e0", true}, NumericNameCase{"7E+1", true}, NumericNameCase{"70e-1", true},
                      NumericNameCase{"-0", true}, NumericNameCase{"", false}, NumericNameCase{"   ", false},
                      NumericNameCase{"&H10", false}, NumericNameCase{"0x10", false},
                      NumericNameCase{"1,000", false}, NumericNameCase{"$5", false}, NumericNameCase{"1e", false},
                      NumericNameCase{"1e+", false}, NumericNameCase{"1.2.3", false}, NumericNameCase{".", false},
                      NumericNameCase{"+", false}, NumericNameCase{"- 5", false}, NumericNameCase{"1 2", false},
                      NumericNameCase{"5a", false}, NumericNameCase{"--5", false}, NumericNameCase{"e5", false},
                      NumericNameCase{"\n5", false}));

// ---- Reading values ----

struct ReadLongCase {
    std::string value;
    int32_t expected;
};

class ReadLongOf : public ::testing::TestWithParam<ReadLongCase> {};

// The default 77 is no expected result in the table, so a key that was not found would show up.
// The value is set directly rather than loaded, as one with a line end inside, such as " \t\n42",
// could not stand on one line of a file.
TEST_P(ReadLongOf, ReadsTheLeadingNumber) {
    IniDocument ini;
    ini.setAllowSave(false);
    ini.writeValue("S", "k", GetParam().value);
    EXPECT_EQ(ini.readLong("S", "k", 77), GetParam().expected) << '"' << GetParam().value << '"';
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The long 2.5000000000000000001
// must give 3, though a double would round it to 2.5 and then to 2, so the digits count beyond
// double precision. Blanks between digits are passed over, making "5 6" into 56, while a leading
// CR ends the number at once. Results beyond 32 bits stop at the nearest limit, and huge exponents
// must neither overflow nor turn a zero mantissa into anything but 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadLongOf,
    ::testing::Values(
        ReadLongCase{"12abc", 12}, ReadLongCase{"abc", 0}, ReadLongCase{"", 0}, ReadLongCase{"007", 7},
        ReadLongCase{"2.5", 2}, ReadLongCase{"3.5", 4}, ReadLongCase{"-2.5", -2}, ReadLongCase{"-3.5", -4},
        ReadLongCase{"0.5", 0}, ReadLongCase{"1.5", 2}, ReadLongCase{"-0.5", 0}, ReadLongCase{".5", 0},
        ReadLongCase{".51", 1}, ReadLongCase{"2.4999", 2}, ReadLongCase{"2.5000000000000000001", 3},
        ReadLongCase{"25e-1", 2}, ReadLongCase{"35E-1", 4}, ReadLongCase{"1e3", 1000}, ReadLongCase{"1.5e1", 15},
        ReadLongCase{"1e", 1}, ReadLongCase{"1e+", 1}, ReadLongCase{"1ex", 1}, ReadLongCase{"+7", 7},
        ReadLongCase{" \t\n42", 42}, ReadLongCase{" -5", -5}, ReadLongCase{"- 5", -5}, ReadLongCase{"\r5", 0},
        ReadLongCase{"5 6", 56}, ReadLongCase{"1,5", 1}, ReadLongCase{"&H10", 0}, ReadLongCase{"-", 0},
        ReadLongCase{".", 0}, ReadLongCase{"2147483647", 2147483647}, ReadLongCase{"2147483647.5", 2147483647},
        ReadLongCase{"99999999999", 2147483647}, ReadLongCase{"-2147483648", -2147483647 - 1},
        ReadLongCase{"-2147483648.5", -2147483647 - 1}, ReadLongCase{"-99999999999", -2147483647 - 1},
        ReadLongCase{"1e400", 2147483647}, ReadLongCase{"-1e99999999999999999999", -2147483647 - 1},
        ReadLongCase{"1e-400", 0}, ReadLongCase{"0e99999", 0}, ReadLongCase{"0.00000000000000000000000000007e30", 70}));

TEST(IniDocumentRead, ReadLongDefaults) {
    const TempDir dir;
    const IniDocument ini = loadText(dir, "[S]\r\nempty=\r\n");
    EXPECT_EQ(ini.readLong("S", "missing"), 0);
    // The default also applies when the section itself is absent, not just the key.
    EXPECT_EQ(ini.readLong("none", "missing", 7), 7);
    EXPECT_EQ(ini.readLong("S", "missing", -7), -7);
    // A numeric default is held to the 32-bit range as a value would be: 5000000000 becomes
    // 2147483647.
    EXPECT_EQ(ini.readLong("S", "missing", 5000000000LL), 2147483647);
    EXPECT_EQ(ini.readLong("S", "missing", -5000000000LL), -2147483647 - 1);
    // A text default is read by the same leading-number rule as a value, so "12abc" gives 12 and
    // "abc" gives 0.
    EXPECT_EQ(ini.readLong("S", "missing", "12abc"), 12);
    EXPECT_EQ(ini.readLong("S", "missing", "abc"), 0);
    EXPECT_EQ(ini.readLong("S", "missing", "2.5"), 2);
    EXPECT_EQ(ini.readLong("S", "empty", 7), 0);  // an empty value is still the key's value
}

TEST(IniDocumentRead, ReadStringDefaults) {
    const TempDir dir;
    const IniDocument ini = loadText(dir, "[S]\r\nempty=\r\nk=v\r\n");
    EXPECT_EQ(ini.readString("S", "missing"), "");
    EXPECT_EQ(ini.readString("S", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readString("none", "k", "dflt"), "dflt");
    // An integer default comes back as its decimal text.
    EXPECT_EQ(ini.readString("S", "missing", 42), "42");
    EXPECT_EQ(ini.readString("S", "missing", -5), "-5");
    // Zero must give "0"; a literal 0 can also convert to a null pointer, so this call guards the
    // choice of the integer form over a text one.
    EXPECT_EQ(ini.readString("S", "missing", 0), "0");
    // The key exists with an empty value, and that wins over a default of either type.
    EXPECT_EQ(ini.readString("S", "empty", "dflt"), "");
    EXPECT_EQ(ini.readString("S", "empty", 42), "");
    EXPECT_EQ(ini.readString("S", "k", "dflt"), "v");
}

TEST(IniDocumentRead, NumbersOutOfRangeRaiseError9) {
    const TempDir dir;
    IniDocument ini = loadText(dir, "[S]\r\nk=v\r\n");
    // The document has one section with one key, so 0 is the sole valid index. Both sides are
    // tried: -1, and 1, which equals the count.
    EXPECT_EQ(test::errorNumberOf([&] { ini.sectionName(-1); }), 9);
    EXPECT_EQ(test::errorNumberOf([&] { ini.sectionName(1); }), 9);
    EXPECT_EQ(test::errorNumberOf([&] { ini.keyName("S", 1); }), 9);
    EXPECT_EQ(test::errorNumberOf([&] { ini.keyName("S", -1); }), 9);
    EXPECT_EQ(test::errorNumberOf([&] { ini.setKeyName("S", 1, "x"); }), 9);
    // The refused rename must leave the key list as it was.
    EXPECT_EQ(keyNames(ini, "S"), std::vector<std::string>{"k"});
}

// ---- Edits and saving ----

TEST(IniDocumentEdit, WriteValueKeepsTheKeyInPlaceAndAppendsNewSections) {
    const TempDir dir;
    IniDocument ini = loadText(dir, "[S]\r\n1=a\r\n2=b\r\n");
    // An existing name keeps its place and just gets the new value.
    ini.writeValue("S", "1", "changed");
    ini.writeValue("T", "x", "new");
    // Section T was added in between, yet the key goes into S, and ahead of 1 because 0 is
    // smaller.
    ini.writeValue("S", "0", "first");
    EXPECT_EQ(dir.readText("doc.ini"), "[S]\r\n0=first\r\n1=changed\r\n2=b\r\n\r\n[T]\r\nx=new\r\n");
}

TEST(IniDocumentEdit, DeletesRewriteTheFileAlsoWhenNothingWasRemoved) {
    const TempDir dir;
    IniDocument ini = loadText(dir, ";comment\r\n[A]\r\nk=1\r\nk=2\r\n[B]\r\ny=2\r\n");
    // Nothing matches, but the file is written all the same. The loss of the comment line shows
    // it, since a document does not hold comments.
    ini.deleteSection("none");
    EXPECT_EQ(dir.readText("doc.ini"), "[A]\r\nk=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n");

    // The file is changed behind the document's back. The next delete must put back the whole
    // content held in memory, without reading the file again.
    dir.writeText("doc.ini", ";comment again\r\n");
    ini.deleteKey("A", "none");
    EXPECT_EQ(dir.readText("doc.ini"), "[A]\r\nk=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n");

    // One call removes one key, the first of the name, so the second k with value 2 becomes the
    // one found.
    ini.deleteKey("A", "k");
    EXPECT_EQ(ini.readString("A", "k"), "2");
    ini.deleteKey("none", "k");
    ini.deleteSection("A");
    EXPECT_EQ(dir.readText("doc.ini"), "[B]\r\ny=2\r\n");
    // Removing the last section leaves a file of zero bytes; the file itself is not deleted.
    ini.deleteSection("B");
    EXPECT_TRUE(fs::exists(toFsPath(dir.file("doc.ini"))));
    EXPECT_EQ(dir.read("doc.ini").size(), 0u);
}

TEST(IniDocumentEdit, EmptyDocumentSavesAnEmptyFile) {
    const TempDir dir;
    IniDocument ini;
    ini.load(dir.file("empty.ini"));
    // No file exists before this call, so save has to create one even though there is nothing to
    // write.
    ini.save();
    ASSERT_TRUE(fs::exists(toFsPath(dir.file("empty.ini"))));
    EXPECT_EQ(dir.read("empty.ini").size(), 0u);
}

TEST(IniDocumentEdit, WithSavingNotAllowedEditsStayInMemory) {
    const TempDir dir;
    const std::string original = ";keep\r\n[A]\r\nx=1\r\n";
    IniDocument ini = loadText(dir, original);
    EXPECT_TRUE(ini.allowSave());
    ini.setAllowSave(false);
    ini.writeValue("A", "y", "2");
    ini.deleteKey("A", "x");
    ini.writeValue("B", "z", "3");
    ini.deleteSection("B");
    // The setting blocks an explicit save as well as those the edits make. The comment line still
    // in the file proves that nothing was written.
    ini.save();
    EXPECT_EQ(dir.readText("doc.ini"), original);
    EXPECT_EQ(ini.readString("A", "y"), "2");
    EXPECT_EQ(ini.readString("A", "x"), "");

    ini.setAllowSave(true);  // does not save by itself
    EXPECT_EQ(dir.readText("doc.ini"), original);
    ini.save();
    // Key x and the short-lived section B are gone, and so is the comment, which the document
    // never held.
    EXPECT_EQ(dir.readText("doc.ini"), "[A]\r\ny=2\r\n");
}

TEST(IniDocumentEdit, KeyNameRenamesInPlaceWithoutSaving) {
    const TempDir dir;
    const std::string original = "[S]\r\n1=a\r\n2=b\r\n";
    IniDocument ini = loadText(dir, original);
    // The key stays at index 0, ahead of 2, although 9 is larger: a rename does not sort the key
    // anew.
    ini.setKeyName("S", 0, "9");
    // An absent section is passed over without an error, whereas a bad index in an existing
    // section raises error 9.
    ini.setKeyName("none", 0, "x");
    EXPECT_EQ(keyNames(ini, "S"), (std::vector<std::string>{"9", "2"}));
    EXPECT_EQ(ini.readString("S", "9"), "a");
    EXPECT_EQ(ini.readString("S", "1"), "");
    EXPECT_EQ(dir.readText("doc.ini"), original);
    ini.save();
    EXPECT_EQ(dir.readText("doc.ini"), "[S]\r\n9=a\r\n2=b\r\n");

    // A key added later is placed by the new name: 5 stops at 9.
    ini.writeValue("S", "5", "c");
    // The search for a place ends at the first larger number. That is 9, so 5 goes to the front
    // and 2 stays last.
    EXPECT_EQ(keyNames(ini, "S"), (std::vector<std::string>{"5", "9", "2"}));
}

// ---- Failed saves ----

TEST(IniDocumentSaveFailure, ReportsAndLeavesNothingBehind) {
    const TempDir dir;
    fs::create_directory(toFsPath(dir.file("folder.ini")));
    // A file inside the folder lets the checks at the end show that the failed save did not touch
    // the folder's contents.
    dir.writeText(joinPath("folder.ini", "inside.txt"), "untouched");
    // Two ways to fail: the parent folder does not exist, and the path itself is a folder. Loading
    // either gives an empty document without an error, so the first trouble comes from the save.
    const std::string paths[] = {joinPath(dir.file("missing"), "doc.ini"), dir.file("folder.ini")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        RecordingReporter reporter;
        IniDocument ini;
        reporter.attach(ini);
        ini.load(path);
        ini.writeValue("Settings", "OpenPath", "x");
        // The one edit makes one save attempt and so one report; the test stops here otherwise, as
        // the next lines index the list.
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(reporter.reports[0].first, "Could not save INI file.");
        EXPECT_EQ(reporter.reports[0].second, "clsINI.SaveFile: " + writeFailureDescription(path));
        EXPECT_EQ(ini.readString("Settings", "OpenPath"), "x");  // the document keeps the edit
    }
    // Neither a temporary file nor the absent parent folder may have been created by the failed
    // saves.
    EXPECT_EQ(test::namesIn(dir.path()), std::set<std::string>{"folder.ini"});
    EXPECT_EQ(test::namesIn(dir.file("folder.ini")), std::set<std::string>{"inside.txt"});
    EXPECT_EQ(dir.readText(joinPath("folder.ini", "inside.txt")), "untouched");
}

TEST(IniDocumentSaveFailure, ExistingFileStaysWholeWhenItCannotBeReplaced) {
    const TempDir dir;
    const std::string original = "[Settings]\r\nOpenPath=old\r\n";
    IniDocument ini = loadText(dir, original);
    // The file keeps its own write permission; what is taken away is the right to create or rename
    // entries in its folder, which a replacement through a new file needs. Read and execute stay
    // so that the folder can still be listed and its files opened.
    fs::permissions(toFsPath(dir.path()), fs::perms::owner_read | fs::perms::owner_exec);
    // A user whom the folder's bits do not stop could replace the file after all, so the test is
    // skipped once the probe file is removed.
    if (std::FILE* probe = std::fopen(dir.file("probe").c_str(), "wb")) {
        std::fclose(probe);
        fs::remove(toFsPath(dir.file("probe")));
        GTEST_SKIP() << "folder permissions do not stop this user from writing";
    }
    RecordingReporter reporter;
    reporter.attach(ini);
    ini.writeValue("Settings", "OpenPath", "new");
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].first, "Could not save INI file.");
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the reason for the failure open.
    EXPECT_EQ(reporter.reports[0].second.rfind("clsINI.SaveFile: ", 0), 0u);
    EXPECT_EQ(dir.readText("doc.ini"), original);
    EXPECT_EQ(test::namesIn(dir.path()), std::set<std::string>{"doc.ini"});
}

TEST(IniDocumentSaveFailure, DocumentWithoutFileNameReportsInsteadOfWriting) {
    RecordingReporter reporter;
    const fs::path before = fs::current_path();
    const TempDir dir;
    // A write to an empty or relative name would land in the current folder. Moving into an empty
    // one makes such a stray file visible to the last check.
    fs::current_path(toFsPath(dir.path()));
    IniDocument ini;
    reporter.attach(ini);
    ini.writeValue("S", "k", "v");
    // Done before the assertions, since a failed ASSERT leaves the test at once and would keep the
    // whole process in the temporary folder.
    fs::current_path(before);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].second, "clsINI.SaveFile: the INI document has no file name.");
    EXPECT_TRUE(test::namesIn(dir.path()).empty());
}

TEST(IniDocumentSaveFailure, DefaultReporterWritesToStandardError) {
    // A document without a reporter of its own, and one whose reporter was taken away again.
    for (bool resetReporter : {false, true}) {
        SCOPED_TRACE(resetReporter);
        const TempDir dir;
        const std::string path = joinPath(dir.file("missing"), "doc.ini");
        IniDocument ini;
        RecordingReporter unused;
        if (resetReporter) {
            unused.attach(ini);
            // Passing nullptr brings back the default reporter; it does not silence errors. The
            // list of the detached one must stay empty.
            ini.setSaveErrorReporter(nullptr);
        }
        ini.load(path);
        ::testing::internal::CaptureStderr();
        // The parent folder does not exist, so saving fails even with an empty document. Capturing
        // starts just before this call, to catch its output alone.
        ini.save();
        const std::string written = ::testing::internal::GetCapturedStderr();
        // The default output is title, colon, blank, text and a line end. The title ends in a full
        // stop of its own, hence the ".:" in the expected text.
        EXPECT_EQ(written, "Could not save INI file.: clsINI.SaveFile: " + writeFailureDescription(path) + "\n");
        EXPECT_TRUE(unused.reports.empty());
    }
}

}  // namespace
}  // namespace gf
