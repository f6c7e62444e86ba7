// Fuzz target: an INI document read from the input, checked against its saved text (sections,
// counts, keys looked up by number and by name), and that text read again.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FuzzSupport.h"
#include "settings/IniDocument.h"

namespace {

using gf::IniDocument;

struct Key {
    std::string_view name;
    std::string_view value;
};

struct Section {
    std::string_view name;
    std::vector<Key> keys;
};

// The sections and keys of a saved text, read apart here without the document: "[name]" heads,
// "name=value" keys (no loaded key name begins with "[" or ";" or holds "="), lines ending in CR LF,
// an empty line between sections.
std::vector<Section> savedSections(std::string_view text) {
    std::vector<Section> sections;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        if (end == std::string_view::npos) std::abort();  // every saved line ends in CR LF
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']') std::abort();
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || sections.empty()) std::abort();
        sections.back().keys.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return sections;
}

// The document answers for what its saved text holds: every section by number, the key count
// of the first section of each name, and for up to 32 keys spread over each such section its
// name by number and, through the name, the value of the first key of that name.
void checkLookups(const IniDocument& ini, const std::vector<Section>& sections) {
    constexpr size_t kSampled = 32;
    if (ini.sectionCount() != static_cast<int32_t>(sections.size())) std::abort();
    std::unordered_set<std::string_view> seen;
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        if (ini.sectionName(static_cast<int32_t>(s)) != section.name) std::abort();
        if (!seen.insert(section.name).second) continue;  // lookups reach the first of a name
        const std::string name(section.name);
        if (ini.keyCount(name) != static_cast<int32_t>(section.keys.size())) std::abort();
        if (section.keys.empty()) continue;
        const size_t step = std::max<size_t>(1, section.keys.size() / kSampled);
        std::unordered_map<std::string_view, std::string_view> firstValues;
        for (size_t k = 0; k < section.keys.size(); k += step) firstValues.emplace(section.keys[k].name, std::string_view());
        for (const Key& key : section.keys) {
            const auto it = firstValues.find(key.name);
            if (it != firstValues.end() && it->second.data() == nullptr) it->second = key.value.empty() ? "" : key.value;
        }
        for (size_t k = 0; k < section.keys.size(); k += step) {
            const std::string keyName(section.keys[k].name);
            if (ini.keyName(name, static_cast<int32_t>(k)) != keyName) std::abort();
            if (ini.readString(name, keyName, "default") != firstValues[section.keys[k].name]) std::abort();
            (void)ini.readLong(name, keyName);
            (void)ini.readLong(name, keyName, "12abc");
        }
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks and tabs, an optional sign, digits with an optional point and fraction (or a point and
// digits), an optional exponent, blanks and tabs: a name the insertion rule takes as a number.
bool looksNumeric(std::string_view name) {
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < name.size() && (name[i] == ' ' || name[i] == '\t')) ++i;
    };
    const auto digits = [&] {
        const size_t from = i;
        while (i < name.size() && isDigit(name[i])) ++i;
        return i > from;
    };
    skipBlanks();
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) ++i;
    const bool whole = digits();
    bool fraction = false;
    if (i < name.size() && name[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction) return false;
    if (i < name.size() && (name[i] == 'e' || name[i] == 'E')) {
        ++i;
        if (i < name.size() && (name[i] == '+' || name[i] == '-')) ++i;
        if (!digits()) return false;
    }
    skipBlanks();
    return i == name.size();
}

// The insertion rule gives one sorted order (numeric names by value, then the others by bytes)
// exactly while every name is a number or begins with a letter; only then does a reload of the
// saved keys reproduce their order. Otherwise the order may depend on the order of the lines.
bool orderIsStable(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        const unsigned char first = key.name.empty() ? 0 : static_cast<unsigned char>(key.name[0]);
        const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
        if (!letter && !looksNumeric(key.name)) return false;
    }
    return true;
}

// Without a stable order the same lines must come back, duplicates and values included, in
// any order.
bool sameKeys(std::vector<Key> a, std::vector<Key> b, bool ordered) {
    const auto same = [](const Key& x, const Key& y) { return x.name == y.name && x.value == y.value; };
    if (a.size() != b.size()) return false;
    if (!ordered) {
        const auto before = [](const Key& x, const Key& y) { return x.name != y.name ? x.name < y.name : x.value < y.value; };
        std::sort(a.begin(), a.end(), before);
        std::sort(b.begin(), b.end(), before);
    }
    return std::equal(a.begin(), a.end(), b.begin(), same);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    gf::fuzz::setDefaultMaxLength(argc, argv, gf::fuzz::kTextMaxLength);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        IniDocument first;
        first.loadText(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string saved = first.text();
        const std::vector<Section> loaded = savedSections(saved);
        checkLookups(first, loaded);
        // Lookups of what is not there give the defaults. A section name holds no line end, as
        // every line end ends its head, so no input can make this one.
        if (first.readString("no such\nsection", "k", "d") != "d") std::abort();
        if (first.keyCount("no such\rsection") != 0) std::abort();

        // What a save writes reads back as the same document.
        IniDocument second;
        second.loadText(saved);
        const std::string savedAgain = second.text();
        const std::vector<Section> reloaded = savedSections(savedAgain);
        if (loaded.size() != reloaded.size()) std::abort();
        for (size_t s = 0; s < loaded.size(); ++s) {
            if (loaded[s].name != reloaded[s].name) std::abort();
            if (!sameKeys(loaded[s].keys, reloaded[s].keys, orderIsStable(loaded[s].keys))) std::abort();
        }
    });
    return 0;
}
