// gloamfell-cli edit: edits of maps, images, code bytes and sounds applied in order through the
// edit operations and their history, then one save into a new game folder.
#include <functional>
#include <map>

#include "base/FileBytes.h"
#include "base/RuntimeError.h"
#include "cli/CliSupport.h"
#include "edit/ArchiveEdits.h"
#include "edit/EditHistory.h"
#include "edit/ImageEditing.h"
#include "edit/MapEditing.h"
#include "mapview/CodeSearch.h"
#include "mapview/SymbolFiles.h"
#include "modding/ItemImport.h"
#include "modding/ModLayout.h"
#include "modding/SaveGame.h"

namespace gf::cli {

// The two folders must come first because editGame reads them by position; --exact may stand
// anywhere among the edits after them.
const char* const kEditArguments = "GAME NEWGAME EDIT... [--exact]";

namespace {

// What the edits of one run share: the game under the edits so far, the symbols of the episodes
// (read when a name asks for them) and whether a colour the palette lacks is an error.
struct EditRun {
    const Invocation& in;
    // Each edit reads this state, so editGame puts the history's edits back into it after every
    // step.
    EditedGame game;
    bool exact = false;
    // A std::map keeps its elements in place, so a reference handed out by symbolsOf stays valid
    // when another episode is added.
    std::map<int32_t, SymbolSet> symbols;
    std::vector<std::string> warnings;  // said on the error stream once the new folder is written

