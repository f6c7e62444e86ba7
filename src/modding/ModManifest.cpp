// The manifest's text form: a line per item, tab-separated, in a fixed order of kinds.
#include "modding/ModManifest.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"

namespace gf {

namespace {

// The byte-order mark some editors put at the start of a text they save.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// A kept file is a file directly in the game folder: a name of one part, no folder. A backslash
// is a letter of a name on POSIX systems.
bool isPlainFileName(const std::string& name) {
    // The array holds a zero character, so the string below is built with an explicit length; from
    // the pointer alone it would end at that zero, and a name containing one would pass.
    const char notInAName[] = {'/', kPathSeparator, '\0'};
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string(notInAName, sizeof notInAName)) == std::string::npos;
}

// An empty line and one of tabs alone both count as blank, so readManifest skips them instead of
// failing on an unknown kind.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A character a field cannot hold as it is, and the letter after a backslash that stands for it.
struct Escape {
    char character;
    char letter;
};
// One table serves both directions: escaped searches it by character, unescaped by letter. The
// backslash needs its own row, or a name holding a backslash and a t would read back as a tab.
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

// Works in one pass, so a backslash it adds is not escaped again. The result holds no raw tab or
// line end, which readManifest relies on when it cuts the text into lines and fields.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        const Escape* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                       [c](const Escape& x) { return x.character == c; });
        if (e == std::end(kEscapes))
            out += c;
        else
            out += {'\\', e->letter};
    }
    return out;
}

// Begins with a tab so that it can follow the item's last field directly. Size and then hash is
// the order LineReader::content reads.
std::string contentFields(const ContentHash& c) { return "\t" + std::to_string(c.size) + "\t" + hashText(c.hash); }

// The line being read, with its number for errors. fields[0] is the kind, so values start at index
// 1. The readers do not check their index: expectFields has to pass first. name is a reference and
// must outlive the reader.
struct LineReader {
    const std::string& name;
    size_t line = 0;
    std::vector<std::string> fields;

    [[noreturn]] void fail(ErrorKind kind, const std::string& what) const {
        throw RuntimeError(kind, name + ", line " + std::to_string(line) + ": " + what);
    }
    // count includes the kind itself, which the message leaves out: an original line needs 4 parts
    // and is said to take 3 fields.
    void expectFields(size_t count) const {
        if (fields.size() != count)
            fail(ErrorKind::Unsupported, "\"" + fields[0] + "\" takes " + std::to_string(count - 1) + " fields, not " +
                                             std::to_string(fields.size() - 1) + ".");
    }
    uint64_t number(size_t i, uint64_t max) const {
        const std::string& t = fields[i];
        uint64_t v = 0;
        // Nineteen digits stay below the 64-bit limit of about 1.8e19, so the sum in the loop
        // cannot wrap. A leading zero is refused, which leaves one spelling per value: "0" passes,
        // "007" does not.
        if (t.empty() || t.size() > 19 || (t.size() > 1 && t[0] == '0'))
            fail(ErrorKind::Unsupported, "\"" + t + "\" is not a number.");
        for (char c : t) {
            if (c < '0' || c > '9') fail(ErrorKind::Unsupported, "\"" + t + "\" is not a number.");
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        if (v > max) fail(ErrorKind::BadValue, t + " is out of range (at most " + std::to_string(max) + ").");
        return v;
    }
    // min and max must not be negative, since both are cast to unsigned. For a group, "512"
    // already fails in number (at most 511), while "0" fails here (1 to 511).
    int32_t ranged(size_t i, int32_t min, int32_t max) const {
        const uint64_t v = number(i, static_cast<uint64_t>(max));
        if (v < static_cast<uint64_t>(min))
            fail(ErrorKind::BadValue, fields[i] + " is out of range (" + std::to_string(min) + " to " +
                                          std::to_string(max) + ").");
        return static_cast<int32_t>(v);
    }
    // Takes two fields, i and i + 1; an image line passes 4 and so uses its last two, 4 and 5.
    ContentHash content(size_t i) const {
        ContentHash c;
        c.size = number(i, uint64_t{1} << 40);
        if (!parseHashText(fields[i + 1], c.hash))
            fail(ErrorKind::Unsupported, "\"" + fields[i + 1] + "\" is not a hash of 16 hexadecimal digits.");
        return c;
    }
    // what: the field's name for errors ("the folder").
    std::string unescaped(const std::string& text, const std::string& what) const {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') {
                out += text[i];
                continue;
            }
            // Steps onto the letter, and the loop's own step then passes it. Two backslashes and a
            // t therefore give a backslash and a t, not a tab.
            if (++i == text.size()) fail(ErrorKind::Unsupported, what + " ends in a lone backslash.");
            const char c = text[i];
            const Escape* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                           [c](const Escape& x) { return x.letter == c; });
            if (e == std::end(kEscapes))
                fail(ErrorKind::Unsupported, what + " holds the unknown escape \\" + c + ".");
            out += e->character;
        }
        return out;
    }
};

