// File > Export and File > Export All of the main window.
#include "ui/MainWindow.h"

#include <optional>

#include <QStatusBar>

#include "export/Export.h"
#include "export/ExportAll.h"
#include "export/SoundWavExport.h"
#include "gamedata/SoundArchive.h"

namespace gf {

void MainWindow::exportSelected() {
    std::string fileName;
    Bytes data;
    int32_t filterIndex = 0;
    if (currentPanel_ == layout::kImagesPanel) {
        const int32_t g = imagesPanel_->selectedGroup();
        const int32_t j = imagesPanel_->selectedImage();
        // Should the last selection have failed to show, the selected image is read now rather
        // than saving another image under its name.
        data = imagesPanel_->bitmapFileOf(g, j);
        const SaveDialogSpec& dialog = imageSaveDialog();
        fileName = services_->askSaveFileName(this, dialog.filter, dialog.title, exportStartFolder(),
                                              dialog.defaultExt, pictureFileName(episode_->number, g, j), filterIndex);
        // The name's ending chooses the format, as the command-line tool's does.
        if (!fileName.empty() && imageFormatOfFile(fileName) == ImageFormat::Png)
            data = imagesPanel_->imageFileOf(g, j, ImageFormat::Png);
    } else if (currentPanel_ == layout::kSoundsPanel) {
        const int32_t n = soundsPanel_->selectedEntry();
        const SoundKind kind = soundEntryAt(game_->sounds, n).kind;
        if (const SaveDialogSpec* dialog = soundSaveDialog(kind))
            fileName = services_->askSaveFileName(this, dialog->filter, dialog->title, exportStartFolder(),
                                                  dialog->defaultExt, soundFileName(n, kind), filterIndex);
        if (fileName.empty()) return;
        // The wave filter or a .wav name asks for the sound itself rather than the entry's bytes.
        const SoundSaveTarget target = soundSaveTarget(fileName, filterIndex, kind);
        fileName = target.path;
        if (target.wav) {
            // Rendering a long song takes a moment.
            BusyPointer busy(*services_);
            data = soundWavFile(*game_, n);
        } else {
            data = readSoundEntry(*game_, n);
        }
    }
    if (fileName.empty()) return;
    // The next export starts where this one went, not beside the program again.
    rememberExportFolder(toFsPath(fileName).parent_path().u8string());
    saveBytes(fileName, data, true);
}

void MainWindow::exportAll() {
    const std::string folder = services_->askFolder(exportStartFolder(), this, kExportAllFolderTitle, true);
    if (folder.empty()) return;
    rememberExportFolder(folder);
    ExportAllOptions options;
    if (currentPanel_ == layout::kImagesPanel) {
        const std::optional<ImageFormat> format = services_->askImageFormat(this);
        if (!format) return;
        options.format = *format;
    }
    services_->letWindowRepaint();
    // An error ends the export here; the pointer is restored on the way out, before it is shown.
    BusyPointer busy(*services_);
    std::unique_ptr<ProgressWindow> progress;
    options.progress = [&](const ExportProgress& p) {
        if (!progress) progress = services_->showProgress(this, kExportAllProgressTitle, p.total);
        return progress->update(p.done, p.total, p.fileName);
    };
    ExportAllResult result;
    if (currentPanel_ == layout::kSoundsPanel)
        result = exportAllSounds(*game_, folder, options);
    else if (currentPanel_ == layout::kImagesPanel)
        result = exportAllImages(*game_, *episode_, folder, options);
    else
        return;
    progress.reset();
    statusBar()->showMessage(QString::fromStdString(exportAllStatusText(result, folder)));
    if (!result.cancelled)
        showMessage({app_.title, kExportAllDoneText, MessageIcon::None, MessageButtons::Ok, {}});
}

}  // namespace gf
