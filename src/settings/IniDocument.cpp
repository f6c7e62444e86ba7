// IniDocument: loading, looking up, editing and saving an INI document.
#include "settings/IniDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string_view>
#include <utility>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

namespace gf {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveErrorTitle = "Could not save INI file.";
constexpr const char* kSaveErrorPrefix = "clsINI.SaveFile: ";

void reportToStandardError(const std::string& title, const std::string& text) {
    std::cerr << title << ": " << text << '\n';
}


// A decimal number as read from text: value = 0.digits x 10^pointPos, digits without leading or
// trailing zeros (empty for zero). Kept exact so that rounding 2.5000000000000001 sees the 1.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int64_t pointPos = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "[+-] digits [. digits] [(e|E) [+-] digits]" with at least one mantissa digit, starting at
// at. Returns the index after the number, or npos when there is none. An "e" not followed by
// digits is left unread.
size_t scanNumber(std::string_view text, size_t at, DecimalNumber& number) {
    constexpr int64_t kExponentCap = 1000000000;  // far beyond where every value has clamped
    size_t i = at;
    number = DecimalNumber{};
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';

    std::string digits;
    int64_t intLength = 0;
    while (i < text.size() && isDigit(text[i])) digits += text[i++], ++intLength;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) digits += text[i++];
    }
    if (digits.empty()) return std::string_view::npos;

    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                exponent = std::min(kExponentCap, exponent * 10 + (text[j++] - '0'));
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }

    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return i;  // zero: no digits
    const size_t last = digits.find_last_not_of('0');
    number.digits = digits.substr(first, last - first + 1);
    number.pointPos = intLength - static_cast<int64_t>(first) + exponent;
    return i;
}

// The nearest signed 32-bit integer, halves to even, values beyond the range clamped.
int32_t roundToInt32(const DecimalNumber& number) {
    constexpr uint64_t kBeyond = uint64_t{1} << 32;  // clamps either way
    const std::string& d = number.digits;
    const int64_t length = static_cast<int64_t>(d.size());
    uint64_t magnitude = 0;
    if (number.pointPos > 10) {
        magnitude = kBeyond;
    } else if (number.pointPos >= 0) {
        for (int64_t k = 0; k < number.pointPos; ++k) magnitude = magnitude * 10 + (k < length ? d[k] - '0' : 0);
        if (number.pointPos < length) {
            // The fraction starts at digit pointPos; trailing zeros are gone, so a 5 with anything
            // after it lies above one half.
            const char firstFraction = d[number.pointPos];
            const bool exactHalf = firstFraction == '5' && number.pointPos + 1 == length;
            if (firstFraction > '5' || (firstFraction == '5' && !exactHalf) || (exactHalf && magnitude % 2 == 1))
                ++magnitude;
        }
    }  // pointPos < 0: below 0.1, rounds to 0

    if (number.negative) {
        const uint64_t limit = uint64_t{1} << 31;
        return magnitude >= limit ? std::numeric_limits<int32_t>::min() : -static_cast<int32_t>(magnitude);
    }
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::min(magnitude, limit));
}

// The number at the start of text, blanks, tabs and line feeds passed over wherever they stand;
// 0 when there is none.
int32_t leadingNumberValue(std::string_view text) {
    std::string packed;
    packed.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n') packed += c;
    DecimalNumber number;
    if (scanNumber(packed, 0, number) == std::string_view::npos) return 0;
    return roundToInt32(number);
}

// A key name is numeric when all of it, blanks and tabs around it aside, is one number of the form
// ScanNumber reads (hexadecimal, separators or currency signs make it non-numeric).
bool numericKeyValue(std::string_view name, int32_t& value) {
    const size_t begin = name.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return false;
    const size_t end = name.find_last_not_of(" \t") + 1;
    const std::string_view core = name.substr(begin, end - begin);
    // Most names are words: a number starts with a sign, a digit or a point.
    const char lead = core.front();
    if (!isDigit(lead) && lead != '+' && lead != '-' && lead != '.') return false;
    DecimalNumber number;
    if (scanNumber(core, 0, number) != core.size()) return false;
    value = roundToInt32(number);
    return true;
}

