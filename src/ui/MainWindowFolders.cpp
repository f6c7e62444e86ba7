// The folders the main window's save and export dialogs start in, one per kind of file.
#include "ui/MainWindow.h"

#include "settings/ExportFolders.h"

namespace gf {

namespace {

// The Maps panel saves map images, the others export their own kind of file.
ExportKind exportKindOf(int panel) {
    if (panel == layout::kImagesPanel) return ExportKind::Images;
    if (panel == layout::kSoundsPanel) return ExportKind::Sounds;
    return ExportKind::MapImages;
}

}  // namespace

std::string MainWindow::exportStartFolder() const {
    const std::string remembered =
        settings_ ? lastExportFolder(*settings_, exportKindOf(currentPanel_)) : exportFolder_;
    return remembered.empty() ? app_.folder : remembered;
}

void MainWindow::rememberExportFolder(const std::string& folder) {
    if (settings_)
        gf::rememberExportFolder(*settings_, exportKindOf(currentPanel_), folder);
    else
        exportFolder_ = folder;
}

}  // namespace gf
