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

std::string parentFolder(const std::string& folder) {
    return toFsPath(folder).lexically_normal().parent_path().u8string();
}

}  // namespace

void MainWindow::unpackForEditing() {
    const std::string game = gameFolder();
    const std::string folder = services_->askFolder(exportStartFolder(), this, kUnpackFolderTitle, true);
    if (folder.empty()) return;
    exportFolder_ = parentFolder(folder);
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    const AppPaths paths = paths_;
    // On a worker under the progress window, as Export All runs, so the window repaints and
    // Cancel answers while it reads and writes.
    const ModRunResult result = work_.run(kUnpackProgressTitle, [&](const ExportProgressReport& report,
                                                                    const std::atomic<bool>& cancel) {
        UnpackOptions options;
        options.symbolFile = [&paths](int32_t episode) { return findSymbolFile(paths, episode); };
        options.progress = report;
        options.cancel = &cancel;
        return unpackGame(game, folder, options);
    });
    busy.restore();
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString("Unpack for Editing cancelled: nothing was written to " + folder));
        return;
    }
    statusBar()->showMessage(
        QString::fromStdString(std::to_string(result.written) + " files to edit written to " + folder));
    std::string text = "The game is unpacked for editing into\r\n" + folder + "\r\n\r\nEdit its images, maps and "
                       "sounds, then pack it with File > Pack into a New Game Folder.";
    if (!result.warnings.empty())
        text += "\r\n\r\n" + std::to_string(result.warnings.size()) + " items are kept as the game has them (details).";
    showMessage({app_.title, text, MessageIcon::None, MessageButtons::Ok, warningLines(result)});
}

void MainWindow::packIntoNewGameFolder() {
    const std::string source = services_->askFolder(exportStartFolder(), this, kPackSourceTitle, true);
    if (source.empty()) return;
    const std::string target = services_->askFolder(parentFolder(source), this, kPackTargetTitle, true);
    if (target.empty()) return;
    exportFolder_ = parentFolder(target);
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    const ModRunResult result = work_.run(kPackProgressTitle, [&](const ExportProgressReport& report,
                                                                  const std::atomic<bool>& cancel) {
        PackOptions options;
        options.progress = report;
        options.cancel = &cancel;
        return packGame(source, target, options);
    });
    busy.restore();
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString("Pack cancelled: nothing was written to " + target));
        return;
    }
    statusBar()->showMessage(QString::fromStdString("New game folder written to " + target));
    std::string text = "The new game folder is ready:\r\n" + target;
    if (!result.warnings.empty())
        text += "\r\n\r\n" + std::to_string(result.warnings.size()) + " warnings (details).";
    text += "\r\n\r\nOpen it now?";
    if (!services_->askYesNo(this, {app_.title, text, MessageIcon::Program, MessageButtons::Ok, warningLines(result)}))
        return;
    if (!mayLeaveEdits()) return;
    setGameFolder(target);
    openGameFolder();
}

}  // namespace gf
