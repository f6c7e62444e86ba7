// Writing and strictly reading the manifest of a mod package.
#include "modpack/PackageManifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

#include "base/RuntimeError.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/MapArchive.h"
#include "gamedata/SoundArchive.h"
#include "modpack/Sha256.h"

namespace gf {

namespace {

// Writes a mod package's manifest as lines of tab-separated text and reads one back, refusing
// whatever does not fit the format exactly. Text fields pass through escaped on the way out and
// Line::text on the way in. readPackageManifest cuts the text into lines, checks the header, turns
// each line into a field, a file or an item through the checks of Line, and lastly has
// checkItemsFit compare the items with each other. Since the writer and the reader each spell out
// the order of fields, a change to one has to be made in the other.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // The backslash is escaped as well, or text that already holds a backslash and a t
            // would come back as a tab. Those two characters are written as two backslashes and a
            // t, which reads back as it was.
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

// One manifest line split into fields, with the checks that turn a field into a value. The methods
// index fields without a bounds check, so requireFields has to come first.
struct Line {
    // A reference to the caller's string, which must outlive the line.
    const std::string& source;
    size_t lineNumber;
    std::vector<std::string> fields;

    [[noreturn]] void fail(ErrorKind kind, const std::string& what) const {
        throw RuntimeError(kind, source + " line " + std::to_string(lineNumber) + ": " + what);
    }
    void requireFields(size_t count) const {
        // The count includes the keyword, which messages leave out: a codes line needs 5 fields
        // and is reported as taking 4. Reading fields[0] is sound because splitTabs returns at
        // least one field.
        if (fields.size() != count)
            fail(ErrorKind::Unsupported, "\"" + fields[0] + "\" takes " + std::to_string(count - 1) + " fields, not " +
                                             std::to_string(fields.size() - 1) + ".");
    }
    std::string text(size_t i) const {
        std::string out;
        const std::string& in = fields[i];
        for (size_t k = 0; k < in.size(); ++k) {
            if (in[k] != '\\') {
                out += in[k];
                continue;
            }
            // A backslash at the very end gets a zero byte as its follower, which lands in the
            // default case and is refused like an unknown escape.
            const char next = k + 1 < in.size() ? in[k + 1] : '\0';
            switch (next) {
                case 't': out += '\t'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case '\\': out += '\\'; break;
                default: fail(ErrorKind::Unsupported, "a backslash not followed by t, n, r or \\ in \"" + in + "\".");
            }
            // Steps over the character after the backslash, so the second of two backslashes does
            // not start an escape of its own.
            ++k;
        }
        return out;
    }
    // Reads a whole number and holds it to the range from low to high, both included. The form is
    // checked before the conversion, as strtoll alone would accept leading spaces, a plus sign or
    // trailing letters.
    int64_t number64(size_t i, int64_t low, int64_t high, const char* what) const {
        const std::string& t = fields[i];
        // The largest 64-bit value, 9223372036854775807, has 19 digits, so longer text is refused
        // outright. A minus sign may stand only in front: "1-2" and a lone "-" are no numbers.
        if (t.empty() || t.size() > 19 || t.find_first_not_of("-0123456789") != std::string::npos ||
            t.find('-', 1) != std::string::npos || t == "-")
            fail(ErrorKind::Unsupported, std::string(what) + " \"" + t + "\" is no whole number.");
        // strtoll sets errno on overflow but does not clear it on success, so an older error would
        // be mistaken for one. Nineteen nines pass the length check and are caught this way.
        errno = 0;
        const long long value = std::strtoll(t.c_str(), nullptr, 10);
        if (errno == ERANGE || value < low || value > high)
            fail(ErrorKind::BadValue, std::string(what) + " " + t + " is outside " + std::to_string(low) + " to " +
                                          std::to_string(high) + ".");
        return value;
    }
    // The narrowing loses nothing as long as the caller's bounds fit in 32 bits.
    int32_t number(size_t i, int64_t low, int64_t high, const char* what) const {
        return static_cast<int32_t>(number64(i, low, high, what));
    }
    // With noneAllowed the mark for "no item before" is accepted in place of a hash. The reader
    // allows it for the old side of maps, images and sounds.
    std::string hash(size_t i, bool noneAllowed) const {
        const std::string& t = fields[i];
        if (noneAllowed && t == kNoItem) return t;
        if (!isSha256Text(t))
            fail(ErrorKind::Unsupported, "\"" + t + "\" is no SHA-256 (64 lower-case hexadecimal digits" +
                                             std::string(noneAllowed ? std::string(" or ") + kNoItem : "") + ").");
        return t;
    }
};

// Keeps empty fields: an empty line gives one empty field, and "title" followed by a tab gives
// two, the second empty. That is how an empty title passes the field count.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Old hash first, then new, in the order the reader takes them.
std::string hashLine(const ModItem& item) { return item.before + "\t" + item.after; }

}  // namespace

// The game file an item lies in. The reader uses it to require a file line for each item, so a new
// kind needs a case here.
std::string modItemFile(const ModItem& item) {
    switch (item.kind) {
        case ModItemKind::Map:
        case ModItemKind::MapCount: return mapArchiveName(item.episode);
        case ModItemKind::Image:
        case ModItemKind::ImageCount:
        case ModItemKind::Codes: return imageArchiveName(item.episode);
        case ModItemKind::Sound: return kSoundFile;
    }
    return {};
}

// Names an item for messages. Maps and images appear with the numbers the manifest uses, counted
// from 0.
std::string modItemName(const ModItem& item) {
    const std::string file = modItemFile(item);
    const std::string group = "group " + std::to_string(item.number) + " of " + file;
    switch (item.kind) {
        case ModItemKind::Map: return "map " + std::to_string(item.number) + " of " + file;
        case ModItemKind::MapCount: return "the map count of " + file;
        case ModItemKind::Image: return "image " + std::to_string(item.image) + " of " + group;
        case ModItemKind::ImageCount: return "the image count of " + group;
        case ModItemKind::Codes: return "the code bytes of " + group;
        case ModItemKind::Sound: return "sound entry " + std::to_string(item.number) + " of " + file;
    }
    return {};
}

std::string writePackageManifest(const PackageManifest& m) {
    std::string text = std::string(kPackageFormat) + " " + std::to_string(kPackageVersion) + "\n";
    text += "title\t" + escaped(m.title) + "\n";
    text += "author\t" + escaped(m.author) + "\n";
    text += "description\t" + escaped(m.description) + "\n";
    text += "program\t" + escaped(m.program) + "\n";
    // File lines go before all items, because the reader refuses an item whose file has not been
    // listed by then.
    for (const ModGameFile& f : m.files) text += "file\t" + f.name + "\t" + std::to_string(f.size) + "\t" + f.sha256 + "\n";
    for (const ModItem& i : m.items) {
        const std::string e = std::to_string(i.episode), n = std::to_string(i.number);
        switch (i.kind) {
            case ModItemKind::Map: text += "map\t" + e + "\t" + n + "\t" + hashLine(i) + "\n"; break;
            case ModItemKind::MapCount:
                text += "map-count\t" + e + "\t" + std::to_string(i.countBefore) + "\t" + std::to_string(i.countAfter) + "\n";
                break;
            case ModItemKind::Image:
                text += "image\t" + e + "\t" + n + "\t" + std::to_string(i.image) + "\t" + hashLine(i) + "\t" +
                        std::to_string(i.width) + "\t" + std::to_string(i.height) + "\t" + std::to_string(i.extra1) + "\t" + std::to_string(i.extra2) + "\n";
                break;
            case ModItemKind::ImageCount:
                text += "image-count\t" + e + "\t" + n + "\t" + std::to_string(i.countBefore) + "\t" +
                        std::to_string(i.countAfter) + "\n";
                break;
            case ModItemKind::Codes: text += "codes\t" + e + "\t" + n + "\t" + hashLine(i) + "\n"; break;
            // A sound line has no episode field, so its number is field 1, where the other kinds
            // have the episode.
            case ModItemKind::Sound: text += "sound\t" + n + "\t" + hashLine(i) + "\n"; break;
        }
    }
    return text;
}

namespace {

// The checks of the items taken together, once every line is read.
void checkItemsFit(const PackageManifest& m, const std::string& name) {
    // The pointers lead into m.items, which stays unchanged here. Repeated items were refused
    // earlier, so no entry of these maps replaces another.
    std::map<int32_t, const ModItem*> mapCounts;
    std::map<std::pair<int32_t, int32_t>, const ModItem*> imageCounts;
    std::set<std::tuple<int32_t, int32_t, int32_t>> images;
    // A pass of its own, since a count line may come after the maps or images it makes room for.
    for (const ModItem& i : m.items) {
        if (i.kind == ModItemKind::MapCount) mapCounts[i.episode] = &i;
        if (i.kind == ModItemKind::ImageCount) imageCounts[{i.episode, i.number}] = &i;
        if (i.kind == ModItemKind::Image) images.insert({i.episode, i.number, i.image});
    }
    auto fail = [&](const ModItem& i, const std::string& what) {
        throw RuntimeError(ErrorKind::BadValue, name + " line " + std::to_string(i.line) + ": " + modItemName(i) + " " + what);
    };
    for (const ModItem& i : m.items) {
        if (i.kind == ModItemKind::Map) {
            const auto count = mapCounts.find(i.episode);
            // A map without an old hash needs a count item and a number from the old count
            // upwards. With a count going from 3 to 5, maps 3 and 4 may be new, but a map 2 marked
            // as new is refused.
            if (i.before == kNoItem && (count == mapCounts.end() || i.number < count->second->countBefore))
                fail(i, "is new, but no map count of the episode makes room for it.");
            if (count != mapCounts.end() && i.number >= count->second->countAfter)
                fail(i, "lies past the episode's new map count.");
        } else if (i.kind == ModItemKind::Image) {
            const auto count = imageCounts.find({i.episode, i.number});
            if (i.before == kNoItem && (count == imageCounts.end() || i.image < count->second->countBefore))
                fail(i, "is new, but no image count of the group makes room for it.");
            // The reverse case: with an old count of 2, image 2 cannot have an old hash.
            if (i.before != kNoItem && count != imageCounts.end() && i.image >= count->second->countBefore)
                fail(i, "lies past the group's old image count, so it had no contents before.");
            if (count != imageCounts.end() && i.image >= count->second->countAfter)
                fail(i, "lies past the group's new image count.");
        } else if (i.kind == ModItemKind::ImageCount) {
            // Each added index needs its own image item: going from 2 to 4 requires images 2 and
            // 3. When the count falls the loop does not run.
            for (int32_t j = i.countBefore; j < i.countAfter; ++j)
                if (images.count({i.episode, i.number, j}) == 0)
                    fail(i, "adds image " + std::to_string(j) + ", which the package does not give.");
        }
    }
}

}  // namespace

PackageManifest readPackageManifest(const std::string& text, const std::string& name) {
    PackageManifest m;
    std::vector<std::string> lines;
    size_t start = 0;
    // A line break at the end of the text adds no empty line, and a last line without one is still
    // read. Carriage returns are not stripped, so a header ending in one fails the version check.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string header = std::string(kPackageFormat) + " ";
    if (lines.empty() || lines[0].rfind(header, 0) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + " line 1: this is no mod package manifest (it must begin with \"" +
                                                       header + std::to_string(kPackageVersion) + "\").");
    // The prefix was tested separately above so that a manifest of another version gets a message
    // of its own. The rest of the line must match exactly.
    if (lines[0] != header + std::to_string(kPackageVersion))
        throw RuntimeError(ErrorKind::Unsupported,
                           name + " line 1: version \"" + lines[0].substr(header.size()) + "\" of the format is unknown; this program reads version " +
                               std::to_string(kPackageVersion) + ".");
    std::map<std::string, size_t> seenTexts;
    std::set<std::string> files;
    std::set<std::tuple<int, int32_t, int32_t, int32_t>> items;
    for (size_t k = 1; k < lines.size(); ++k) {
        // Line numbers count from 1 and k from 0, so k + 1 is the number shown in messages and
        // stored with files and items.
        Line line{name, k + 1, splitTabs(lines[k])};
        const std::string& key = line.fields[0];
        if (key == "title" || key == "author" || key == "description" || key == "program") {
            line.requireFields(2);
            // emplace leaves an existing key alone and reports it, which is how a repeated line is
            // noticed.
            if (!seenTexts.emplace(key, k + 1).second) line.fail(ErrorKind::Unsupported, "\"" + key + "\" is given twice.");
            std::string& field = key == "title" ? m.title : key == "author" ? m.author : key == "description" ? m.description : m.program;
            field = line.text(1);
            continue;
        }
        if (key == "file") {
            line.requireFields(4);
            ModGameFile f{line.fields[1], static_cast<uint64_t>(line.number64(2, 0, INT64_MAX, "the size")), line.hash(3, false), k + 1};
            const auto& names = gameFileNames();
            // The name must equal one of the game's file names exactly, so no other file or path
            // can get in through a file line.
            if (std::find(names.begin(), names.end(), f.name) == names.end())
                line.fail(ErrorKind::BadValue, "\"" + f.name + "\" is no game file.");
            if (!files.insert(f.name).second) line.fail(ErrorKind::BadValue, f.name + " is given twice.");
            m.files.push_back(std::move(f));
            continue;
        }
        ModItem i;
        i.line = k + 1;
        if (key == "map") {
            line.requireFields(5);
            i.kind = ModItemKind::Map;
            i.episode = line.number(1, 1, 3, "the episode");
            // Maps are numbered from 0, so the last is one below the limit, while groups further
            // down start at 1, the range addGroups keeps to.
            i.number = line.number(2, 0, kMaxMapCount - 1, "the map");
            i.before = line.hash(3, true);
            i.after = line.hash(4, false);
        } else if (key == "map-count") {
            line.requireFields(4);
            i.kind = ModItemKind::MapCount;
            i.episode = line.number(1, 1, 3, "the episode");
            i.countBefore = line.number(2, 0, kMaxMapCount, "the map count");
            // The old count may be 0 but the new one may not, so a package cannot leave an episode
            // without maps.
            i.countAfter = line.number(3, 1, kMaxMapCount, "the map count");
        } else if (key == "image") {
            line.requireFields(10);
            i.kind = ModItemKind::Image;
            i.episode = line.number(1, 1, 3, "the episode");
            i.number = line.number(2, 1, kGroupCount - 1, "the group");
            // A group holds at most 255 images, so the last index is 254.
            i.image = line.number(3, 0, 254, "the image");
            i.before = line.hash(4, true);
            i.after = line.hash(5, false);
            i.width = line.number(6, 1, kMaxImageSide, "the width");
            i.height = line.number(7, 1, kMaxImageSide, "the height");
            i.extra1 = line.number(8, INT32_MIN, INT32_MAX, "the first extra value");
            i.extra2 = line.number(9, INT32_MIN, INT32_MAX, "the second extra value");
        } else if (key == "image-count") {
            line.requireFields(5);
            i.kind = ModItemKind::ImageCount;
            i.episode = line.number(1, 1, 3, "the episode");
            i.number = line.number(2, 1, kGroupCount - 1, "the group");
            i.countBefore = line.number(3, 0, 255, "the image count");
            i.countAfter = line.number(4, 0, 255, "the image count");
        } else if (key == "codes") {
            line.requireFields(5);
            i.kind = ModItemKind::Codes;
            i.episode = line.number(1, 1, 3, "the episode");
            i.number = line.number(2, 1, kGroupCount - 1, "the group");
            // Neither side may be marked as absent: a group's codes are hashed even when the
            // archive does not list the group.
            i.before = line.hash(3, false);
            i.after = line.hash(4, false);
        } else if (key == "sound") {
            line.requireFields(4);
            i.kind = ModItemKind::Sound;
            i.number = line.number(1, 0, kSoundEntryCount - 1, "the sound entry");
            i.before = line.hash(2, true);
            i.after = line.hash(3, false);
        } else if (key.empty() && line.fields.size() == 1) {
            line.fail(ErrorKind::Unsupported, "an empty line.");
        } else {
            line.fail(ErrorKind::Unsupported, "\"" + key + "\" is no line of a mod package manifest.");
        }
        // Count items carry no hashes, so their counts are compared; the other kinds compare
        // hashes. The builder leaves out unchanged items, so one found here is an error.
        if ((i.kind == ModItemKind::MapCount || i.kind == ModItemKind::ImageCount) ? i.countBefore == i.countAfter
                                                                                    : i.before == i.after)
            line.fail(ErrorKind::BadValue, modItemName(i) + " is the same before and after.");
        if (!items.insert(i.key()).second) line.fail(ErrorKind::BadValue, modItemName(i) + " is given twice.");
        if (files.count(modItemFile(i)) == 0)
            line.fail(ErrorKind::BadValue, modItemName(i) + " lies in " + modItemFile(i) + ", which no file line lists before it.");
        m.items.push_back(std::move(i));
    }
    // All four must be present even when their text is empty, which is why seenTexts is asked and
    // not the fields themselves.
    for (const char* key : {"title", "author", "description", "program"})
        if (seenTexts.count(key) == 0)
            throw RuntimeError(ErrorKind::Unsupported, name + ": the manifest has no \"" + std::string(key) + "\" line.");
    // Left until the end because it needs the complete list of items.
    checkItemsFit(m, name);
    return m;
}

}  // namespace gf
