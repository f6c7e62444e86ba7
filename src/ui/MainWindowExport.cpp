// File > Export and File > Export All of the main window.
#include "ui/MainWindow.h"

#include "export/modExport.h"
#include "gamedata/ProgramContext.h"

namespace gf {

namespace {

const SoundEntry& soundAt(const GameState& session, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrSubscriptOutOfRange, "Subscript out of range: sound entry " +
                                                       std::to_string(entry) + ".");
    return session.Sounds[static_cast<size_t>(entry)];
}

}  // namespace

void MainWindow::exportSelected() {
    std::string fileName;
    Bytes data;
    int32_t filterIndex = 0;
    if (currentPanel_ == layout::kImagesPanel) {
        const int32_t g = imagesPanel_->selectedGroup();
        const int32_t j = imagesPanel_->selectedImage();
        // Should the last selection have failed to show, the selected image is read now rather
        // than saving another image under its name.
        data = imagesPanel_->bitmapFile(g, j);
        const SaveDialogSpec& dialog = ImageSaveDialog();
        fileName = services_->askSaveFileName(this, dialog.Filter, dialog.Title, Program().Folder,
                                              dialog.DefaultExt, PictureFileName(session_.Episode, g, j),
                                              filterIndex);
    } else if (currentPanel_ == layout::kSoundsPanel) {
        const int32_t n = soundsPanel_->selectedEntry();
        const int32_t kind = soundAt(session_, n).Kind;
        if (const SaveDialogSpec* dialog = SoundSaveDialog(kind))
            fileName = services_->askSaveFileName(this, dialog->Filter, dialog->Title, Program().Folder,
                                                  dialog->DefaultExt, SoundFileName(n, kind), filterIndex);
        if (!fileName.empty()) data = ReadSoundEntry(session_, n);
    }
    if (!fileName.empty()) SaveBytes(fileName, data, true);
}

void MainWindow::exportAll() {
    const std::string folder = services_->askFolder(Program().Folder, this, kExportAllFolderTitle, true);
    if (folder.empty()) return;
    services_->processPendingEvents();
    // An error ends the export here; the pointer is restored on the way out, before it is shown.
    BusyPointer busy(*services_);
    const MessageRequest done{Program().Title, kExportAllDoneText, MessageIcon::None, MessageButtons::Ok};
    if (currentPanel_ == layout::kSoundsPanel) {
        ExportAllSounds(session_, folder);
        showMessage(done);
    } else if (currentPanel_ == layout::kImagesPanel) {
        ExportAllImages(session_, folder);
        showMessage(done);
    }
}

}  // namespace gf
