// clsINI: one INI text file held in memory as ordered sections of ordered keys, written back whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gf {

// Shows a failed save to the user: title "Could not save INI file.", text "clsINI.SaveFile: " and
// the error's description. The window installs a message box; the default writes
// "<title>: <text>" and a line end to standard error.
using IniSaveErrorReporter = std::function<void(const std::string& title, const std::string& text)>;

// Installs reporter (an empty function brings back the default) and returns the one it replaces.
IniSaveErrorReporter SetIniSaveErrorReporter(IniSaveErrorReporter reporter);

// File format: 8-bit text, lines ending in CR LF (a lone LF or a lone CR is accepted as a line end
// on reading). "[name]" starts a section (the name is the line without its first and last
// character; "[" alone names a section with an empty name), ";" starts a comment, any other line
// with "=" is a key: name before the first "=", value after it. Nothing is trimmed; names are
// compared exactly (case and blanks count); duplicates are kept and the first one wins.
//
// Section and key numbers start at 0. A number outside 0 .. count - 1 raises RuntimeError 9.
class clsINI {
public:
    clsINI() = default;

    bool AllowSaveFile() const { return allowSaveFile_; }
    // Sets it; does not save.
    void AllowSaveFile(bool NewAllowSaveFile) { allowSaveFile_ = NewAllowSaveFile; }

    int32_t NumberOfSections() const;
    // Keys of the first section of that name; 0 when there is none.
    int32_t NumberOfKeys(const std::string& SectionName) const;
    const std::string& SectionName(int32_t SectionNum) const;

    // Name of key KeyNum of the first section of that name; empty when there is no such section.
    std::string KeyName(const std::string& SectionName, int32_t KeyNum) const;
    // Renames that key in place (no re-sorting, no save); nothing happens without such a section.
    void KeyName(const std::string& SectionName, int32_t KeyNum, const std::string& NewName);

    // The path given to the last LoadINI; empty before the first one.
    const std::string& FileName() const { return fileName_; }

    // Writes the whole document to FileName unless AllowSaveFile is false. The file is replaced
    // at once (temporary file + rename), so a failure leaves the old file as it was; the failure
    // goes to the save error reporter and this returns normally with the document unchanged.
    void SaveFile();

    // Empties the document and reads FileName. An empty name, a missing file or a folder of that
    // name leave the document empty (a later save creates the file); a file that exists but cannot
    // be read raises RuntimeError 75. AllowSaveFile does not change.
    void LoadINI(const std::string& FileName);

    // Remove the first section / the first key of the first section of that name, then save,
    // also when nothing was removed.
    void DeleteSection(const std::string& SectionName);
    void DeleteKey(const std::string& SectionName, const std::string& KeyName);

    // The key's value (also when it is empty); otherwise the default, a number as its decimal
    // digits, or empty text when none is given.
    std::string ReadString(const std::string& SectionName, const std::string& KeyName) const;
    std::string ReadString(const std::string& SectionName, const std::string& KeyName,
                           const std::string& DefaultValue) const;
    std::string ReadString(const std::string& SectionName, const std::string& KeyName,
                           long long DefaultValue) const;

    // The key's value read as a number: leading blanks, tabs and line feeds skipped, then an
    // optional sign, digits, "." and a fraction, an optional exponent; reading stops at the first
    // character that cannot continue it. No number gives 0. Rounded to the nearest integer with
    // halves to even, clamped to the signed 32-bit range. A missing key gives the default taken as
    // a signed 32-bit integer the same way (0 when none is given).
    int32_t ReadLong(const std::string& SectionName, const std::string& KeyName) const;
    int32_t ReadLong(const std::string& SectionName, const std::string& KeyName,
                     long long DefaultValue) const;
    int32_t ReadLong(const std::string& SectionName, const std::string& KeyName,
                     const std::string& DefaultValue) const;

    // Sets the key's value, adding the section and the key when missing (an existing key keeps
    // its place); then saves.
    void WriteValue(const std::string& SectionName, const std::string& KeyName, const std::string& Value);

private:
    // Number of the first section / key of that name, or -1.
    int32_t FindSection(const std::string& name) const;
    int32_t FindKey(int32_t section, const std::string& name) const;
    // Appends an empty section; returns its number.
    int32_t AddSection(const std::string& name);
    // Inserts a key at its place by the insertion rule (numeric names first by value, then the
    // others by byte order; a new key goes after the keys equal to it); returns its number.
    int32_t AddKey(int32_t section, const std::string& name, const std::string& value);

    struct INIKey {
        std::string Name;
        std::string Value;
        // Whether Name reads as a number, and its value: kept with the name so that placing a new
        // key does not read every other name again.
        bool NumericName = false;
        int32_t NameValue = 0;
    };
    struct INISection {
        std::string Name;
        std::vector<INIKey> Keys;
    };

    const INISection& SectionAt(int32_t SectionNum, const char* member) const;

    std::string fileName_;
    bool allowSaveFile_ = true;
    std::vector<INISection> sections_;
};

}  // namespace gf
