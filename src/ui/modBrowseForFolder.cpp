// The folder dialog on QFileDialog.
#include "ui/modBrowseForFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace gf {

std::unique_ptr<QFileDialog> MakeFolderDialog(const std::string& startFolder, QWidget* owner,
                                              const std::string& title, bool newStyle) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    // The toolkit's own dialog, so that the start folder can be selected and the
    // create-folder choice follows the style.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A read-only dialog has no "new folder" button.
    dialog->setOption(QFileDialog::ReadOnly, !newStyle);
    if (!title.empty()) dialog->setWindowTitle(QString::fromStdString(title));
    if (!startFolder.empty()) {
        const QString start = QDir::cleanPath(QString::fromStdString(startFolder));
        const QFileInfo info(start);
        if (info.isDir() && !info.isRoot()) {
            // Opened in the folder that holds the start folder, with the start folder selected.
            dialog->setDirectory(info.absolutePath());
            dialog->selectFile(info.fileName());
        } else {
            dialog->setDirectory(start);
        }
    }
    return dialog;
}

std::string BrowseForFolder(const std::string& startFolder, QWidget* owner,
                            const std::string& title, bool newStyle) {
    auto dialog = MakeFolderDialog(startFolder, owner, title, newStyle);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return {};
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

}  // namespace gf