std::vector<std::string> splitTabs(const std::string& line) {
    // Starting with one empty field means fields[0] exists even for an empty line. Neighbouring
    // tabs give an empty field, so a missing value keeps its place and number refuses it.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace

std::string writeManifest(const ModManifest& m) {
    std::string out = std::string(kManifestHeader) + "\n";
    // The originals have to come first: readManifest refuses an image, map or sound whose archive
    // it has not yet met.
    for (const ManifestOriginal& o : m.originals) out += "original\t" + escaped(o.name) + contentFields(o.content) + "\n";
    for (const ManifestImage& i : m.images)
        out += "image\t" + std::to_string(i.episode) + "\t" + std::to_string(i.group) + "\t" + std::to_string(i.image) +
               contentFields(i.content) + "\n";
    for (const ManifestMap& p : m.maps)
        out += "map\t" + std::to_string(p.episode) + "\t" + std::to_string(p.map) + contentFields(p.content) + "\n";
    for (const ManifestSound& s : m.sounds) out += "sound\t" + std::to_string(s.entry) + contentFields(s.content) + "\n";
    return out;
}

ModManifest readManifest(const std::string& text, const std::string& name) {
    ModManifest m;
    LineReader r{name, 0, {}};
    bool haveGame = false;
    std::set<std::string> originals;
    std::set<std::tuple<int, int, int>> images;
    std::set<std::pair<int, int>> maps;
    std::set<int> sounds;
    // The mark is skipped because the first line must equal the header exactly. A text shorter
    // than three bytes compares unequal and starts at 0.
    size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    while (start < text.size()) {
        // The last line needs its newline too, so a text that breaks off inside a line is refused,
        // not read with a shortened value.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            throw RuntimeError(ErrorKind::CutShort, name + ": the last line has no end; the manifest is cut short.");
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++r.line;
        // A manifest saved again with CRLF line ends still reads; a carriage return of the folder
        // itself is written escaped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (r.line == 1) {
            if (line != kManifestHeader)
                r.fail(ErrorKind::Unsupported, std::string("not a manifest of an unpacked game (the first line must be \"") +
                                                   kManifestHeader + "\").");
            continue;
        }
        // Skipped after being counted, so the numbers in errors match what an editor shows. A
        // blank first line has already failed as a wrong header.
        if (isBlank(line)) continue;
        r.fields = splitTabs(line);
        const std::string& kind = r.fields[0];
        if (kind == "game") {
            r.expectFields(2);
            if (haveGame) r.fail(ErrorKind::BadValue, "the game folder is given twice.");
            haveGame = true;
            m.gameFolder = r.unescaped(r.fields[1], "the folder");
        } else if (kind == "original") {
            r.expectFields(4);
            const std::string file = r.unescaped(r.fields[1], "the name");
            // Tests the name with its escapes resolved, as pack later joins it to a folder path.
            // The message quotes the field as written.
            if (!isPlainFileName(file)) r.fail(ErrorKind::BadValue, "\"" + r.fields[1] + "\" is not a game file.");
            if (!originals.insert(file).second) r.fail(ErrorKind::BadValue, r.fields[1] + " is given twice.");
            m.originals.push_back({file, r.content(2), r.line});
        } else if (kind == "image") {
            r.expectFields(6);
            // Braces evaluate from left to right, so the leftmost bad field is the one reported.
            ManifestImage i{r.ranged(1, 1, 3), r.ranged(2, 1, 511), r.ranged(3, 0, 254), r.content(4), r.line};
            // The archive's line must stand earlier in the text. Pack counts on this when it looks
            // up the layouts of the episode without a check of its own.
            if (!originals.count(imageArchiveName(i.episode)))
                r.fail(ErrorKind::BadValue, "an image of episode " + std::to_string(i.episode) + ", whose " +
                                                imageArchiveName(i.episode) + " is not kept.");
            // The key leaves out size and hash, so a second line for the same image fails even
            // when its content differs.
            if (!images.insert({i.episode, i.group, i.image}).second) r.fail(ErrorKind::BadValue, "the image is given twice.");
            m.images.push_back(i);
        } else if (kind == "map") {
            r.expectFields(5);
            ManifestMap p{r.ranged(1, 1, 3), r.ranged(2, 0, 32766), r.content(3), r.line};
            if (!originals.count(mapArchiveName(p.episode)))
                r.fail(ErrorKind::BadValue, "a map of episode " + std::to_string(p.episode) + ", whose " +
                                                mapArchiveName(p.episode) + " is not kept.");
            if (!maps.insert({p.episode, p.map}).second) r.fail(ErrorKind::BadValue, "the map is given twice.");
            m.maps.push_back(p);
        } else if (kind == "sound") {
            r.expectFields(4);
            ManifestSound s{r.ranged(1, 0, 159), r.content(2), r.line};
            if (!originals.count("SND.DAT")) r.fail(ErrorKind::BadValue, "a sound entry, but SND.DAT is not kept.");
            if (!sounds.insert(s.entry).second) r.fail(ErrorKind::BadValue, "the sound entry is given twice.");
            m.sounds.push_back(s);
        } else {
            // The cut to 40 characters keeps a long stray line from filling the message.
            r.fail(ErrorKind::Unsupported, "\"" + kind.substr(0, 40) + "\" is no line of a manifest.");
        }
    }
    // The count stays 0 for an empty text or a lone byte-order mark; other text without a newline
    // has already failed as cut short.
    if (r.line == 0) throw RuntimeError(ErrorKind::CutShort, name + ": the manifest is empty.");
    return m;
}

}  // namespace gf
