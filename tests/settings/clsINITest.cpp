// Tests of clsINI: the text format, the key order, lookups, edits, number reading and saving.
#include "settings/clsINI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/TempDir.h"
#include "gamedata/FileSystem.h"
#include "gamedata/RuntimeError.h"

namespace gf {
namespace {

using namespace std::string_literals;
using test::TempDir;
namespace fs = std::filesystem;

// Loads text as the file "doc.ini" of dir.
clsINI LoadText(const TempDir& dir, const std::string& text) {
    dir.WriteText("doc.ini", text);
    clsINI ini;
    // The document remembers this path, so edits made to the returned copy are saved into the same
    // file. The folder has to exist for as long as the test edits the document.
    ini.LoadINI(dir.File("doc.ini"));
    return ini;
}

// Lists the keys in the order the document holds them. A section that is not there counts zero
// keys and gives an empty list.
std::vector<std::string> KeyNames(const clsINI& ini, const std::string& section) {
    std::vector<std::string> names;
    for (int32_t k = 0; k < ini.NumberOfKeys(section); ++k) names.push_back(ini.KeyName(section, k));
    return names;
}

// Directory order is unspecified, so the tests compare the result just with lists of one name or
// none. A left-over temporary file would show up here as an extra name.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ToFsPath(folder))) names.push_back(entry.path().filename().u8string());
    return names;
}

// Records what the save error reporter is asked to show, for the life of the test.
class RecordingReporter {
public:
    // Installing the reporter hands back the one it replaces, kept for the destructor. The
    // function holds this object's address, so the object has to stay in place while installed.
    // The member reports is declared before previous_ and so exists before the function can be
    // called.
    RecordingReporter()
        : previous_(SetIniSaveErrorReporter([this](const std::string& title, const std::string& text) {
              reports.emplace_back(title, text);
          })) {}
    // Puts the former reporter back before the members are destroyed, so a later save cannot reach
    // a dead list.
    ~RecordingReporter() { SetIniSaveErrorReporter(std::move(previous_)); }
    std::vector<std::pair<std::string, std::string>> reports;

private:
    IniSaveErrorReporter previous_;
};

// The description WriteFileAtomic gives for path, as SaveFile must pass it on.
std::string WriteFailureDescription(const std::string& path) {
    try {
        // Makes the same kind of write to get the system's own wording, which the tests then need
        // not spell out. Meant for paths that cannot be written: a success would leave an empty
        // file there and return "(no failure)", which matches no expected report.
        WriteFileAtomic(path, Bytes{});
    } catch (const RuntimeError& e) {
        return e.Description();
    }
    return "(no failure)";
}

// ---- The text format: what a file loads as, seen through the bytes it saves back as ----

struct RoundTripCase {
    // Tells the reader what a case is about. Test names use the case index instead, because gtest
    // allows no blanks or signs in them.
    const char* what;
    std::string input;
    std::string saved;
};

class LoadAndSave : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LoadAndSave, SavesTheDocumentItLoaded) {
    const TempDir dir;
    clsINI ini = LoadText(dir, GetParam().input);
    // Saving goes over the loaded file, so whatever the document does not hold, such as comments,
    // is gone from the bytes read next.
    ini.SaveFile();
    EXPECT_EQ(dir.ReadText("doc.ini"), GetParam().saved);
}

// A head line gives up its first and last characters, whatever the last one is: "[Plane" becomes
// Plan, and "[S] " becomes "S]", saved as "[S]]". A key line is split at the first equals sign, so
// k=a=b has the value a=b. Saved files use CR LF, whichever line ends were loaded. The last case
// needs std::string literals, as a plain literal would end at the NUL.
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