IniKey makeKey(std::string name, std::string value) {
    IniKey key{std::move(name), std::move(value)};
    key.numericName = numericKeyValue(key.name, key.nameValue);
    return key;
}

// Calls take(line) for every line of file text, split at CR LF, lone LF or lone CR; a last line
// without a line end counts. The line ends are found with memchr, a pass of the C library's own
// over long lines, and each one once: the next CR and the next LF are kept until passed.
template <typename Take>
void forEachLine(std::string_view text, Take&& take) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto next = [end](const char* from, char c) {
        const void* found = from < end ? std::memchr(from, c, static_cast<size_t>(end - from)) : nullptr;
        return found == nullptr ? end : static_cast<const char*>(found);
    };
    const char* cr = next(at, '\r');
    const char* lf = next(at, '\n');
    while (at < end) {
        if (cr < at) cr = next(at, '\r');
        if (lf < at) lf = next(at, '\n');
        const char* const stop = std::min(cr, lf);
        take(std::string_view(at, static_cast<size_t>(stop - at)));
        if (stop == end) break;
        at = stop + 1;
        if (stop == cr && at < end && *at == '\n') ++at;
    }
}

// The file a path names once every symbolic link on the way is followed, or the path itself. A
// settings file is often a link kept by a tool that manages such files: it is written where the
// link points, so the link stays, and a link to a file not there yet makes that file.
std::string linkTarget(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the system itself follows them
    fs::path at = toFsPath(path);
    for (int links = 0; links < kMostLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

template <typename Section>
std::string buildFileText(const std::vector<Section>& sections) {
    std::string text;
    for (size_t s = 0; s < sections.size(); ++s) {
        if (s > 0) text += "\r\n";
        text += '[';
        text += sections[s].name;
        text += "]\r\n";
        sections[s].keys.forEach([&](const IniKey& key) {
            text += key.name;
            text += '=';
            text += key.value;
            text += "\r\n";
        });
    }
    return text;
}

}  // namespace

IniDocument::IniDocument() = default;

void IniDocument::setSaveErrorReporter(IniSaveErrorReporter reporter) { reportSaveError_ = std::move(reporter); }

const IniDocument::IniSection& IniDocument::sectionAt(int32_t sectionNum, const char* member) const {
    if (sectionNum < 0 || sectionNum >= sectionCount()) {
        throw RuntimeError(ErrorKind::BadValue, std::string("clsINI.") + member + ": section number " +
                                                       std::to_string(sectionNum) + " is out of range (" +
                                                       std::to_string(sectionCount()) + " sections).");
    }
    return sections_[static_cast<size_t>(sectionNum)];
}

int32_t IniDocument::sectionCount() const { return static_cast<int32_t>(sections_.size()); }

int32_t IniDocument::keyCount(const std::string& sectionName) const {
    const int32_t s = findSection(sectionName);
    return s < 0 ? 0 : static_cast<int32_t>(sections_[static_cast<size_t>(s)].keys.size());
}

const std::string& IniDocument::sectionName(int32_t sectionNum) const { return sectionAt(sectionNum, "SectionName").name; }

namespace {

template <typename Section>
void checkKeyNumber(const Section& section, int32_t keyNum) {
    if (keyNum < 0 || static_cast<size_t>(keyNum) >= section.keys.size()) {
        throw RuntimeError(ErrorKind::BadValue, "clsINI.KeyName: key number " + std::to_string(keyNum) +
                                                       " of section [" + excerpt(section.name) + "] is out of range (" +
                                                       std::to_string(section.keys.size()) + " keys).");
    }
}

}  // namespace

std::string IniDocument::keyName(const std::string& sectionName, int32_t keyNum) const {
    const int32_t s = findSection(sectionName);
    if (s < 0) return {};
    const IniSection& section = sections_[static_cast<size_t>(s)];
    checkKeyNumber(section, keyNum);
    return section.keys.at(static_cast<size_t>(keyNum)).name;
}

void IniDocument::setKeyName(const std::string& sectionName, int32_t keyNum, const std::string& newName) {
    const int32_t s = findSection(sectionName);
    if (s < 0) return;
    IniSection& section = sections_[static_cast<size_t>(s)];
    checkKeyNumber(section, keyNum);
    int32_t nameValue = 0;
    const bool numericName = numericKeyValue(newName, nameValue);
    section.keys.rename(static_cast<size_t>(keyNum), newName, numericName, nameValue);
}

IniDocument::SaveBatch::~SaveBatch() {
    if (--document_.batches_ > 0 || !document_.savePending_) return;
    document_.savePending_ = false;
    document_.save();
}

void IniDocument::save() {
    if (!allowSaveFile_) return;
    if (batches_ > 0) {
        savePending_ = true;
        return;
    }
    // The text is built whole before the file is touched, and the file is replaced in one step:
    // a failure leaves the old file as it was.
    try {
        if (fileName_.empty()) throw RuntimeError(ErrorKind::Device, "the INI document has no file name.");
        const std::string content = text();
        const std::string target = linkTarget(fileName_);
        writeFileAtomic(target, reinterpret_cast<const uint8_t*>(content.data()), content.size());
    } catch (const RuntimeError& e) {
        (reportSaveError_ ? reportSaveError_ : reportToStandardError)(kSaveErrorTitle, kSaveErrorPrefix + e.description());
    } catch (const std::exception& e) {
        (reportSaveError_ ? reportSaveError_ : reportToStandardError)(kSaveErrorTitle, kSaveErrorPrefix + std::string(e.what()));
    }
}

void IniDocument::load(const std::string& fileName) {
    sections_.clear();
    sectionIndex_.clear();
    fileName_ = fileName;
    if (!fileExists(fileName_)) return;  // also covers an empty name and a folder of that name

    const Bytes bytes = readWholeFile(fileName_);
    loadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string IniDocument::text() const { return buildFileText(sections_); }

void IniDocument::loadText(std::string_view text) {
    sections_.clear();
    sectionIndex_.clear();
    int32_t current = -1;
    // The key lines of the current section, in file order: placed together when the section ends,
    // which is much faster than one at a time when the lines are not in the rule's order.
    std::vector<IniKey> pending;
    const auto placePending = [&] {
        if (current >= 0) sections_[static_cast<size_t>(current)].keys.insertAll(pending, priorities_);
    };
    // Growing the section list and its name table would move every section again and again.
    // The list of pending keys too, which is used again for every section: its room is made once
    // for every line that may be a key.
    size_t heads = 0;
    size_t others = 0;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty()) return;
        heads += line.front() == '[';
        others += line.front() != '[' && line.front() != ';';
    });
    sections_.reserve(heads);
    sectionIndex_.reserve(heads);
    pending.reserve(others);
    forEachLine(text, [&](std::string_view line) {
        if (line.empty()) return;
        if (line.front() == '[') {
            placePending();
            // The name is the line without its first and its last character; "[" alone has none.
            const std::string name(line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string_view{});
            current = addSection(name);
            return;
        }
        if (line.front() == ';') return;
        const void* equals = std::memchr(line.data(), '=', line.size());
        if (equals == nullptr || current < 0) return;
        const auto nameLength = static_cast<size_t>(static_cast<const char*>(equals) - line.data());
        pending.push_back(makeKey(std::string(line.substr(0, nameLength)), std::string(line.substr(nameLength + 1))));
    });
    placePending();
}