    // The file is read before anything is inserted, so a read that throws leaves no half-made
    // entry. Later names of the same episode reuse the first reading.
    const SymbolSet& symbolsOf(int32_t episode) {
        auto it = symbols.find(episode);
        if (it == symbols.end()) it = symbols.emplace(episode, readSymbolFile(symbolFiles(in)(episode))).first;
        return it->second;
    }
};

using Words = std::vector<std::string>;

// The words text is both shown to the user and counted by parseEdits, so its placeholders must
// match the indexes that apply reads. apply may use w[0] up to that count without a check of its
// own.
struct EditForm {
    const char* name;
    const char* words;
    const char* help;
    std::function<EditOutcome(EditRun&, const Words&)> apply;
};

EditPlanes parsePlanes(const std::string& text) {
    if (text == "0") return EditPlanes::Zero;
    if (text == "1") return EditPlanes::One;
    if (text == "both") return EditPlanes::Both;
    throw RuntimeError(ErrorKind::BadValue, "the plane must be 0, 1 or both, not " + text + ".");
}

// A code on planes as find takes it; on both planes a number of the whole cell. A name must
// stand for one code.
uint32_t parseCode(EditRun& run, int32_t episode, EditPlanes planes, const std::string& text) {
    // The number covers the whole cell, so names are not looked up here. "0x1F" loses its prefix
    // and gives 31; a bare "0x" is too short to count as hex and fails on its x.
    if (planes == EditPlanes::Both) {
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const std::string digits = hex ? text.substr(2) : text;
        // The length limit keeps std::stoul from overflowing: five decimal digits reach 99999 at
        // most, and four hex digits 0xFFFF.
        const bool valid = !digits.empty() && digits.size() <= (hex ? 4 : 5) &&
                           digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
        // Malformed text becomes 0x10000, one past the largest code, so the single test below
        // rejects it together with numbers too large, such as 70000.
        const unsigned long value = valid ? std::stoul(digits, nullptr, hex ? 16 : 10) : 0x10000;
        if (value > 0xFFFF)
            throw RuntimeError(ErrorKind::BadValue, "a code of both planes is a number, 0 to 65535 or 0x0000 to 0xFFFF, not \"" +
                                                        text + "\".");
        return static_cast<uint32_t>(value);
    }
    return static_cast<uint32_t>(singleCode(run.symbolsOf(episode), planes == EditPlanes::Zero ? 0 : 1, text));
}

// Only for forms whose words begin with EP MAP, since it takes them from the first two places.
MapRef mapOf(const Words& w) { return {parseEpisode(w[0]), parseNumber(w[1], "MAP")}; }

Bytes readItemFile(const std::string& path) { return readFileBytes(path, {kMaxItemFileBytes, "a file of an item of the game"}); }

// Returns only the picture, so the import's warnings are put on the run here instead of travelling
// in the edit's outcome. --image does not come through here; its warnings arrive with its outcome.
IndexedImage imageFile(EditRun& run, const std::string& path) {
    ImportedImage imported = importPicture(readItemFile(path), path, gamePaletteOf(run.game), run.exact);
    for (std::string& w : imported.warnings) run.warnings.push_back(std::move(w));
    return imported.image;
}

// The one table behind both parsing and help: a form added here is accepted and described at once,
// in this order. It is built on the first call and lives until the program ends, so pointers to
// its entries stay good.
const std::vector<EditForm>& editForms() {
    static const std::vector<EditForm> forms = {
        {"--set", "EP MAP PLANE X Y CODE", "one cell (x and y 0 to 63)",
         [](EditRun& run, const Words& w) {
             const MapRef map = mapOf(w);
             const EditPlanes planes = parsePlanes(w[2]);
             const int x = parseNumber(w[3], "X"), y = parseNumber(w[4], "Y");
             // The check has to come before the cell index is formed: x 64 on row 0 would
             // otherwise give index 64, which is the first cell of row 1.
             requireMapCell(x, y);
             return setCells(run.game, map, planes, {y * kMapSide + x}, parseCode(run, map.episode, planes, w[5]));
         }},
        {"--fill", "EP MAP PLANE X0 Y0 X1 Y1 CODE", "the rectangle between two corners, corners included",
         [](EditRun& run, const Words& w) {
             const MapRef map = mapOf(w);
             const EditPlanes planes = parsePlanes(w[2]);
             // C++ does not fix the order in which these arguments are evaluated, so when two
             // words are bad either one may be the one reported.
             return fillRectangle(run.game, map, planes, parseNumber(w[3], "X0"), parseNumber(w[4], "Y0"),
                                  parseNumber(w[5], "X1"), parseNumber(w[6], "Y1"), parseCode(run, map.episode, planes, w[7]));
         }},
        {"--flood", "EP MAP PLANE X Y CODE",
         "the cell and every cell reached from it through the four neighbours with its\n"
         "code",
         [](EditRun& run, const Words& w) {
             const MapRef map = mapOf(w);
             const EditPlanes planes = parsePlanes(w[2]);
             return floodFill(run.game, map, planes, parseNumber(w[3], "X"), parseNumber(w[4], "Y"),
                              parseCode(run, map.episode, planes, w[5]));
         }},
        {"--replace-code", "EP MAP|all PLANE FROM TO", "every cell holding FROM in one map or every map of EP",
         [](EditRun& run, const Words& w) {
             CodeReplacement r;
             r.episode = parseEpisode(w[0]);
             // With "all" the map keeps its default, which stands for every map of the episode.
             if (w[1] != "all") r.map = parseNumber(w[1], "MAP");
             r.planes = parsePlanes(w[2]);
             // The episode and planes must be set by now, since they decide how both codes are
             // read: a name is looked up in that episode's symbols for that plane.
             r.from = parseCode(run, r.episode, r.planes, w[3]);
             r.to = parseCode(run, r.episode, r.planes, w[4]);
             return replaceCodes(run.game, r);
         }},
        {"--add-map", "EP", "an empty map after the last", [](EditRun& run, const Words& w) {
             return addMap(run.game, parseEpisode(w[0]));
         }},
        {"--copy-map", "EP MAP", "a copy of map MAP after the last", [](EditRun& run, const Words& w) {
             return addMap(run.game, parseEpisode(w[0]), parseNumber(w[1], "MAP"));
         }},
        {"--remove-last-map", "EP", "the last map (never the only one)", [](EditRun& run, const Words& w) {
             return removeLastMap(run.game, parseEpisode(w[0]));
         }},
        {"--image", "EP GROUP IMAGE FILE",
         "image IMAGE (from 0) of a group from a PNG or BMP file of any size to 255 x 255, its\n"
         "colours mapped as pack maps them (--exact: a colour the palette lacks is an error)",
         [](EditRun& run, const Words& w) {
             return replaceImageFromFile(run.game, parseEpisode(w[0]), parseNumber(w[1], "GROUP"),
                                         parseNumber(w[2], "IMAGE"), readItemFile(w[3]), w[3], run.exact);
         }},
        {"--add-image", "EP GROUP FILE", "a new image after the group's last, from a PNG or BMP file",
         [](EditRun& run, const Words& w) {
             return addImage(run.game, parseEpisode(w[0]), parseNumber(w[1], "GROUP"), imageFile(run, w[2]));
         }},
        {"--add-group", "EP GROUP FILE", "a new group of one image in an empty slot",
         [](EditRun& run, const Words& w) {
             return addGroup(run.game, parseEpisode(w[0]), parseNumber(w[1], "GROUP"), imageFile(run, w[2]));
         }},
        {"--remove-last-image", "EP GROUP", "the group's last image (the group goes with its only one)",
         [](EditRun& run, const Words& w) {
             return removeLastImage(run.game, parseEpisode(w[0]), parseNumber(w[1], "GROUP"));
         }},
        {"--codes", "EP GROUP HEX",
         "the group's 90 code bytes, as codes prints them (one word, quoted) or as 180 hex\n"
         "digits; byte 2 is the image count and must stay it",
         [](EditRun& run, const Words& w) {
             // The bytes must arrive as one word. Unquoted, "00 01" would give HEX only "00", and
             // "01" would then be looked up as the next edit and refused.
             return setGroupCodes(run.game, parseEpisode(w[0]), parseNumber(w[1], "GROUP"), parseCodeBytes(w[2]));
         }},
        {"--sound", "ENTRY FILE",
         "sound entry ENTRY from a file of its kind: a voice from a VOC or a WAV (PCM, converted\n"
         "as pack converts it), a song from a MID, the bank from an IBK; an empty entry takes\n"
         "any",
         [](EditRun& run, const Words& w) {
             return replaceSound(run.game, parseNumber(w[0], "ENTRY"), readItemFile(w[1]), w[1]);
         }},
    };
    return forms;
}

// Counts the places where a word starts, so "EP MAP|all PLANE FROM TO" gives 5. The test for the
// first character comes first, which keeps p[-1] from reading before the text.
size_t wordCount(const char* text) {
    size_t words = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != ' ' && (p == text || p[-1] == ' ')) ++words;
    return words;
}

// form points into the static table of editForms; shown is the edit as typed, put before the
// message when applying it fails.
struct GivenEdit {
    const EditForm* form;
    Words words;
    std::string shown;  // "--set 1 9 0 3 4 5"
};

// Splits the whole command line before any edit is applied, so --exact holds for the edits in
// front of it too. exact must come in false, or the first --exact counts as a repeat.
std::vector<GivenEdit> parseEdits(const Words& words, bool& exact) {
    std::vector<GivenEdit> edits;
    for (size_t i = 0; i < words.size();) {
        if (words[i] == "--exact") {
            if (exact) throw UsageError{"--exact is given twice"};
            exact = true;
            ++i;
            continue;
        }
        const EditForm* form = nullptr;
        for (const EditForm& f : editForms())
            if (words[i] == f.name) form = &f;
        if (form == nullptr) throw UsageError{"edit has no edit " + words[i]};
        const size_t count = wordCount(form->words);
        // i is below the size here, so the subtraction cannot wrap. "--set 1 9 0 3 4" leaves 5
        // words where 6 are needed and is refused.
        if (words.size() - i - 1 < count) throw UsageError{std::string(form->name) + " takes " + form->words};
        GivenEdit edit{form, Words(words.begin() + static_cast<long>(i) + 1, words.begin() + static_cast<long>(i + 1 + count)),
                       form->name};
        for (const std::string& w : edit.words) {
            // Catches an edit that is short of words but followed by another: "--copy-map 1
            // --exact" has two words after the name, yet the second is not a map. A file path that
            // starts with "--" is refused as well.
            if (w.rfind("--", 0) == 0) throw UsageError{std::string(form->name) + " takes " + form->words};
            edit.shown += " " + w;
        }
        edits.push_back(std::move(edit));
        i += 1 + count;
    }
    // Reached with --exact alone as well as with no words at all.
    if (edits.empty()) throw UsageError{"edit needs at least one edit"};
    return edits;
}

}  // namespace

