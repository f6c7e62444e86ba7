// Fuzz target: an INI document read from the input, checked against its saved text (sections,
// counts, keys looked up by number and by name), and that text read again.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <functional>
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
    // "name=value", which tells the pair apart (no name holds "=").
    std::string_view line() const {
        return std::string_view(name.data(), name.size() + 1 + value.size());
    }
};

struct Section {
    std::string_view name;
    size_t firstKey = 0;  // its keys in Saved::keys
    size_t keyCount = 0;
};

// One list of keys for all sections: a document of thousands of sections costs one vector, not
// thousands.
struct Saved {
    std::vector<Section> sections;
    std::vector<Key> keys;
};

// The sections and keys of a saved text, read apart here without the document: "[name]" heads,
// "name=value" keys (no loaded key name begins with "[" or ";" or holds "="), lines ending in CR LF,
// an empty line between sections.
Saved savedSections(std::string_view text) {
    Saved saved;
    saved.keys.reserve(text.size() / 3);  // a key line takes 3 bytes at least
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        if (end == std::string_view::npos) std::abort();  // every saved line ends in CR LF
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']') std::abort();
            saved.sections.push_back({line.substr(1, line.size() - 2), saved.keys.size(), 0});
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || saved.sections.empty()) std::abort();
        saved.keys.push_back({line.substr(0, equals), line.substr(equals + 1)});
        ++saved.sections.back().keyCount;
    }
    return saved;
}

// The document answers for what its saved text holds: every section by number, the key count
// of the first section of each name, and for up to 32 keys spread over each such section its
// name by number and, through the name, the value of the first key of that name.
void checkLookups(const IniDocument& ini, const Saved& saved) {
    const std::vector<Section>& sections = saved.sections;
    constexpr size_t kSampled = 32;
    if (ini.sectionCount() != static_cast<int32_t>(sections.size())) std::abort();
    std::unordered_set<std::string_view> seen;
    for (size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        if (ini.sectionName(static_cast<int32_t>(s)) != section.name) std::abort();
        if (!seen.insert(section.name).second) continue;  // lookups reach the first of a name
        const std::string name(section.name);
        if (ini.keyCount(name) != static_cast<int32_t>(section.keyCount)) std::abort();
        if (section.keyCount == 0) continue;
        const Key* const keys = saved.keys.data() + section.firstKey;
        const size_t step = std::max<size_t>(1, section.keyCount / kSampled);
        std::unordered_map<std::string_view, std::string_view> firstValues;
        for (size_t k = 0; k < section.keyCount; k += step) firstValues.emplace(keys[k].name, std::string_view());
        for (size_t k = 0; k < section.keyCount; ++k) {
            const Key& key = keys[k];
            const auto it = firstValues.find(key.name);
            if (it != firstValues.end() && it->second.data() == nullptr) it->second = key.value.empty() ? "" : key.value;
        }
        for (size_t k = 0; k < section.keyCount; k += step) {
            const std::string keyName(keys[k].name);
            if (ini.keyName(name, static_cast<int32_t>(k)) != keyName) std::abort();
            if (ini.readString(name, keyName, "default") != firstValues[keys[k].name]) std::abort();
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
bool orderIsStable(const Key* keys, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const std::string_view name = keys[k].name;
        const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
        const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
        if (!letter && !looksNumeric(name)) return false;
    }
    return true;
}

uint64_t mixed(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// Two sums over the keys' lines that do not depend on their order: equal for the same lines,
// duplicates counted, and for other lines only by a 128-bit accident. A sort would cost
// n log n comparisons of names; this costs one hash a line.
std::pair<uint64_t, uint64_t> linesFingerprint(const Key* keys, size_t count) {
    uint64_t sum = 0;
    uint64_t squares = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint64_t h = mixed(std::hash<std::string_view>{}(keys[k].line()));
        sum += h;
        squares += mixed(h ^ 0x9e3779b97f4a7c15u);
    }
    return {sum, squares};
}

// Without a stable order the same lines must come back, duplicates and values included, in
// any order.
bool sameKeys(const Key* a, const Key* b, size_t count, bool ordered) {
    if (!ordered) return linesFingerprint(a, count) == linesFingerprint(b, count);
    for (size_t k = 0; k < count; ++k)
        if (a[k].name != b[k].name || a[k].value != b[k].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        IniDocument first;
        first.loadText(std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string saved = first.text();
        const Saved loaded = savedSections(saved);
        checkLookups(first, loaded);
        // Lookups of what is not there give the defaults. A section name holds no line end, as
        // every line end ends its head, so no input can make this one.
        if (first.readString("no such\nsection", "k", "d") != "d") std::abort();
        if (first.keyCount("no such\rsection") != 0) std::abort();

        // What a save writes reads back as the same document: the same text, or, where a
        // section's order depends on the order of its lines, the same lines in another order.
        // An input that is its own saved text has just been read; it is not read again.
        if (saved == std::string_view(reinterpret_cast<const char*>(data), size)) return;
        IniDocument second;
        second.loadText(saved);
        const std::string savedAgain = second.text();
        if (savedAgain == saved) return;
        const Saved reloaded = savedSections(savedAgain);
        if (loaded.sections.size() != reloaded.sections.size()) std::abort();
        for (size_t s = 0; s < loaded.sections.size(); ++s) {
            const Section& before = loaded.sections[s];
            const Section& after = reloaded.sections[s];
            if (before.name != after.name || before.keyCount != after.keyCount) std::abort();
            const Key* const keys = loaded.keys.data() + before.firstKey;
            if (!sameKeys(keys, reloaded.keys.data() + after.firstKey, before.keyCount, orderIsStable(keys, before.keyCount)))
                std::abort();
        }
    });
    return 0;
}
