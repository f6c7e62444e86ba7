// The folder dialog on QFileDialog.
#include "ui/FolderDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "ui/FileDialogFit.h"
#include "ui/WindowFocus.h"

namespace gf {

FolderDialog::FolderDialog(const std::string& startFolder, QWidget* owner, const std::string& title,
                           bool allowNewFolders)
    : QFileDialog(owner) {
    // The toolkit's own dialog, so that the start folder can be selected and the
    // create-folder choice follows the style.
    setOption(QFileDialog::DontUseNativeDialog, true);
    takeFocusWhenShown(*this);
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    // A read-only dialog has no "new folder" button.
    setOption(QFileDialog::ReadOnly, !allowNewFolders);
    // Set after the mode, which would bring back the toolkit's own caption; an empty title is
    // no caption at all.
    setWindowTitle(QString::fromStdString(title));
    fitFileDialog(*this);
    if (startFolder.empty()) return;
    const QString start = QDir::cleanPath(QString::fromStdString(startFolder));
    const QFileInfo info(start);
    if (info.isDir() && !info.isRoot()) {
        // Opened in the folder that holds the start folder, with the start folder selected.
        setDirectory(info.absolutePath());
        selectFile(info.fileName());
    } else {
        setDirectory(start);
    }
}

std::string FolderDialog::chosenFolder() const {
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty()) return {};
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title, bool allowNewFolders) {
    FolderDialog dialog(startFolder, owner, title, allowNewFolders);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosenFolder();
}

}  // namespace gf