std::string editHelpText() {
    std::string text;
    const auto indented = [](const std::string& lines) {
        std::string out = "          ";
        // Each line break in a help text also brings the ten spaces of the next line, so the
        // table's texts carry no indentation themselves.
        for (const char c : lines) out += c == '\n' ? std::string("\n          ") : std::string(1, c);
        return out + "\n";
    };
    for (const EditForm& f : editForms()) text += std::string("      ") + f.name + " " + f.words + "\n" + indented(f.help);
    text += "      --exact\n" + indented("a colour of an --image, --add-image or --add-group file that the game's\n"
                                         "palette lacks is an error, not a warning");
    return text;
}

void editGame(Invocation& in) {
    if (in.args.size() < 2 || in.args[0].rfind("--", 0) == 0 || in.args[1].rfind("--", 0) == 0)
        throw UsageError{std::string("edit takes ") + kEditArguments};
    EditRun run{in, {}, false, {}, {}};
    // Parsing comes before the folder is opened, so a mistake in the edit words is reported
    // without reading the game.
    const std::vector<GivenEdit> edits = parseEdits(Words(in.args.begin() + 2, in.args.end()), run.exact);
    run.game.folder = openFolder(in.args[0]);
    // The edits go through the history the window keeps, each a step on what the ones before made.
    EditHistory history([&](int32_t episode, int32_t map) { return mapOnDisk(run.game.folder, episode, map); });
    std::vector<std::string> done;
    for (const GivenEdit& edit : edits) {
        try {
            EditOutcome outcome = edit.form->apply(run, edit.words);
            history.record(outcome.text, outcome.edits);
            // Without this the next edit would work on the game as it was before this one;
            // --add-map followed by --set on the new map depends on it.
            run.game.edits = history.edits();
            done.push_back(outcome.text);
            for (std::string& w : outcome.warnings) run.warnings.push_back(std::move(w));
        } catch (const RuntimeError& error) {
            // The edit's own words go in front so the user can tell which of several failed; kind
            // and source are passed on unchanged.
            throw RuntimeError(error.kind(), edit.shown + ": " + error.description(), error.source());
        } catch (const UsageError& error) {
            // Stays a UsageError, so a bad word found only while applying is still treated as a
            // usage mistake.
            throw UsageError{edit.shown + ": " + error.message};
        }
    }
    const GameFolder& folder = run.game.folder;
    // The only save, made after every edit has succeeded; an edit that throws ends the run before
    // this point.
    saveGameFolder(folder.withContents(editedContents(folder, run.game.edits)), in.args[1]);
    // Printed after the save, so a save that throws leaves no lines claiming edits were made.
    for (const std::string& text : done) in.out << text << '\n';
    if (in.err != nullptr)
        for (const std::string& w : run.warnings) *in.err << kToolName << ": warning: " << w << '\n';
}

}  // namespace gf::cli
