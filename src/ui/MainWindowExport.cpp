// File > Export and File > Export All of the main window: the panel on show answers them, and the
// work runner carries the long work.
#include "ui/MainWindow.h"

#include <QStatusBar>

#include "export/ExportAll.h"

namespace gf {

void MainWindow::exportSelected() {
    Panel* panel = panels_[static_cast<size_t>(currentPanel_)];
    if (work_.running() || !panel->canExport()) return;
    panel->exportSelected();
}

void MainWindow::exportAll() {
    Panel* panel = panels_[static_cast<size_t>(currentPanel_)];
    if (work_.running() || !panel->canExportAll()) return;
    const std::string folder = services_->askFolder(exportStartFolder(), this, kExportAllFolderTitle, true);
    if (folder.empty()) return;
    const ExportWork work = panel->exportAllInto(folder);
    if (!work) return;
    services_->letWindowRepaint();
    // An error ends the export here; the pointer is restored on the way out, before it is shown.
    BusyPointer busy(*services_);
    const ExportAllResult result = runExportWork(kExportAllProgressTitle, work);
    // Only a folder the files could go into is offered again (a failure has left above).
    rememberExportFolder(folder);
    statusBar()->showMessage(QString::fromStdString(exportAllStatusText(result, folder)));
    if (result.cancelled) return;
    if (result.leftOut.empty()) {
        showMessage({app_.title, kExportAllDoneText, MessageIcon::None, MessageButtons::Ok, {}});
        return;
    }
    // Wave files only: the entries that could not be rendered, with their errors to unfold.
    std::string errors;
    for (const LeftOutItem& item : result.leftOut)
        errors += "Error " + std::to_string(errorNumber(item.error)) + ": " + item.error.description() + "\n";
    showMessage({app_.title, std::string(kExportAllDoneText) + ". " + leftOutText(result), MessageIcon::Stop,
                 MessageButtons::Ok, errors});
}

ExportAllResult MainWindow::runExportWork(const std::string& title, const ExportWork& work) {
    // The work reads the folder and episode on show when it began; the window goes on handling
    // events meanwhile, so they are kept alive until it ends even if another session is swapped in.
    const Session workSession = session();
    return work_.run(title, work);
}

}  // namespace gf
