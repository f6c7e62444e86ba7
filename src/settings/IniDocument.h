// IniDocument: one INI text file held in memory as ordered sections of ordered keys, written back whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "settings/IniKeyList.h"
#include "settings/IniNameIndex.h"
#include "settings/IniPriorities.h"

namespace gf {

// Shows a failed save to the user: title "Could not save INI file.", text "clsINI.SaveFile: " and
// the error's description. The window installs a message box; the default writes
// "<title>: <text>" and a line end to standard error.
using IniSaveErrorReporter = std::function<void(const std::string& title, const std::string& text)>;

// File format: 8-bit text, lines ending in CR LF (a lone LF or a lone CR is accepted as a line end
// on reading). "[name]" starts a section (the name is the line without its first and last
// character; "[" alone names a section with an empty name), ";" starts a comment, any other line
// with "=" is a key: name before the first "=", value after it. Nothing is trimmed; names are
// compared exactly (case and blanks count); duplicates are kept and the first one wins.
//
// Section and key numbers start at 0. A number outside 0 .. count - 1 raises RuntimeError 9.
class IniDocument {
public:
    IniDocument();

    bool allowSave() const { return allowSaveFile_; }
    // Sets it; does not save.
    void setAllowSave(bool allow) { allowSaveFile_ = allow; }

    // Where a failed save is reported; an empty function brings back the default.
    void setSaveErrorReporter(IniSaveErrorReporter reporter);

    int32_t sectionCount() const;
    // Keys of the first section of that name; 0 when there is none.
    int32_t keyCount(const std::string& sectionName) const;
    const std::string& sectionName(int32_t sectionNum) const;

    // Name of key keyNum of the first section of that name; empty when there is no such section.
    std::string keyName(const std::string& sectionName, int32_t keyNum) const;
    // Renames that key in place (no re-sorting, no save); nothing happens without such a section.
    void setKeyName(const std::string& sectionName, int32_t keyNum, const std::string& newName);

    // Calls visit(name, value) for every key of the first section of that name, in order; nothing
    // when there is no such section. A reader of a whole section walks its keys once this way,
    // where a lookup of every name it might hold would search the section for each.
    template <typename Visit>
    void forEachKey(const std::string& sectionName, Visit&& visit) const {
        const int32_t s = findSection(sectionName);
        if (s < 0) return;
        sections_[static_cast<size_t>(s)].keys.forEach([&visit](const IniKey& key) { visit(key.name, key.value); });
    }

    // The path given to the last load; empty before the first one.
    const std::string& fileName() const { return fileName_; }

    // Writes the whole document to fileName unless saving is not allowed. The file is replaced
    // at once (temporary file + rename), so a failure leaves the old file as it was; the failure
    // goes to the save error reporter and this returns normally with the document unchanged.
    // When fileName is a symbolic link, the file it points to is replaced and the link stays.
    void save();

    // Empties the document and reads fileName. An empty name, a missing file or a folder of that
    // name leave the document empty (a later save creates the file); a file that exists but cannot
    // be read raises RuntimeError 75. Whether saving is allowed does not change.
    void load(const std::string& fileName);

    // Empties the document and reads it from the text of an INI file, as load does from the file;
    // fileName does not change.
    void loadText(std::string_view text);
    // The text that save writes.
    std::string text() const;

    // Remove the first section / the first key of the first section of that name, then save,
    // also when nothing was removed.
    void deleteSection(const std::string& sectionName);
    void deleteKey(const std::string& sectionName, const std::string& keyName);

    // The key's value (also when it is empty); otherwise the default, a number in its text form
    // (an integer as its decimal digits, a number with a fraction as the shortest decimal text
    // that reads back as the same number: 2.5 gives "2.5"), or empty text when none is given.
    std::string readString(const std::string& sectionName, const std::string& keyName) const;
    std::string readString(const std::string& sectionName, const std::string& keyName,
                           const std::string& defaultValue) const;
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    std::string readString(const std::string& sectionName, const std::string& keyName, Number defaultValue) const {
        return readString(sectionName, keyName, numberText(defaultValue));
    }

