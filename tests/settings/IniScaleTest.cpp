// Tests of IniDocument with many keys and sections: every edit compared with a plain list kept by
// the insertion rule, lookups with duplicates, and large documents saved and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/TempDir.h"
#include "settings/IniDocument.h"

namespace gf {
namespace {

using test::TempDir;

// A key name and how the rule reads it, worked out by hand.
struct NameCase {
    std::string name;
    bool numeric;
    int32_t value;
};

const std::vector<NameCase>& handNames() {
    static const std::vector<NameCase> names = {
        {"1", true, 1},      {"2", true, 2},       {"10", true, 10},     {" 3", true, 3},     {"3 ", true, 3},
        {"2.5", true, 2},    {"3.5", true, 4},     {"-1", true, -1},     {"1e1", true, 10},   {"007", true, 7},
        {"+4", true, 4},     {".5", true, 0},      {"a", false, 0},      {"b", false, 0},     {"B", false, 0},
        {" x", false, 0},    {"_", false, 0},      {"1a", false, 0},     {"", false, 0},      {"a b", false, 0},
        {"zz", false, 0},    {"0x10", false, 0},   {"1,000", false, 0},  {"\xe9t\xe9", false, 0}, {"Z", false, 0},
    };
    return names;
}

// The keys of one section as the rule places them, one by one from the start.
class ModelSection {
public:
    struct Key {
        NameCase name;
        std::string value;
    };

    void add(const NameCase& name, const std::string& value) {
        size_t at = 0;
        for (; at < keys_.size(); ++at) {
            const NameCase& there = keys_[at].name;
            if (name.numeric ? (!there.numeric || there.value > name.value) : there.name > name.name) break;
        }
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), Key{name, value});
    }
    int find(const std::string& name) const {
        for (size_t k = 0; k < keys_.size(); ++k)
            if (keys_[k].name.name == name) return static_cast<int>(k);
        return -1;
    }
    std::vector<Key>& keys() { return keys_; }

private:
    std::vector<Key> keys_;
};

void expectSame(const IniDocument& ini, const std::string& section, ModelSection& model) {
    ASSERT_EQ(ini.keyCount(section), static_cast<int32_t>(model.keys().size()));
    for (size_t k = 0; k < model.keys().size(); ++k)
        ASSERT_EQ(ini.keyName(section, static_cast<int32_t>(k)), model.keys()[k].name.name) << "key " << k;
    for (const NameCase& name : handNames()) {
        const int k = model.find(name.name);
        ASSERT_EQ(ini.readString(section, name.name, "(none)"),
                  k < 0 ? std::string("(none)") : model.keys()[static_cast<size_t>(k)].value)
            << "[" << name.name << "]";
    }
}

TEST(IniScaleTest, EditsInAnyOrderPlaceKeysAsTheRuleDoes) {
    std::mt19937 random(20260101);
    const auto& names = handNames();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        IniDocument ini;
        ini.setAllowSave(false);
        ModelSection model;
        for (int step = 0; step < 600; ++step) {
            const NameCase& name = names[random() % names.size()];
            const std::string value = "v" + std::to_string(step);
            switch (random() % 8) {
                case 0: {  // remove the first key of a name
                    ini.deleteKey("S", name.name);
                    const int k = model.find(name.name);
                    if (k >= 0) model.keys().erase(model.keys().begin() + k);
                    break;
                }
                case 1: {  // rename a key in place
                    if (model.keys().empty()) break;
                    const size_t k = random() % model.keys().size();
                    ini.setKeyName("S", static_cast<int32_t>(k), name.name);
                    model.keys()[k].name = name;
                    break;
                }
                default: {  // set a value, adding the key when it is new
                    ini.writeValue("S", name.name, value);
                    const int k = model.find(name.name);
                    if (k < 0) {
                        model.add(name, value);
                    } else {
                        model.keys()[static_cast<size_t>(k)].value = value;
                    }
                }
            }
            if (step % 50 == 49) expectSame(ini, "S", model);
        }
        expectSame(ini, "S", model);
    }
}

TEST(IniScaleTest, LoadedLinesWithDuplicatesInAnyOrderArePlacedAsTheRuleDoes) {
    TempDir dir;
    std::mt19937 random(7);
    const auto& names = handNames();
    for (const size_t count : {size_t{5}, size_t{40}, size_t{3000}}) {
        SCOPED_TRACE(count);
        ModelSection model;
        std::string text = "[S]\r\n";
        for (size_t i = 0; i < count; ++i) {
            const NameCase& name = names[random() % names.size()];
            const std::string value = std::to_string(i);
            text += name.name + "=" + value + "\r\n";
            model.add(name, value);
        }
        dir.writeText("big.ini", text);
        IniDocument ini;
        ini.load(dir.file("big.ini"));
        expectSame(ini, "S", model);
    }
}