void IniDocument::deleteSection(const std::string& sectionName) {
    const int32_t s = findSection(sectionName);
    if (s >= 0) {
        sections_.erase(sections_.begin() + s);
        indexSections();
    }
    save();
}

void IniDocument::deleteKey(const std::string& sectionName, const std::string& keyName) {
    const int32_t s = findSection(sectionName);
    if (s >= 0) {
        const int32_t k = findKey(s, keyName);
        if (k >= 0) sections_[static_cast<size_t>(s)].keys.erase(static_cast<size_t>(k));
    }
    save();
}

std::string IniDocument::readString(const std::string& sectionName, const std::string& keyName) const {
    return readString(sectionName, keyName, std::string());
}

std::string IniDocument::readString(const std::string& sectionName, const std::string& keyName,
                               const std::string& defaultValue) const {
    const int32_t s = findSection(sectionName);
    if (s < 0) return defaultValue;
    const int32_t k = findKey(s, keyName);
    if (k < 0) return defaultValue;
    return sections_[static_cast<size_t>(s)].keys.at(static_cast<size_t>(k)).value;
}

std::string IniDocument::numberText(long long value) { return std::to_string(value); }

std::string IniDocument::numberText(unsigned long long value) { return std::to_string(value); }

std::string IniDocument::numberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