    // The key's value read as a number: blanks, tabs and line feeds are passed over wherever they
    // stand ("1 2" is 12, "- 5" is -5); the number is an optional sign, digits, "." and a fraction,
    // an optional exponent, and reading stops at the first other character that cannot continue
    // it. No number gives 0. Rounded to the nearest integer with halves to even, clamped to the
    // signed 32-bit range. A missing key gives the default taken as a signed 32-bit integer the
    // same way (0 when none is given; a text default is read like a value).
    int32_t readLong(const std::string& sectionName, const std::string& keyName) const;
    int32_t readLong(const std::string& sectionName, const std::string& keyName,
                     const std::string& defaultValue) const;
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    int32_t readLong(const std::string& sectionName, const std::string& keyName, Number defaultValue) const {
        if constexpr (std::is_floating_point_v<Number>) {
            return readLongOrDefault(sectionName, keyName, roundToInt32(static_cast<double>(defaultValue)));
        } else if constexpr (std::is_signed_v<Number>) {
            return readLongOrDefault(sectionName, keyName, clampToInt32(static_cast<long long>(defaultValue)));
        } else {
            return readLongOrDefault(sectionName, keyName,
                                     clampToInt32(static_cast<unsigned long long>(defaultValue)));
        }
    }

    // Sets the key's value, adding the section and the key when missing (an existing key keeps
    // its place); then saves.
    void writeValue(const std::string& sectionName, const std::string& keyName, const std::string& value);

    // While a SaveBatch of the document lives, its saves wait; the batch saves once when it ends,
    // if any was asked for. Values written together are then written, and a failure reported,
    // once rather than once a value.
    class SaveBatch {
    public:
        explicit SaveBatch(IniDocument& document) : document_(document) { ++document_.batches_; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        IniDocument& document_;
    };

private:
    static std::string numberText(long long value);
    static std::string numberText(unsigned long long value);
    static std::string numberText(double value);
    template <typename Number>
    static std::string numberText(Number value) {
        if constexpr (std::is_floating_point_v<Number>) {
            return numberText(static_cast<double>(value));
        } else if constexpr (std::is_signed_v<Number>) {
            return numberText(static_cast<long long>(value));
        } else {
            return numberText(static_cast<unsigned long long>(value));
        }
    }
    // The nearest signed 32-bit integer, halves to even; NaN gives 0.
    static int32_t roundToInt32(double value);
    static int32_t clampToInt32(long long value);
    static int32_t clampToInt32(unsigned long long value);
    int32_t readLongOrDefault(const std::string& sectionName, const std::string& keyName, int32_t defaultValue) const;

    // Number of the first section / key of that name, or -1.
    int32_t findSection(const std::string& name) const;
    int32_t findKey(int32_t section, const std::string& name) const;
    // Appends an empty section; returns its number.
    int32_t addSection(const std::string& name);
    // Inserts a key at its place by the insertion rule (numeric names first by value, then the
    // others by byte order; a new key goes after the keys equal to it); returns its number.
    int32_t addKey(int32_t section, const std::string& name, const std::string& value);

    struct IniSection {
        std::string name;
        uint32_t nameHash = 0;
        IniKeyList keys;
    };
    // Fills sectionIndex_ from sections_ again.
    void indexSections();
    // Whether the section held as the first of an index entry has this name.
    auto sameSectionName(const std::string& name) const {
        return [this, &name](uint32_t s) { return sections_[s].name == name; };
    }

    const IniSection& sectionAt(int32_t sectionNum, const char* member) const;

    std::string fileName_;
    bool allowSaveFile_ = true;
    std::vector<IniSection> sections_;
    // The first section of every name.
    IniNameIndex sectionIndex_;
    // The random priorities that keep the key trees balanced whatever the order of the lines.
    IniPriorities priorities_;
    IniSaveErrorReporter reportSaveError_;
    int batches_ = 0;          // SaveBatch objects alive
    bool savePending_ = false;  // a save was asked for while one was
};

}  // namespace gf