TEST(IniScaleTest, KeysOfFewNamesRepeatedThousandsOfTimesStayFirstMatchFirstThroughEdits) {
    // Names the rule keeps apart from one another in different ways: " x" stops numbers ahead of
    // it, so a later "1" can land before an earlier one.
    const auto& all = handNames();
    std::vector<NameCase> names;
    for (const char* n : {"1", "2.5", " x", "a", "1a"})
        names.push_back(*std::find_if(all.begin(), all.end(), [&](const NameCase& c) { return c.name == n; }));
    std::mt19937 random(5);
    TempDir dir;
    ModelSection model;
    std::string text = "[S]\r\n";
    for (int i = 0; i < 3000; ++i) {
        const NameCase& name = names[random() % names.size()];
        text += name.name + "=" + std::to_string(i) + "\r\n";
        model.add(name, std::to_string(i));
    }
    dir.writeText("repeated.ini", text);
    IniDocument ini;
    ini.load(dir.file("repeated.ini"));
    ini.setAllowSave(false);
    expectSame(ini, "S", model);

    for (int step = 0; step < 400; ++step) {
        // Now and then a name of the wider table, so that names come and go.
        const std::vector<NameCase>& pool = random() % 4 == 0 ? all : names;
        const NameCase& name = pool[random() % pool.size()];
        switch (random() % 3) {
            case 0: {  // the next key of the name becomes the first
                ini.deleteKey("S", name.name);
                const int k = model.find(name.name);
                if (k >= 0) model.keys().erase(model.keys().begin() + k);
                break;
            }
            case 1: {  // the renamed key may now be the first of its new name, or leave its old name's first
                const size_t k = random() % model.keys().size();
                ini.setKeyName("S", static_cast<int32_t>(k), name.name);
                model.keys()[k].name = name;
                break;
            }
            default: {
                ini.writeValue("S", name.name, "w" + std::to_string(step));
                const int k = model.find(name.name);
                if (k < 0) {
                    model.add(name, "w" + std::to_string(step));
                } else {
                    model.keys()[static_cast<size_t>(k)].value = "w" + std::to_string(step);
                }
            }
        }
        if (step % 40 == 39) expectSame(ini, "S", model);
    }
    expectSame(ini, "S", model);
}

// Names made with a known reading: numbers in several spellings (duplicates of values and of
// names among them), and words, all of which sort after the digits.
std::vector<NameCase> numbersAndWords(int numbers, int words) {
    std::vector<NameCase> names;
    for (int i = 0; i < numbers; ++i) {
        const int v = i * 7 % 1000 - 300;  // values repeat every 1000 names
        const std::string digits = std::to_string(v);
        switch (i % 5) {
            case 0: names.push_back({digits, true, v}); break;
            case 1: names.push_back({" " + digits, true, v}); break;
            case 2: names.push_back({digits + ".0", true, v}); break;
            case 3: names.push_back({digits + ".5", true, v + (v % 2 != 0 && v > 0 ? 1 : 0) - (v % 2 != 0 && v < 0 ? 1 : 0)}); break;
            default: names.push_back({"1e" + std::to_string(i % 4), true, i % 4 == 0 ? 1 : i % 4 == 1 ? 10 : i % 4 == 2 ? 100 : 1000});
        }
    }
    const char* stems[] = {"w", "Key", "_", "zz", "key"};
    for (int i = 0; i < words; ++i) names.push_back({stems[i % 5] + std::to_string(i % 700), false, 0});
    return names;
}

struct ScrambleCase {
    const char* what;
    int numbers;
    int words;
    // Non-numeric names that sort before the names of some numbers, and where (as a fraction of
    // the lines) they stand: the rule puts them among the numbers.
    std::vector<std::pair<double, NameCase>> lowWords;
};

void PrintTo(const ScrambleCase& c, std::ostream* out) { *out << c.what; }

class ScrambledLines : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambledLines, LoadIntoTheOrderOfTheRuleAndTakeLaterEditsAsTheRuleDoes) {
    const ScrambleCase& c = GetParam();
    std::vector<NameCase> lines = numbersAndWords(c.numbers, c.words);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(11));
    for (const auto& [where, name] : c.lowWords)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where * static_cast<double>(lines.size())), name);

    TempDir dir;
    ModelSection model;
    std::string text = "[Before]\r\nk=v\r\n[S]\r\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string value = "v" + std::to_string(i);
        text += lines[i].name + "=" + value + "\r\n";
        model.add(lines[i], value);
    }
    text += "[After]\r\nk=w\r\n";
    dir.writeText("scrambled.ini", text);
    IniDocument ini;
    ini.setAllowSave(false);
    ini.load(dir.file("scrambled.ini"));

    const auto expectModel = [&] {
        ASSERT_EQ(ini.keyCount("S"), static_cast<int32_t>(model.keys().size()));
        for (size_t k = 0; k < model.keys().size(); ++k)
            ASSERT_EQ(ini.keyName("S", static_cast<int32_t>(k)), model.keys()[k].name.name) << "key " << k;
        // The first key of a name wins; every 7th name is enough to meet the duplicates.
        for (size_t k = 0; k < model.keys().size(); k += 7) {
            const std::string& name = model.keys()[k].name.name;
            ASSERT_EQ(ini.readString("S", name), model.keys()[static_cast<size_t>(model.find(name))].value) << name;
        }
    };
    expectModel();
    EXPECT_EQ(ini.readString("Before", "k"), "v");
    EXPECT_EQ(ini.readString("After", "k"), "w");

    // The tree built while loading answers the rule for new keys as one built key by key would.
    const std::vector<NameCase> added = {{"12", true, 12},  {"w5", false, 0},  {" 1a", false, 0}, {"-2.5", true, -2},
                                         {"0", true, 0},    {"Key9", false, 0}, {"9a", false, 0}, {"2000000", true, 2000000}};
    for (const NameCase& name : added) {
        const std::string value = "new " + name.name;
        ini.writeValue("S", name.name, value);
        const int k = model.find(name.name);
        if (k < 0) {
            model.add(name, value);
        } else {
            model.keys()[static_cast<size_t>(k)].value = value;
        }
    }
    ini.setKeyName("S", 3, "zzz");
    model.keys()[3].name = {"zzz", false, 0};
    ini.writeValue("S", "zzy", "after the rename");
    model.add({"zzy", false, 0}, "after the rename");
    const std::string removed = model.keys()[1].name.name;
    ini.deleteKey("S", removed);
    model.keys().erase(model.keys().begin() + model.find(removed));
    expectModel();
}

