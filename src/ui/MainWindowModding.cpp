// File > Unpack for Editing... and File > Pack into a New Game Folder... of the main window.
#include "ui/MainWindow.h"

#include <filesystem>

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
    const std::string game = folder_;
    const std::string folder = services_->askFolder(exportStartFolder(), this, kUnpackFolderTitle, true);
    if (folder.empty()) return;
    exportFolder_ = parentFolder(folder);
    services_->letWindowRepaint();
    BusyPointer busy(*services_);
    std::unique_ptr<ProgressWindow> progress;
    UnpackOptions options;
    options.symbolFile = [this](int32_t episode) { return findSymbolFile(paths_, episode); };
    options.progress = [&](const ModProgress& p) {
        if (!progress) progress = services_->showProgress(this, kUnpackProgressTitle, p.total);
        return progress->update(p.done, p.total, p.fileName);
    };
    const ModRunResult result = unpackGame(game, folder, options);
    progress.reset();
    busy.restore();
    if (result.cancelled) {
        statusBar()->showMessage(QString::fromStdString("Unpack for Editing cancelled: nothing was written to " + folder));
        return;
    }
    statusBar()->showMessage(
        QString::fromStdString(std::to_string(result.files) + " files to edit written to " + folder));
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
    std::unique_ptr<ProgressWindow> progress;
    PackOptions options;
    options.progress = [&](const ModProgress& p) {
        if (!progress) progress = services_->showProgress(this, kPackProgressTitle, p.total);
        return progress->update(p.done, p.total, p.fileName);
    };
    const ModRunResult result = packGame(source, target, options);
    progress.reset();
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
    folder_ = target;
    openGameFolder();
}

}  // namespace gf