TEST(clsINILoad, AnswersLookupsOnTheLoadedSections) {
    const TempDir dir;
    const clsINI ini = LoadText(dir, "[A]\r\nx=1\r\n\r\n;note\r\n[B]\r\ny=2");
    EXPECT_EQ(ini.NumberOfSections(), 2);
    EXPECT_EQ(ini.SectionName(0), "A");
    EXPECT_EQ(ini.SectionName(1), "B");
    EXPECT_EQ(ini.NumberOfKeys("A"), 1);
    EXPECT_EQ(ini.NumberOfKeys("B"), 1);
    EXPECT_EQ(ini.NumberOfKeys("C"), 0);
    EXPECT_EQ(ini.KeyName("A", 0), "x");
    // An unknown section gives an empty name for the index, whereas a wrong index in an existing
    // section raises an error.
    EXPECT_EQ(ini.KeyName("C", 0), "");
    EXPECT_EQ(ini.ReadString("A", "x"), "1");
    EXPECT_EQ(ini.ReadString("B", "y"), "2");
    EXPECT_EQ(ini.ReadString("A", "y"), "");
    EXPECT_EQ(ini.FileName(), dir.File("doc.ini"));
}

TEST(clsINILoad, DuplicateKeysFirstOneWins) {
    const TempDir dir;
    const clsINI ini = LoadText(dir, "[S]\r\nk=1\r\nk=2\r\n");
    // Both keys are counted and kept; just the lookup stops at the first.
    EXPECT_EQ(ini.NumberOfKeys("S"), 2);
    EXPECT_EQ(ini.ReadString("S", "k"), "1");
}

TEST(clsINILoad, DuplicateSectionsFirstOneWinsForEveryOperation) {
    const TempDir dir;
    clsINI ini = LoadText(dir, "[S]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n");
    EXPECT_EQ(ini.NumberOfSections(), 2);
    // Loading puts keys under the latest head, but lookups go to the first section of that name.
    // So the count is 1, not 3, and b cannot be reached yet.
    EXPECT_EQ(ini.NumberOfKeys("S"), 1);
    EXPECT_EQ(ini.ReadString("S", "a"), "1");
    EXPECT_EQ(ini.ReadString("S", "b"), "");  // only in the second one

    ini.WriteValue("S", "a", "9");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[S]\r\na=9\r\n\r\n[S]\r\na=2\r\nb=3\r\n");

    // Removes the first S alone. The second one then becomes the section that lookups find, which
    // is why a changes from 9 to 2.
    ini.DeleteSection("S");
    EXPECT_EQ(ini.NumberOfSections(), 1);
    EXPECT_EQ(ini.ReadString("S", "a"), "2");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[S]\r\na=2\r\nb=3\r\n");
}

TEST(clsINILoad, BlanksAroundEqualsSignBelongToNameAndValue) {
    const TempDir dir;
    const clsINI ini = LoadText(dir, "[S]\r\nkey = value\r\n");
    EXPECT_EQ(ini.ReadString("S", "key"), "");
    // The line is split right at the equals sign: the name keeps its trailing blank and the value
    // its leading one.
    EXPECT_EQ(ini.ReadString("S", "key "), " value");
}

TEST(clsINILoad, NamesDifferByCase) {
    const TempDir dir;
    clsINI ini = LoadText(dir, "[settings]\r\nOpenPath=x\r\n");
    EXPECT_EQ(ini.ReadString("Settings", "OpenPath"), "");
    EXPECT_EQ(ini.ReadString("settings", "openpath"), "");
    EXPECT_EQ(ini.ReadString("settings", "OpenPath"), "x");

    ini.WriteValue("Settings", "OpenPath", "y");  // a new section, at the end
    EXPECT_EQ(dir.ReadText("doc.ini"), "[settings]\r\nOpenPath=x\r\n\r\n[Settings]\r\nOpenPath=y\r\n");
}

TEST(clsINILoad, MissingFileEmptyNameOrFolderGiveAnEmptyDocument) {
    const TempDir dir;
    // A folder bearing the file's name is treated like a missing file: loading gives an empty
    // document and no error.
    fs::create_directory(ToFsPath(dir.File("folder.ini")));
    for (const std::string& name : {dir.File("missing.ini"), std::string(), dir.File("folder.ini")}) {
        SCOPED_TRACE(name);
        clsINI ini;
        ini.LoadINI(name);
        EXPECT_EQ(ini.NumberOfSections(), 0);
        EXPECT_EQ(ini.FileName(), name);
    }
    // Loading must not create the file; that is left to the first save.
    EXPECT_FALSE(fs::exists(ToFsPath(dir.File("missing.ini"))));
}

