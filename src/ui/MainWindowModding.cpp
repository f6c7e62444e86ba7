// File > Unpack for Editing... and File > Pack into a New Game Folder... of the main window.
#include "ui/MainWindow.h"

#include <atomic>
#include <filesystem>
#include <functional>

#include <QStatusBar>

#include "mapview/SymbolFiles.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"

namespace gf {

namespace {

// The dialogs' titles and the texts of the two commands.
constexpr const char* kUnpackFolderTitle = "Unpack for Editing: a New or Empty Folder";
constexpr const char* kUnpackProgressTitle = "Unpack for Editing";
constexpr const char* kPackSourceTitle = "Pack: the Unpacked Folder";
constexpr const char* kPackTargetTitle = "Pack: a New or Empty Folder for the New Game";
constexpr const char* kPackProgressTitle = "Pack into a New Game Folder";

// The warnings of a run, one per line, for the details of its closing message.
std::string warningLines(const ModRunResult& result) {
    std::string text;
    for (const std::string& w : result.warnings) text += w + "\r\n";
    return text;
}

// "1 warning", "3 warnings".
std::string counted(size_t count, const std::string& one, const std::string& many) {
    // Only a count of exactly 1 takes the first form, so none reads "0 warnings".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What pack will do, in a sentence, and every line of it for the details, as the status command
// prints them.
std::string statusSummary(const PackStatus& s) {
    // "added" and "removed" are the same for one and many, so both forms are given alike. With two
    // files edited and one removed the sentence starts "2 files edited, 0 added, 1 removed; ".
    return counted(s.edited.size(), "file edited", "files edited") + ", " + counted(s.added.size(), "added", "added") + ", " +
           counted(s.removed.size(), "removed", "removed") + "; " + counted(s.warnings.size(), "warning", "warnings") + "; " +
           counted(s.ignored.size(), "file or part ignored", "files or parts ignored") + "; " +
           counted(s.unchanged.size(), "game file carried over unchanged", "game files carried over unchanged") + ".";
}
std::string statusLines(const PackStatus& s) {
    std::string text;
    // The three lists share one line format, "edited: file: what", so a table of word and list
    // lets one loop write them. It holds pointers into s, so no list is copied.
    const std::pair<const char*, const std::vector<PackStatusLine>*> lists[] = {
        {"edited", &s.edited}, {"added", &s.added}, {"removed", &s.removed}};
    for (const auto& [kind, lines] : lists)
        for (const PackStatusLine& line : *lines) text += std::string(kind) + ": " + line.file + ": " + line.what + "\r\n";
    for (const std::string& w : s.warnings) text += "warning: " + w + "\r\n";
    for (const PackStatusLine& line : s.ignored) text += "ignored: " + line.file + ": " + line.what + "\r\n";
    for (const std::string& name : s.unchanged) text += "unchanged: " + name + "\r\n";
    return text;
}

std::string parentFolder(const std::string& folder) {
    // Works on the text of the path alone, so the folder need not exist: "games/old/../new"
    // becomes "games/new" and gives "games".
    return toFsPath(folder).lexically_normal().parent_path().u8string();
}

}  // namespace

void MainWindow::unpackForEditing() {
    // A copy, taken before the work starts: the worker reads this local text and not the window's
    // state, which could change while the window goes on answering.
    const std::string game = gameFolder();
    const std::string folder = services_->askFolder(exportStartFolder(), this, kUnpackFolderTitle, true);
    if (folder.empty()) return;
    // Remembered before the work, so a run that is cancelled or fails keeps the place too.
    exportFolder_ = parentFolder(folder);
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    // Copied for the same reason as the game folder: the worker looks up symbol files through it.
    const AppPaths paths = paths_;
    // On a worker under the progress window, as Export All runs, so the window repaints and
    // Cancel answers while it reads and writes.
    const ModRunResult result = work_.run(kUnpackProgressTitle, [&](const ExportProgressReport& report,
                                                                    const std::atomic<bool>& cancel) {
        UnpackOptions options;
        // Called with an episode number whenever the unpacking wants that episode's symbol file.
        // It holds paths by reference, which is good as long as it is used within this run.
        options.symbolFile = [&paths](int32_t episode) { return findSymbolFile(paths, episode); };
        options.progress = report;
        // The address of the flag is passed, not its value now, so a Cancel pressed later is seen
        // while the work runs.
        options.cancel = &cancel;
        return unpackGame(game, folder, options);
    });
    busy.restore();
    // Checked before anything else of the result is used, since the texts below speak of a
    // finished run.
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString("Unpack for Editing cancelled: nothing was written to " + folder));
        return;
    }
    statusBar()->showMessage(
        QString::fromStdString(std::to_string(result.written) + " files to edit written to " + folder));
    std::string text = "The game is unpacked for editing into\r\n" + folder + "\r\n\r\nEdit its images, maps and "
                       "sounds, then pack it with File > Pack into a New Game Folder.";
    // The message gives only the number; the warnings themselves go into the details of the box.
    if (!result.warnings.empty())
        text += "\r\n\r\n" + std::to_string(result.warnings.size()) + " items are kept as the game has them (details).";
    showMessage({app_.title, text, MessageIcon::None, MessageButtons::Ok, warningLines(result)});
}

