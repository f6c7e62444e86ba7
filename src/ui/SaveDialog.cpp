// The save-file dialog on QFileDialog.
#include "ui/SaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include "export/Export.h"
#include "ui/FileDialogFit.h"
#include "ui/WindowFocus.h"

namespace gf {

namespace {

QStringList toQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

}  // namespace

// Cuts the text at each ";;" and drops empty pieces, so "A (*.a);;;;B (*.b)" still gives two
// filters and an empty text gives none.
std::vector<std::string> nameFiltersOf(const std::string& filter) {
    std::vector<std::string> filters;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t end = filter.find(";;", start);
        // The last filter has no ";;" after it: find gives npos, substr takes the rest, and the
        // loop ends below.
        const std::string one = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!one.empty()) filters.push_back(one);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return filters;
}

std::string addDefaultExtension(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty() || path.empty()) return path;
    // Only the part after the last separator of either kind is looked at, so a dot in a folder's
    // name does not count: "/a.b/name" with "png" becomes "/a.b/name.png".
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in a separator has no name to extend. A dot anywhere in the name counts, so
    // ".name" and "name." also stay as they are.
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + defaultExt;
}

SavePrompt savePromptFor(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    // Tested first, because exists() is true for a folder too and would ask to replace it.
    if (info.isDir()) return SavePrompt::None;
    return info.exists() ? SavePrompt::Replace : SavePrompt::Create;
}

std::string savePromptText(SavePrompt prompt, const std::string& path) {
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    switch (prompt) {
    case SavePrompt::Replace: return name + " already exists.\nDo you want to replace it?";
    case SavePrompt::Create: return name + " does not exist.\nDo you want to create it?";
    case SavePrompt::None: break;
    }
    return {};
}

SaveDialog::SaveDialog(QWidget* owner, const std::string& filter, const std::string& title,
                       const std::string& initialDir, const std::string& defaultExt, const std::string& fileName,
                       const std::string& selectedFilter)
    : QFileDialog(owner), defaultExt_(defaultExt) {
    // accept() looks up the name field among the dialog's child widgets, which the system's own
    // dialog would not have.
    setOption(QFileDialog::DontUseNativeDialog, true);
    takeFocusWhenShown(*this);
    // Both questions are asked by accept(), so the toolkit's own overwrite question is off.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // No is the default button, so pressing Enter straight away does not replace or create a file.
    ask = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), QString::fromStdString(question),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    setWindowTitle(QString::fromStdString(title));
    fitFileDialog(*this);
    const QStringList filters = toQt(nameFiltersOf(filter));
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        // indexOf needs the whole filter text to match and gives -1 otherwise. Since nameFiltersOf
        // drops empty pieces, "" is never found and leads to the first filter.
        const int chosen = static_cast<int>(filters.indexOf(QString::fromStdString(selectedFilter)));
        selectNameFilter(filters.at(chosen < 0 ? 0 : chosen));
    }
    // The toolkit adds its suffix to a name typed without one: the chosen filter's.
    setDefaultSuffix(QString::fromStdString(extensionNow()));
    // The suffix is a stored setting of the toolkit, so it has to be set again whenever the filter
    // changes, or a bare name would get the former filter's.
    connect(this, &QFileDialog::filterSelected, this,
            [this] { setDefaultSuffix(QString::fromStdString(extensionNow())); });
    if (!initialDir.empty()) setDirectory(QString::fromStdString(initialDir));
    if (!fileName.empty()) selectFile(QString::fromStdString(fileName));
}

std::string SaveDialog::extensionNow() const {
    const std::string own = filterExtension(selectedNameFilter().toStdString());
    return own.empty() ? defaultExt_ : own;
}

std::string SaveDialog::chosenPath() const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    // A name that already got the toolkit's suffix contains a dot and passes through unchanged, so
    // the extension is not added twice.
    return addDefaultExtension(files.first().toStdString(), extensionNow());
}

std::string SaveDialog::selectedFilter() const { return selectedNameFilter().toStdString(); }

void SaveDialog::accept() {
    // A folder's name is entered, whatever it looks like: it gets no extension and nothing is
    // asked about it.
    // The name as typed: the toolkit's selection already carries the default suffix.
    const QLineEdit* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit != nullptr ? nameEdit->text() : QString();
    if (!typed.isEmpty()) {
        // filePath joins a relative name to the folder on show and returns an absolute one as it
        // is, so both can be entered.
        const QString folder = QDir(directory()).filePath(typed);
        if (QFileInfo(folder).isDir()) {
            setDirectory(folder);
            selectFile(QString());
            // Returns without the base accept(), so the dialog stays open in the new folder.
            return;
        }
    }
    // The question is about the completed path: "map" typed under a PNG filter asks about
    // "map.png", the file the caller will get.
    const std::string path = chosenPath();
    const SavePrompt prompt = path.empty() ? SavePrompt::None : savePromptFor(path);
    if (prompt != SavePrompt::None && !ask(savePromptText(prompt, path))) return;
    QFileDialog::accept();
}

std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir, const std::string& defaultExt,
                            const std::string& fileName, std::string& selectedFilter) {
    // The dialog takes the caller's filter as its starting one before the same variable is
    // overwritten with the last selected.
    SaveDialog dialog(owner, filter, title, initialDir, defaultExt, fileName, selectedFilter);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    selectedFilter = dialog.selectedFilter();
    return chosen ? dialog.chosenPath() : std::string();
}

}  // namespace gf