TEST(clsINILoad, WriteValueAfterAMissingFileCreatesIt) {
    const TempDir dir;
    clsINI ini;
    ini.LoadINI(dir.File("new.ini"));
    // Loading the missing file has already set the file name, so this write knows where to save.
    ini.WriteValue("Settings", "OpenPath", "C:\\Games\\Gloamfell");
    EXPECT_EQ(dir.ReadText("new.ini"), "[Settings]\r\nOpenPath=C:\\Games\\Gloamfell\r\n");
}

TEST(clsINILoad, LoadingAgainEmptiesTheDocumentAndKeepsAllowSaveFile) {
    const TempDir dir;
    dir.WriteText("one.ini", "[A]\r\nx=1\r\n");
    dir.WriteText("two.ini", "[B]\r\ny=2\r\n");
    clsINI ini;
    // Set before the loads, because the test checks that they do not turn saving on again.
    ini.AllowSaveFile(false);
    ini.LoadINI(dir.File("one.ini"));
    // If a second load added to the document instead of replacing it, there would be two sections
    // named A.
    ini.LoadINI(dir.File("one.ini"));
    EXPECT_EQ(ini.NumberOfSections(), 1);
    EXPECT_EQ(ini.NumberOfKeys("A"), 1);

    ini.LoadINI(dir.File("two.ini"));
    EXPECT_EQ(ini.NumberOfSections(), 1);
    EXPECT_EQ(ini.ReadString("A", "x"), "");
    EXPECT_EQ(ini.ReadString("B", "y"), "2");
    EXPECT_FALSE(ini.AllowSaveFile());

    // A missing file empties the document too, so nothing of two.ini remains.
    ini.LoadINI(dir.File("none.ini"));
    EXPECT_EQ(ini.NumberOfSections(), 0);
}

TEST(clsINILoad, UnreadableFileRaisesError75) {
    const TempDir dir;
    dir.WriteText("locked.ini", "[A]\r\nx=1\r\n");
    const std::string path = dir.File("locked.ini");
    fs::permissions(ToFsPath(path), fs::perms::none);
    // Root can read files whatever their mode. If the file still opens, the error cannot be
    // provoked and the test is skipped rather than failed.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        GTEST_SKIP() << "file permissions do not stop this user from reading";
    }
    clsINI ini;
    try {
        ini.LoadINI(path);
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), ErrPathFileAccess);
        EXPECT_NE(e.Description().find(path), std::string::npos);
    }
    // After the error the document is empty but already carries the new file name: the name is set
    // even though reading fails.
    EXPECT_EQ(ini.NumberOfSections(), 0);
    EXPECT_EQ(ini.FileName(), path);
}

TEST(clsINILoad, Utf8PathAndEightBitTextRoundTrip) {
    const TempDir dir;
    // The name holds two-byte and three-byte UTF-8 characters, so the path has to be taken as
    // UTF-8 on the way to the file system.
    const std::string path = dir.File("Einstellungen \xC3\xA4\xC3\x9F\xE2\x82\xAC.ini");
    // The last two bytes are not valid UTF-8. They come back unchanged only if values are kept as
    // plain bytes and not converted.
    const std::string value = "D:\\Spiele\\Gl\xC3\xB6mfell \xE9\xFF";
    {
        clsINI ini;
        ini.LoadINI(path);
        ini.WriteValue("Settings", "OpenPath", value);
    }
    // The first document is gone by now, so the value read here comes from the disk.
    clsINI again;
    again.LoadINI(path);
    EXPECT_EQ(again.FileName(), path);
    EXPECT_EQ(again.ReadString("Settings", "OpenPath"), value);
}

// ---- The insertion rule of new keys ----

struct OrderCase {
    // The names in the order they are written, followed by the order in which the section must
    // hold them.
    std::vector<std::string> added;
    std::vector<std::string> held;
};

class KeyOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(KeyOrder, NewKeysGoToTheirPlace) {
    clsINI ini;
    // The document has no file name, so with saving allowed each write would call the save error
    // reporter.
    ini.AllowSaveFile(false);
    // A new key goes in front of the first held key that is greater, or to the end. Take 10, 2, 1:
    // 2 stops at 10, then 1 stops at 2. A number also stops at the first non-numeric name, so 3
    // added after b lands before it.
    for (const std::string& name : GetParam().added) ini.WriteValue("S", name, "v");
    EXPECT_EQ(KeyNames(ini, "S"), GetParam().held);
}

