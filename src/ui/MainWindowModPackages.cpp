// File > Save Edits as Mod Package... and File > Apply Mod Package... of the main window.
#include "ui/MainWindow.h"

#include <optional>

#include <QStatusBar>

#include "export/Export.h"
#include "modpack/ApplyMods.h"
#include "modpack/ModPackage.h"

namespace gf {

namespace {

constexpr const char* kModPackageFilter = "Mod Packages (*.gfmod)";
constexpr const char* kSaveModTitle = "Save Edits as Mod Package";
constexpr const char* kApplyModTitle = "Apply Mod Package";

// Only the last extension is dropped: "mods/My mod.gfmod" gives "My mod", and "a.b.gfmod" gives
// "a.b".
std::string fileTitle(const std::string& path) { return toFsPath(path).stem().u8string(); }

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets its line end, the last one too, so joined texts can follow each other
    // directly; an empty list gives an empty text.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// What the package changes first, then what it says of itself and the game it was made against.
std::string packageDetails(const ModPackage& mod) {
    std::vector<std::string> changes, rest;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Both lists keep the order the lines came in.
    for (const std::string& line : modInfoLines(mod)) (line.rfind("changes\t", 0) == 0 ? changes : rest).push_back(line);
    return joinedLines(changes) + "\r\n" + joinedLines(rest);
}

// The edits with those of a mod laid over them: its items replace the same items, whole.
GameEdits withModEdits(GameEdits edits, const GameEdits& mod) {
    // The edits came in by value, so the caller's own set is not touched. A key found in both sets
    // takes the mod's value whole, with no merging inside a map, group or sound; keys the mod does
    // not name keep what they had.
    for (const auto& [key, cells] : mod.maps) edits.maps[key] = cells;
    for (const auto& [episode, count] : mod.mapCounts) edits.mapCounts[episode] = count;
    for (const auto& [key, group] : mod.groups) edits.groups[key] = group;
    for (const auto& [entry, bytes] : mod.sounds) edits.sounds[entry] = bytes;
    return edits;
}

}  // namespace

void MainWindow::saveEditsAsModPackage() {
    // Stops before a file is asked for, so no package without items is started from here.
    if (session().edits().empty()) {
        showMessage({app_.title, "There are no edits to save: a mod package holds the items the edits change.",
                     MessageIcon::None, MessageButtons::Ok, {}});
        return;
    }
    std::string filter = kModPackageFilter;
    const std::string file = services_->askSaveFileName(this, kModPackageFilter, kSaveModTitle, exportStartFolder(), "gfmod",
                                                        "My mod.gfmod", filter);
    if (file.empty()) return;
    // What the package says of itself, each asked in turn; a cancel writes nothing.
    ModInfo info;
    // Each row points at the field of info its answer goes to, so one loop asks all three. The
    // rows hold addresses, so info has to be declared before them and outlive the loop.
    const struct {
        const char* label;
        std::string* field;
        std::string first;
    } fields[] = {{"Title of the mod:", &info.title, fileTitle(file)},
                  {"Author (may stay empty):", &info.author, {}},
                  {"What it does (may stay empty):", &info.description, {}}};
    for (const auto& f : fields) {
        const std::optional<std::string> text = services_->askText(this, {kSaveModTitle, f.label, f.first});
        // No value means the question was cancelled; an empty text is a valid answer and goes on
        // to the next question.
        if (!text) return;
        *f.field = *text;
    }
    // A title left empty falls back to the file's name, while author and description stay empty as
    // given.
    if (info.title.empty()) info.title = fileTitle(file);
    BusyPointer busy(*services_);
    // The folder is passed as it is on disk and the edits beside it, so the package is built from
    // the difference the edits make and not from a folder that has them already.
    const ModPackage package = buildModPackage(game().folder.asOnDisk(), session().edits(), info, app_.versionText());
    saveBytes(file, packageBytes(package, game().palette), true, gameFolder());
    const size_t items = package.manifest.items.size();
    statusBar()->showMessage(QString::fromStdString("Mod package written to " + file + ": " + std::to_string(items) +
                                                    (items == 1 ? " item changed" : " items changed")));
}

void MainWindow::applyModPackage() {
    const std::string file = services_->askOpenFileName(this, kModPackageFilter, kApplyModTitle, exportStartFolder());
    if (file.empty()) return;
    BusyPointer busy(*services_);
    const ModPackage mod = readModPackageFile(file);
    // Checked against the game as it stands, the edits so far included.
    const ModApplyPlan plan = planModApply(game().folder, {mod});
    // The normal pointer is back before either message box waits for an answer.
    busy.restore();
    // Returning here adds no step to the history, so there is no empty step to undo.
    if (plan.nothingToDo) {
        showMessage({app_.title, "The game has every change of\r\n" + file + "\r\nalready: nothing was changed.",
                     MessageIcon::None, MessageButtons::Ok, packageDetails(mod)});
        return;
    }
    const size_t items = mod.manifest.items.size();
    std::string text = "Apply the mod package \"" + mod.manifest.title + "\"";
    if (!mod.manifest.author.empty()) text += " by " + mod.manifest.author;
    text += "?\r\nIt changes " + std::to_string(items) + (items == 1 ? " item" : " items") + " (details).";
    // The notes of the plan stand in the question itself, so they are read before the answer;
    // without notes no blank lines are added.
    if (!plan.notes.empty()) text += "\r\n\r\n" + joinedLines(plan.notes);
    if (!services_->askYesNo(this, {kApplyModTitle, text, MessageIcon::Program, MessageButtons::Ok, packageDetails(mod)}))
        return;
    // applyEdit takes the complete set of edits the game is to have, not an addition to it: Revert
    // All Edits passes it an empty set. So the plan's edits are laid over the session's first;
    // passing them alone would drop the user's earlier edits.
    applyEdit("Apply " + mod.manifest.title, withModEdits(session().edits(), plan.edits));
    statusBar()->showMessage(QString::fromStdString("Mod package " + file + " applied: undo takes it back."));
}

}  // namespace gf