INSTANTIATE_TEST_SUITE_P(
    IniScaleTest, ScrambledLines,
    testing::Values(ScrambleCase{"NumbersOnly", 3000, 0, {}}, ScrambleCase{"WordsOnly", 0, 3000, {}},
                    ScrambleCase{"NumbersAndWords", 2000, 1500, {}},
                    ScrambleCase{"LowWordFirst", 2000, 1500, {{0.0, {"1a", false, 0}}}},
                    ScrambleCase{"LowWordsMidway", 2000, 1500, {{0.5, {" x", false, 0}}, {0.6, {"-x", false, 0}}}},
                    ScrambleCase{"LowWordLast", 2000, 1500, {{1.0, {"5b", false, 0}}}},
                    ScrambleCase{"FewKeys", 9, 6, {{0.5, {"3c", false, 0}}}}),
    [](const testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.what); });

TEST(IniScaleTest, ManyNumericKeysComeOutInOrderOfValueWhateverTheLineOrder) {
    TempDir dir;
    constexpr int kCount = 20000;
    std::vector<int> values(kCount);
    for (int i = 0; i < kCount; ++i) values[static_cast<size_t>(i)] = i - kCount / 2;
    std::shuffle(values.begin(), values.end(), std::mt19937(3));
    std::string text = "[Codes]\r\n";
    for (const int v : values) text += std::to_string(v) + "=c" + std::to_string(v) + "\r\n";
    text += "name=last\r\n";
    dir.writeText("codes.ini", text);
    IniDocument ini;
    ini.load(dir.file("codes.ini"));
    ASSERT_EQ(ini.keyCount("Codes"), kCount + 1);
    for (int k = 0; k < kCount; ++k) ASSERT_EQ(ini.keyName("Codes", k), std::to_string(k - kCount / 2));
    EXPECT_EQ(ini.keyName("Codes", kCount), "name");
    EXPECT_EQ(ini.readString("Codes", "-17"), "c-17");
    EXPECT_EQ(ini.readString("Codes", "name"), "last");
}

TEST(IniScaleTest, ManySectionsWithRepeatedNamesAreFoundFirstMatchFirst) {
    TempDir dir;
    constexpr int kCount = 30000;
    std::string text;
    for (int s = 0; s < kCount; ++s) text += "[S" + std::to_string(s % (kCount / 3)) + "]\r\nk=" + std::to_string(s) + "\r\n";
    dir.writeText("many.ini", text);
    IniDocument ini;
    ini.setAllowSave(false);
    ini.load(dir.file("many.ini"));
    ASSERT_EQ(ini.sectionCount(), kCount);
    EXPECT_EQ(ini.readString("S0", "k"), "0");
    EXPECT_EQ(ini.readString("S9999", "k"), "9999");
    EXPECT_EQ(ini.readString("S10000", "k", "none"), "none");
    // Removing the first of three sections named S5 makes the second one the first.
    ini.deleteSection("S5");
    EXPECT_EQ(ini.readString("S5", "k"), std::to_string(5 + kCount / 3));
    EXPECT_EQ(ini.sectionName(5), "S6");
    ini.deleteSection("S5");
    ini.deleteSection("S5");
    EXPECT_EQ(ini.readString("S5", "k", "gone"), "gone");
    EXPECT_EQ(ini.sectionCount(), kCount - 3);
    // A section added now comes last, and an earlier one of its name stays the one found.
    ini.writeValue("S7", "k", "new");
    EXPECT_EQ(ini.readString("S7", "k"), "new");
    ini.writeValue("T", "k", "t");
    EXPECT_EQ(ini.sectionName(ini.sectionCount() - 1), "T");
}

}  // namespace
}  // namespace gf