// Numeric names compare by value: 1e1 counts as 10 and follows 9, and -1.5 is rounded to -2 and
// precedes -1. 99999999999 is held as 2147483647, so the key 2147483647 added after it is equal
// and goes behind it.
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
    bool numeric;
};

class NumericName : public ::testing::TestWithParam<NumericNameCase> {};

TEST_P(NumericName, DecidesThePlaceOfANumberAddedAfterIt) {
    clsINI ini;
    ini.AllowSaveFile(false);
    ini.WriteValue("S", GetParam().name, "v");
    // The number is larger than the value of each numeric form tested and still fits 32 bits. Its
    // place therefore depends just on whether the first name counts as a number.
    ini.WriteValue("S", "2000000000", "v");
    const std::vector<std::string> numericOrder{GetParam().name, "2000000000"};
    const std::vector<std::string> textOrder{"2000000000", GetParam().name};
    EXPECT_EQ(KeyNames(ini, "S"), GetParam().numeric ? numericOrder : textOrder);
}

// The whole name has to be a number; blanks or tabs around it, a sign, a point and a complete
// exponent are allowed. This is stricter than ReadLong, which takes 12 from "12abc" and skips a
// leading line feed, while "5a" and "\n5" are not numeric names.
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

TEST_P(ReadLongOf, ReadsTheLeadingNumber) {
    clsINI ini;
    ini.AllowSaveFile(false);
    ini.WriteValue("S", "k", GetParam().value);
    // No case expects the default 77. The key exists, so text without a number has to give 0 and
    // not the default.
    EXPECT_EQ(ini.ReadLong("S", "k", 77), GetParam().expected) << '"' << GetParam().value << '"';
}

// Reading stops at the first character that does not fit: "1e+" gives 1 and "1,5" gives 1. Halves
// go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, but 2.5000000000000000001 gives 3, a
// difference a double would lose. Results beyond 32 bits stop at the limits, even when the
// exponent itself fits no 64-bit integer. Space, tab and line feed are skipped in front; a
// carriage return is not.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadLongOf,
    ::testing::Values(
        ReadLongCase{"12abc", 12}, ReadLongCase{"abc", 0}, ReadLongCase{"", 0}, ReadLongCase{"007", 7},
        ReadLongCase{"2.5", 2}, ReadLongCase{"3.5", 4}, ReadLongCase{"-2.5", -2}, ReadLongCase{"-3.5", -4},
        ReadLongCase{"0.5", 0}, ReadLongCase{"1.5", 2}, ReadLongCase{"-0.5", 0}, ReadLongCase{".5", 0},
        ReadLongCase{".51", 1}, ReadLongCase{"2.4999", 2}, ReadLongCase{"2.5000000000000000001", 3},
        ReadLongCase{"25e-1", 2}, ReadLongCase{"35E-1", 4}, ReadLongCase{"1e3", 1000}, ReadLongCase{"1.5e1", 15},
        ReadLongCase{"1e", 1}, ReadLongCase{"1e+", 1}, ReadLongCase{"1ex", 1}, ReadLongCase{"+7", 7},
        ReadLongCase{" \t\n42", 42}, ReadLongCase{" -5", -5}, ReadLongCase{"- 5", 0}, ReadLongCase{"\r5", 0},
        ReadLongCase{"5 6", 5}, ReadLongCase{"1,5", 1}, ReadLongCase{"&H10", 0}, ReadLongCase{"-", 0},
        ReadLongCase{".", 0}, ReadLongCase{"2147483647", 2147483647}, ReadLongCase{"2147483647.5", 2147483647},
        ReadLongCase{"99999999999", 2147483647}, ReadLongCase{"-2147483648", -2147483647 - 1},
        ReadLongCase{"-2147483648.5", -2147483647 - 1}, ReadLongCase{"-99999999999", -2147483647 - 1},
        ReadLongCase{"1e400", 2147483647}, ReadLongCase{"-1e99999999999999999999", -2147483647 - 1},
        ReadLongCase{"1e-400", 0}, ReadLongCase{"0e99999", 0}, ReadLongCase{"0.00000000000000000000000000007e30", 70}));

