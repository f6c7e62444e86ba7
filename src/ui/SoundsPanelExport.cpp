// File > Export and File > Export All of the Sounds panel.
#include "export/SoundWavExport.h"
#include "gamedata/SoundArchive.h"
#include "ui/SoundsPanel.h"
#include "ui/UiServices.h"

namespace gf {

void SoundsPanel::exportSelected() {
    const int32_t entry = selectedEntry();
    const Game& game = host_.game();
    const SoundKind kind = soundEntryAt(game.sounds, entry).kind;
    const SaveDialogSpec* dialog = soundSaveDialog(kind);
    if (dialog == nullptr) return;
    std::string filter;
    const std::string chosen =
        host_.services().askSaveFileName(window(), dialog->filter, dialog->title, host_.exportStartFolder(),
                                         dialog->defaultExt, soundFileName(entry, kind), filter);
    if (chosen.empty()) return;
    // The wave filter or a .wav name asks for the sound itself rather than the entry's bytes.
    const SoundSaveTarget target = soundSaveTarget(chosen, filter, kind);
    // A folder the file could not go into is not offered again.
    const std::string folder = toFsPath(target.path).parent_path().u8string();
    if (!target.wav) {
        saveBytes(target.path, readSoundEntry(game, entry), true, game.folder.path());
        host_.rememberExportFolder(folder);
        return;
    }
    // A long song takes a while to render: on a worker, under the progress window with Cancel.
    const std::string path = target.path;
    BusyPointer busy(host_.services());
    const ExportAllResult result =
        host_.runExportWork(kExportProgressTitle, [&game, entry, path](const ExportProgressReport& progress, const std::atomic<bool>& cancel) {
            ExportAllOptions options;
            options.progress = progress;
            options.cancel = &cancel;
            return saveSoundWav(game, entry, path, options);
        });
    if (!result.cancelled) host_.rememberExportFolder(folder);
    host_.showStatus(savedFileStatusText(result, path));
}

ExportWork SoundsPanel::exportAllInto(const std::string& folder) {
    const std::optional<SoundFileForm> form = host_.services().askSoundFileForm(window());
    if (!form) return {};
    const Game& game = host_.game();
    return [&game, folder, form](const ExportProgressReport& progress, const std::atomic<bool>& cancel) {
        ExportAllOptions options;
        options.sounds = *form;
        options.progress = progress;
        options.cancel = &cancel;
        return exportAllSounds(game, folder, options);
    };
}

}  // namespace gf