void MainWindow::packIntoNewGameFolder() {
    const std::string source = services_->askFolder(exportStartFolder(), this, kPackSourceTitle, true);
    if (source.empty()) return;
    // The second dialog starts in the folder that holds the source, so the new game folder can be
    // made beside it.
    const std::string target = services_->askFolder(parentFolder(source), this, kPackTargetTitle, true);
    if (target.empty()) return;
    exportFolder_ = parentFolder(target);
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    // What pack will do, looked at first and shown before anything is written.
    const PackStatus status = work_.run(kPackProgressTitle, [&](const ExportProgressReport& report,
                                                                const std::atomic<bool>& cancel) {
        PackOptions options;
        options.progress = report;
        options.cancel = &cancel;
        // Only the source is passed here, so this first run does not know the target at all;
        // packGame below gets both.
        return packStatus(source, options);
    });
    busy.restore();
    // One text for the three ways out before a finished pack: the look cancelled, the question
    // answered with No, and the pack itself cancelled.
    const std::string notWritten = "Pack cancelled: nothing was written to " + target;
    if (status.cancelled) {
        statusBar()->showMessage(QString::fromStdString(notWritten));
        return;
    }
    // Each path on a line of its own, as the message box elides a long one whole.
    const std::string question = "Pack the unpacked folder\r\n" + source + "\r\ninto the new game folder\r\n" + target +
                                 "\r\n\r\n" + statusSummary(status) + " (details)\r\n\r\nWrite the new game folder now?";
    // The sentence in the question only counts; the details name every file, so the user can check
    // them before agreeing.
    if (!services_->askYesNo(this, {app_.title, question, MessageIcon::Program, MessageButtons::Ok, statusLines(status)})) {
        statusBar()->showMessage(QString::fromStdString(notWritten));
        return;
    }
    services_->letWindowRepaint();
    // A second busy pointer, as the first was given back for the question. It needs a name of its
    // own because the first is still in scope.
    BusyPointer packing(*services_);
    const ModRunResult result = work_.run(kPackProgressTitle, [&](const ExportProgressReport& report,
                                                                  const std::atomic<bool>& cancel) {
        // Built anew, because the progress report and the cancel flag belong to one run; those of
        // the look must not be reused.
        PackOptions options;
        options.progress = report;
        options.cancel = &cancel;
        return packGame(source, target, options);
    });
    packing.restore();
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString(notWritten));
        return;
    }
    statusBar()->showMessage(QString::fromStdString("New game folder written to " + target));
    std::string text = "The new game folder is ready:\r\n" + target;
    if (!result.warnings.empty())
        text += "\r\n\r\n" + counted(result.warnings.size(), "warning", "warnings") + " (details).";
    text += "\r\n\r\nOpen it now?";
    // With No the new folder stays on disk and the window keeps the game it has open.
    if (!services_->askYesNo(this, {app_.title, text, MessageIcon::Program, MessageButtons::Ok, warningLines(result)}))
        return;
    // Asked only now, as packing works from the unpacked folder and leaves the session's edits
    // alone; opening another folder is what would lose them. It has to come before openGameFolder,
    // which discards the journal of edits. If the user cancels, the packed folder still stays.
    if (!mayLeaveEdits()) return;
    // Set first, since openGameFolder takes no path and opens the folder the session was last
    // given.
    setGameFolder(target);
    openGameFolder();
}

}  // namespace gf