TEST(clsINIRead, ReadLongDefaults) {
    const TempDir dir;
    const clsINI ini = LoadText(dir, "[S]\r\nempty=\r\n");
    EXPECT_EQ(ini.ReadLong("S", "missing"), 0);
    EXPECT_EQ(ini.ReadLong("none", "missing", 7), 7);
    EXPECT_EQ(ini.ReadLong("S", "missing", -7), -7);
    // A default is held to the 32-bit range like a value from the file: 5000000000 becomes
    // 2147483647.
    EXPECT_EQ(ini.ReadLong("S", "missing", 5000000000LL), 2147483647);
    EXPECT_EQ(ini.ReadLong("S", "missing", -5000000000LL), -2147483647 - 1);
    // A text default is read by the same rules as a value, so "12abc" gives 12 and "2.5" is
    // rounded to 2.
    EXPECT_EQ(ini.ReadLong("S", "missing", "12abc"), 12);
    EXPECT_EQ(ini.ReadLong("S", "missing", "abc"), 0);
    EXPECT_EQ(ini.ReadLong("S", "missing", "2.5"), 2);
    EXPECT_EQ(ini.ReadLong("S", "empty", 7), 0);  // an empty value is still the key's value
}

TEST(clsINIRead, ReadStringDefaults) {
    const TempDir dir;
    const clsINI ini = LoadText(dir, "[S]\r\nempty=\r\nk=v\r\n");
    EXPECT_EQ(ini.ReadString("S", "missing"), "");
    EXPECT_EQ(ini.ReadString("S", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("none", "k", "dflt"), "dflt");
    // A numeric default comes back as its decimal text.
    EXPECT_EQ(ini.ReadString("S", "missing", 42), "42");
    EXPECT_EQ(ini.ReadString("S", "missing", -5), "-5");
    EXPECT_EQ(ini.ReadString("S", "missing", 0), "0");
    // The default stands in for a missing key, not for an empty value.
    EXPECT_EQ(ini.ReadString("S", "empty", "dflt"), "");
    EXPECT_EQ(ini.ReadString("S", "empty", 42), "");
    EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "v");
}

TEST(clsINIRead, NumbersOutOfRangeRaiseError9) {
    const TempDir dir;
    clsINI ini = LoadText(dir, "[S]\r\nk=v\r\n");
    // Takes a call of whatever return type. ADD_FAILURE does not leave the test, so the calls
    // after a failing one are still checked.
    const auto expectError9 = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), ErrSubscriptOutOfRange);
        }
    };
    expectError9([&] { ini.SectionName(-1); });
    // The document has one section, so 0 is the last valid index; section and key indexes start at
    // zero.
    expectError9([&] { ini.SectionName(1); });
    expectError9([&] { ini.KeyName("S", 1); });
    expectError9([&] { ini.KeyName("S", -1); });
    // The form with a third argument renames the key. It has to refuse the index before changing
    // anything, which the last check confirms.
    expectError9([&] { ini.KeyName("S", 1, "x"); });
    EXPECT_EQ(KeyNames(ini, "S"), std::vector<std::string>{"k"});
}

// ---- Edits and saving ----

TEST(clsINIEdit, WriteValueKeepsTheKeyInPlaceAndAppendsNewSections) {
    const TempDir dir;
    clsINI ini = LoadText(dir, "[S]\r\n1=a\r\n2=b\r\n");
    // A key that exists gets its new value where it stands. The new key 0 below is sorted in
    // before 1, and the new section T goes to the end of the document.
    ini.WriteValue("S", "1", "changed");
    ini.WriteValue("T", "x", "new");
    ini.WriteValue("S", "0", "first");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[S]\r\n0=first\r\n1=changed\r\n2=b\r\n\r\n[T]\r\nx=new\r\n");
}

