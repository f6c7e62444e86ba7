// File > Export and File > Export All of the Walls/Sprites panel.
#include "export/ExportAll.h"
#include "ui/ImagesPanel.h"
#include "ui/UiServices.h"

namespace gf {

void ImagesPanel::exportSelected() {
    const int32_t g = selectedGroup();
    const int32_t j = selectedImage();
    // Should the last selection have failed to show, the selected image is read now rather than
    // saving another image under its name; an image that cannot be read asks for no file.
    Bytes data = bitmapFileOf(g, j);
    UiServices& services = host_.services();
    const SaveDialogSpec& dialog = imageSaveDialog();
    std::string filter;
    const std::string fileName =
        services.askSaveFileName(window(), dialog.filter, dialog.title, host_.exportStartFolder(), dialog.defaultExt,
                                 pictureFileName(host_.episode().number, g, j), filter);
    if (fileName.empty()) return;
    const ImageSaveTarget target = imageSaveTarget(fileName, filter);
    // The name's ending, or the PNG filter for a bare name, chooses the format.
    if (target.format == ImageFormat::Png) data = imageFileOf(g, j, ImageFormat::Png);
    saveBytes(target.path, data, true, host_.game().folder.path());
    // A folder the file could not go into is not offered again.
    host_.rememberExportFolder(toFsPath(target.path).parent_path().u8string());
}

ExportWork ImagesPanel::exportAllInto(const std::string& folder) {
    const std::optional<ImageFormat> format = host_.services().askImageFormat(window());
    if (!format) return {};
    const Game& game = host_.game();
    const Episode& episode = host_.episode();
    return [&game, &episode, folder, format](const ExportProgressReport& progress, const std::atomic<bool>& cancel) {
        ExportAllOptions options;
        options.format = *format;
        options.progress = progress;
        options.cancel = &cancel;
        return exportAllImages(game, episode, folder, options);
    };
}

}  // namespace gf
