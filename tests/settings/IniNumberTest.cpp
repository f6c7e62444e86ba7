// Tests of reading INI values as numbers: blanks inside the number text, and number defaults with
// a fraction for ReadString and ReadLong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "settings/IniDocument.h"

namespace gf {
namespace {

// The document has no file name, so saving is switched off before the value is written; otherwise
// the write would report a failed save.
IniDocument documentWith(const std::string& value) {
    IniDocument ini;
    ini.setAllowSave(false);
    ini.writeValue("S", "k", value);
    return ini;
}

TEST(IniNumberTest, BlanksTabsAndLineFeedsArePassedOverAnywhereInTheNumber) {
    struct Case {
        const char* value;
        int32_t expected;
    };
    // Blanks, tabs and line feeds are skipped even between a sign, the digits, the point and the
    // exponent: "3 .5" is 3.5 and gives 4, "1e - 2" is 0.01 and gives 0. A carriage return is not
    // skipped, so "1\r2" stops at 1, and a second sign ends the number before any digit, so "- -5"
    // gives 0.
    const Case cases[] = {
        {"1 2", 12},        {"- 5", -5},         {"+ 7", 7},          {"1\t2\n3", 123},    {"2 . 5", 2},
        {"3 .5", 4},        {"1 e 3", 1000},     {"1e - 2", 0},       {"12 abc 3", 12},    {" \t\n", 0},
        {"1 2x3", 12},      {"\n-\n1\n", -1},    {"1\r2", 1},         {"- -5", 0},         {"9 9 9 9 9 9 9 9 9 9", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(documentWith(c.value).readLong("S", "k", 77), c.expected) << '"' << c.value << '"';
    // A text default is read the same way.
    EXPECT_EQ(documentWith("x").readLong("S", "missing", "4 2"), 42);
}

TEST(IniNumberTest, ANumberDefaultWithAFractionKeepsItInTheTextForm) {
    const IniDocument ini = documentWith("v");
    struct Case {
        double value;
        const char* text;
    };
    // The text is the short decimal form: 0.1 shows no trailing digits of its binary value, and
    // 3.0 loses its point.
    const Case cases[] = {
        {2.5, "2.5"}, {-0.25, "-0.25"}, {0.1, "0.1"}, {3.0, "3"}, {-7.0, "-7"}, {1234567.125, "1234567.125"},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.readString("S", "missing", c.value), c.text) << c.value;
    EXPECT_EQ(ini.readString("S", "missing", 2.5f), "2.5");
    EXPECT_EQ(ini.readString("S", "missing", 42), "42");
    EXPECT_EQ(ini.readString("S", "missing", 42u), "42");
    EXPECT_EQ(ini.readString("S", "k", 2.5), "v");
}

TEST(IniNumberTest, ANumberDefaultOfReadLongIsRoundedHalfToEven) {
    const IniDocument ini = documentWith("v");
    struct Case {
        double value;
        int32_t expected;
    };
    // 2147483646.5 lies between two valid results and goes to the even one, 2147483646. Values
    // past either end, infinity included, stop at that end, and NaN gives 0.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},   {-2.5, -2},      {-3.5, -4},      {0.5, 0},          {-0.5, 0},
        {1.5, 2},   {2.4, 2},   {2.6, 3},        {-2.6, -3},      {7.0, 7},          {1e20, 2147483647},
        {-1e20, -2147483647 - 1},                {2147483646.5, 2147483646},         {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.readLong("S", "missing", c.value), c.expected) << c.value;
    EXPECT_EQ(ini.readLong("S", "missing", std::numeric_limits<double>::infinity()), 2147483647);
    EXPECT_EQ(ini.readLong("S", "missing", 5000000000ULL), 2147483647);
    // The key's own value wins over any default.
    EXPECT_EQ(documentWith("9").readLong("S", "k", 2.5), 9);
}

}  // namespace
}  // namespace gf