TEST(clsINIEdit, DeletesRewriteTheFileAlsoWhenNothingWasRemoved) {
    const TempDir dir;
    clsINI ini = LoadText(dir, ";comment\r\n[A]\r\nk=1\r\nk=2\r\n[B]\r\ny=2\r\n");
    // Nothing matches, yet the document is saved: the comment line, which it never held,
    // disappears from the file.
    ini.DeleteSection("none");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[A]\r\nk=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n");

    // Changes the file behind the document's back. When the old sections return after a delete
    // that finds nothing, the whole file must have been written from memory.
    dir.WriteText("doc.ini", ";comment again\r\n");
    ini.DeleteKey("A", "none");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[A]\r\nk=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n");

    // Removes one key per call, the first of that name, so the second k with value 2 comes into
    // view.
    ini.DeleteKey("A", "k");
    EXPECT_EQ(ini.ReadString("A", "k"), "2");
    // Deleting from an unknown section raises no error.
    ini.DeleteKey("none", "k");
    ini.DeleteSection("A");
    EXPECT_EQ(dir.ReadText("doc.ini"), "[B]\r\ny=2\r\n");
    // Without sections the document saves as no bytes at all, and the file itself stays.
    ini.DeleteSection("B");
    EXPECT_TRUE(fs::exists(ToFsPath(dir.File("doc.ini"))));
    EXPECT_EQ(dir.Read("doc.ini").size(), 0u);
}

TEST(clsINIEdit, EmptyDocumentSavesAnEmptyFile) {
    const TempDir dir;
    clsINI ini;
    ini.LoadINI(dir.File("empty.ini"));
    // No edit has been made and the file does not exist, yet an explicit save creates it.
    ini.SaveFile();
    ASSERT_TRUE(fs::exists(ToFsPath(dir.File("empty.ini"))));
    EXPECT_EQ(dir.Read("empty.ini").size(), 0u);
}

TEST(clsINIEdit, WithoutAllowSaveFileEditsStayInMemory) {
    const TempDir dir;
    // The comment line is the witness: a save would drop it, so finding this text unchanged proves
    // that nothing was written.
    const std::string original = ";keep\r\n[A]\r\nx=1\r\n";
    clsINI ini = LoadText(dir, original);
    EXPECT_TRUE(ini.AllowSaveFile());
    ini.AllowSaveFile(false);
    ini.WriteValue("A", "y", "2");
    ini.DeleteKey("A", "x");
    ini.WriteValue("B", "z", "3");
    ini.DeleteSection("B");
    // The switch also holds back a direct call of SaveFile, not just the saves made by edits.
    ini.SaveFile();
    EXPECT_EQ(dir.ReadText("doc.ini"), original);
    EXPECT_EQ(ini.ReadString("A", "y"), "2");
    EXPECT_EQ(ini.ReadString("A", "x"), "");

    ini.AllowSaveFile(true);  // does not save by itself
    EXPECT_EQ(dir.ReadText("doc.ini"), original);
    ini.SaveFile();
    // The one save writes the result of the edits made meanwhile: x is gone, y is there, and B
    // came and went in memory.
    EXPECT_EQ(dir.ReadText("doc.ini"), "[A]\r\ny=2\r\n");
}

TEST(clsINIEdit, KeyNameRenamesInPlaceWithoutSaving) {
    const TempDir dir;
    const std::string original = "[S]\r\n1=a\r\n2=b\r\n";
    clsINI ini = LoadText(dir, original);
    // The key keeps its place: 9 now stands before 2, as renaming does not sort again.
    ini.KeyName("S", 0, "9");
    // An unknown section is passed over without an error and without being created.
    ini.KeyName("none", 0, "x");
    EXPECT_EQ(KeyNames(ini, "S"), (std::vector<std::string>{"9", "2"}));
    EXPECT_EQ(ini.ReadString("S", "9"), "a");
    EXPECT_EQ(ini.ReadString("S", "1"), "");
    EXPECT_EQ(dir.ReadText("doc.ini"), original);
    ini.SaveFile();
    EXPECT_EQ(dir.ReadText("doc.ini"), "[S]\r\n9=a\r\n2=b\r\n");

    // A key added later is placed by the new name: 5 stops at 9.
    ini.WriteValue("S", "5", "c");
    EXPECT_EQ(KeyNames(ini, "S"), (std::vector<std::string>{"5", "9", "2"}));
}

// ---- Failed saves ----