int32_t IniDocument::roundToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) rounded += 1;
    return static_cast<int32_t>(rounded);
}

int32_t IniDocument::clampToInt32(long long value) {
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

int32_t IniDocument::clampToInt32(unsigned long long value) {
    return static_cast<int32_t>(std::min<unsigned long long>(value, std::numeric_limits<int32_t>::max()));
}

int32_t IniDocument::readLong(const std::string& sectionName, const std::string& keyName) const {
    return readLongOrDefault(sectionName, keyName, 0);
}

int32_t IniDocument::readLongOrDefault(const std::string& sectionName, const std::string& keyName,
                                       int32_t defaultValue) const {
    return leadingNumberValue(readString(sectionName, keyName, numberText(static_cast<long long>(defaultValue))));
}

int32_t IniDocument::readLong(const std::string& sectionName, const std::string& keyName,
                              const std::string& defaultValue) const {
    // A text default is read the same way as a value ("12abc" gives 12, "abc" gives 0).
    return readLongOrDefault(sectionName, keyName, leadingNumberValue(defaultValue));
}

void IniDocument::writeValue(const std::string& sectionName, const std::string& keyName, const std::string& value) {
    int32_t s = findSection(sectionName);
    if (s < 0) s = addSection(sectionName);
    const int32_t k = findKey(s, keyName);
    if (k < 0) {
        addKey(s, keyName, value);
    } else {
        sections_[static_cast<size_t>(s)].keys.setValue(static_cast<size_t>(k), value);
    }
    save();
}

int32_t IniDocument::findSection(const std::string& name) const {
    const IniNameIndex::Entry* entry = sectionIndex_.find(IniNameIndex::hashOf(name), sameSectionName(name));
    return entry == nullptr ? -1 : static_cast<int32_t>(entry->first);
}

int32_t IniDocument::findKey(int32_t section, const std::string& name) const {
    return static_cast<int32_t>(sections_[static_cast<size_t>(section)].keys.findFirst(name));
}

int32_t IniDocument::addSection(const std::string& name) {
    const auto number = static_cast<int32_t>(sections_.size());
    sections_.push_back(IniSection{name, IniNameIndex::hashOf(name), {}});
    // Sections are only appended, so an earlier section of the name stays the first.
    sectionIndex_.add(static_cast<uint32_t>(number), sections_.back().nameHash, sameSectionName(name));
    return number;
}

void IniDocument::indexSections() {
    sectionIndex_.clear();
    sectionIndex_.reserve(sections_.size());
    for (size_t s = 0; s < sections_.size(); ++s)
        sectionIndex_.add(static_cast<uint32_t>(s), sections_[s].nameHash, sameSectionName(sections_[s].name));
}

int32_t IniDocument::addKey(int32_t section, const std::string& name, const std::string& value) {
    return static_cast<int32_t>(sections_[static_cast<size_t>(section)].keys.insert(makeKey(name, value), priorities_()));
}

}  // namespace gf
