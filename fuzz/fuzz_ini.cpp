// Fuzz target: an INI document loaded, every section and key looked up, saved and loaded again.
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/FileSystem.h"
#include "settings/IniDocument.h"

namespace {

using gf::IniDocument;

struct Key {
    std::string name;
    std::string value;
    bool operator==(const Key& o) const { return name == o.name && value == o.value; }
};

struct Section {
    std::string name;
    std::vector<Key> keys;
};

// Every section of the document with the keys a reader sees for it. Sections are reached by
// number; their keys through the name, which leads to the first section of that name.
std::vector<Section> snapshot(const IniDocument& ini) {
    std::vector<Section> sections;
    for (int32_t s = 0; s < ini.sectionCount(); ++s) {
        Section section{ini.sectionName(s), {}};
        const int32_t keys = ini.keyCount(section.name);
        for (int32_t k = 0; k < keys; ++k) {
            Key key{ini.keyName(section.name, k), {}};
            key.value = ini.readString(section.name, key.name, "default");
            (void)ini.readLong(section.name, key.name);
            (void)ini.readLong(section.name, key.name, "12abc");
            section.keys.push_back(key);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

// The insertion rule gives one sorted order (numeric names by value, then the others by bytes)
// exactly while every name is a number or begins with a letter; only then does a reload of the
// saved keys reproduce their order. Otherwise the order may depend on the order of the lines.
bool orderIsStable(const std::vector<Key>& keys) {
    static const std::regex numeric(R"(^[ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$)");
    for (const Key& key : keys) {
        const unsigned char first = key.name.empty() ? 0 : static_cast<unsigned char>(key.name[0]);
        const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
        if (!letter && !std::regex_match(key.name, numeric)) return false;
    }
    return true;
}

// Without a stable order, the same names must come back; a value is reached through its name, so
// only the values of names that occur once are comparable.
bool sameKeys(std::vector<Key> a, std::vector<Key> b, bool ordered) {
    if (ordered) return a == b;
    if (a.size() != b.size()) return false;
    std::stable_sort(a.begin(), a.end(), [](const Key& x, const Key& y) { return x.name < y.name; });
    std::stable_sort(b.begin(), b.end(), [](const Key& x, const Key& y) { return x.name < y.name; });
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name) return false;
        const bool unique = (i == 0 || a[i - 1].name != a[i].name) && (i + 1 == a.size() || a[i + 1].name != a[i].name);
        if (unique && a[i].value != b[i].value) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile("fuzz.ini", data, size);
    const std::string path = joinPath(fuzz::scratchFolder(), "fuzz.ini");

    fuzz::expectOnlyRuntimeErrors([&] {
        IniDocument first;
        // The scratch folder is always writable: a failed save is a fault here.
        first.setSaveErrorReporter([](const std::string&, const std::string&) { std::abort(); });
        first.load(path);
        const std::vector<Section> loaded = snapshot(first);
        // Lookups of what is not there give the defaults. A section name holds no line end, as
        // every line end ends its head, so no input can make this one.
        if (first.readString("no such\nsection", "k", "d") != "d") std::abort();
        if (first.keyCount("no such\rsection") != 0) std::abort();

        first.save();
        IniDocument second;
        second.load(path);
        const std::vector<Section> reloaded = snapshot(second);

        if (loaded.size() != reloaded.size()) std::abort();
        for (size_t s = 0; s < loaded.size(); ++s) {
            if (loaded[s].name != reloaded[s].name) std::abort();
            if (!sameKeys(loaded[s].keys, reloaded[s].keys, orderIsStable(loaded[s].keys))) std::abort();
        }
    });
    return 0;
}
