// File > Export and File > Export All of the main window.
#include "ui/frmMain.h"

#include "export/modExport.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ProgramContext.h"

namespace gf {

namespace {

const SoundEntry& SoundAt(const GameState& state, int32_t entry) {
    if (entry < 0 || entry >= kSoundEntryCount)
        throw RuntimeError(ErrSubscriptOutOfRange, "Subscript out of range: sound entry " +
                                                       std::to_string(entry) + ".");
    return state.Sounds[static_cast<size_t>(entry)];
}

}  // namespace

void frmMain::mnuFileExport_Click() {
    std::string fileName;
    Bytes data;
    int32_t filterIndex = 0;
    if (CurrentFrame == 1) {
        const int32_t g = SelectedItemData(*lstGroup);
        const int32_t j = lstImage->ListIndex();
        // CurrentBitmap is the image on show; should the last selection have failed to show,
        // the selected image is read now rather than saving another image under its name.
        data = g == currentBitmapGroup_ && j == currentBitmapImage_ ? CurrentBitmap : LoadImage(State, g, j);
        const SaveDialogSpec& dialog = ImageSaveDialog();
        fileName = services_->ShowSave(this, dialog.Filter, dialog.Title, Program().Folder, dialog.DefaultExt,
                                       PictureFileName(State.Episode, g, j), filterIndex);
    } else if (CurrentFrame == 2) {
        const int32_t n = SelectedItemData(*lstSound);
        const int32_t kind = SoundAt(State, n).Kind;
        if (const SaveDialogSpec* dialog = SoundSaveDialog(kind))
            fileName = services_->ShowSave(this, dialog->Filter, dialog->Title, Program().Folder,
                                           dialog->DefaultExt, SoundFileName(n, kind), filterIndex);
        if (!fileName.empty()) data = ReadSoundEntry(State, n);
    }
    if (!fileName.empty()) SaveBytes(fileName, data, true);
}

void frmMain::mnuFileExportAll_Click() {
    const std::string folder = services_->BrowseForFolder(Program().Folder, this, kExportAllFolderTitle, true);
    if (folder.empty()) return;
    services_->ProcessPendingEvents();
    // An error ends the export here; the pointer is restored on the way out, before it is shown.
    BusyPointer busy(*services_);
    const MessageRequest done{Program().Title, kExportAllDoneText, MessageIcon::None, MessageButtons::Ok};
    if (CurrentFrame == 2) {
        ExportAllSounds(State, folder);
        ShowMessage(done);
    } else if (CurrentFrame == 1) {
        ExportAllImages(State, folder);
        ShowMessage(done);
    }
}

}  // namespace gf