TEST(clsINISaveFailure, ReportsAndLeavesNothingBehind) {
    const TempDir dir;
    fs::create_directory(ToFsPath(dir.File("folder.ini")));
    // A file inside lets the test see that a failed save neither empties nor replaces the folder
    // standing in its way.
    dir.WriteText(JoinPath("folder.ini", "inside.txt"), "untouched");
    // Two ways to fail: the parent folder does not exist, or the target is itself a folder.
    const std::string paths[] = {JoinPath(dir.File("missing"), "doc.ini"), dir.File("folder.ini")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // A new recorder for each path, so the count starts at zero.
        RecordingReporter reporter;
        clsINI ini;
        ini.LoadINI(path);
        ini.WriteValue("Settings", "OpenPath", "x");
        ASSERT_EQ(reporter.reports.size(), 1u);
        EXPECT_EQ(reporter.reports[0].first, "Could not save INI file.");
        // The report is the name of the method followed by the system's description, which is
        // obtained by trying the same path again.
        EXPECT_EQ(reporter.reports[0].second, "clsINI.SaveFile: " + WriteFailureDescription(path));
        EXPECT_EQ(ini.ReadString("Settings", "OpenPath"), "x");  // the document keeps the edit
    }
    // Neither the folder "missing" nor a temporary file may have been created by the failed saves.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"folder.ini"});
    EXPECT_EQ(FolderEntries(dir.File("folder.ini")), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(dir.ReadText(JoinPath("folder.ini", "inside.txt")), "untouched");
}

TEST(clsINISaveFailure, ExistingFileStaysWholeWhenItCannotBeReplaced) {
    const TempDir dir;
    const std::string original = "[Settings]\r\nOpenPath=old\r\n";
    clsINI ini = LoadText(dir, original);
    // The folder can still be read and entered, but no entry can be created or replaced in it.
    // doc.ini keeps its own mode, so the save has to fail because of the folder.
    fs::permissions(ToFsPath(dir.Path()), fs::perms::owner_read | fs::perms::owner_exec);
    // Root can write here in spite of the mode. The probe finds that out, removes its own file and
    // skips the test.
    if (std::FILE* probe = std::fopen(dir.File("probe").c_str(), "wb")) {
        std::fclose(probe);
        fs::remove(ToFsPath(dir.File("probe")));
        GTEST_SKIP() << "folder permissions do not stop this user from writing";
    }
    RecordingReporter reporter;
    ini.WriteValue("Settings", "OpenPath", "new");
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].first, "Could not save INI file.");
    // Searching backwards from position 0 can match just at the start, so this checks the prefix
    // and leaves the system's wording open.
    EXPECT_EQ(reporter.reports[0].second.rfind("clsINI.SaveFile: ", 0), 0u);
    EXPECT_EQ(dir.ReadText("doc.ini"), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"doc.ini"});
}

TEST(clsINISaveFailure, DocumentWithoutFileNameReportsInsteadOfWriting) {
    RecordingReporter reporter;
    const fs::path before = fs::current_path();
    const TempDir dir;
    // Working in an empty folder makes a file written under a relative or empty name visible in
    // the final check.
    fs::current_path(ToFsPath(dir.Path()));
    clsINI ini;
    ini.WriteValue("S", "k", "v");
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // later tests in the temporary folder.
    fs::current_path(before);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].second, "clsINI.SaveFile: the INI document has no file name.");
    EXPECT_TRUE(FolderEntries(dir.Path()).empty());
}

TEST(clsINISaveFailure, DefaultReporterWritesToStandardError) {
    // Passing nullptr selects the built-in reporter. The former one is kept, as the setting is
    // shared by all documents.
    const IniSaveErrorReporter previous = SetIniSaveErrorReporter(nullptr);
    const TempDir dir;
    const std::string path = JoinPath(dir.File("missing"), "doc.ini");
    clsINI ini;
    ini.LoadINI(path);
    ::testing::internal::CaptureStderr();
    // The capture surrounds just this call, so the text compared below is what the failed save
    // wrote.
    ini.SaveFile();
    const std::string written = ::testing::internal::GetCapturedStderr();
    SetIniSaveErrorReporter(previous);
    // The line is the title, a colon and a blank, then the text. The title ends in a full stop of
    // its own, hence the ".:" in the middle.
    EXPECT_EQ(written, "Could not save INI file.: clsINI.SaveFile: " + WriteFailureDescription(path) + "\n");
}

}  // namespace
}  // namespace gf
