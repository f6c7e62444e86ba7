// The save-file dialog on QFileDialog.
#include "ui/SaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include "ui/WindowFocus.h"

namespace gf {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string qtPatterns(const std::string& patterns) {
    std::string result;
    for (const std::string& raw : split(patterns, ';')) {
        std::string pattern = trim(raw);
        if (pattern.empty()) continue;
        // On a file system without drive letters "*.*" would miss every name without a dot.
        if (pattern == "*.*") pattern = "*";
        if (!result.empty()) result += ' ';
        result += pattern;
    }
    return result;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

QStringList toQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

}  // namespace

std::vector<std::string> filterToNameFilters(const std::string& filter) {
    std::vector<std::string> filters;
    if (filter.empty()) return filters;
    const std::vector<std::string> parts = split(filter, '|');
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string label = parts[i];
        const std::string own = "(" + parts[i + 1] + ")";
        if (endsWith(label, own)) label = trim(label.substr(0, label.size() - own.size()));
        const std::string patterns = qtPatterns(parts[i + 1]);
        filters.push_back(label.empty() ? "(" + patterns + ")" : label + " (" + patterns + ")");
    }
    return filters;
}

std::string addDefaultExtension(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty() || path.empty()) return path;
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + defaultExt;
}

SavePrompt savePromptFor(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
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
                       int32_t filterIndex)
    : QFileDialog(owner), defaultExt_(defaultExt) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    takeFocusWhenShown(*this);
    // Both questions are asked by accept(), so the toolkit's own overwrite question is off.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    ask = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), QString::fromStdString(question),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    setDefaultSuffix(QString::fromStdString(defaultExt));
    setWindowTitle(QString::fromStdString(title));
    const QStringList filters = toQt(filterToNameFilters(filter));
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        const int first = filterIndex > 1 && filterIndex <= filters.size() ? filterIndex - 1 : 0;
        selectNameFilter(filters.at(first));
    }
    if (!initialDir.empty()) setDirectory(QString::fromStdString(initialDir));
    if (!fileName.empty()) selectFile(QString::fromStdString(fileName));
}

std::string SaveDialog::chosenPath() const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    return addDefaultExtension(files.first().toStdString(), defaultExt_);
}

int32_t SaveDialog::selectedFilterIndex() const {
    const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
    return index < 0 ? 1 : index + 1;
}

void SaveDialog::accept() {
    // A folder's name is entered, whatever it looks like: it gets no extension and nothing is
    // asked about it.
    // The name as typed: the toolkit's selection already carries the default suffix.
    const QLineEdit* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit != nullptr ? nameEdit->text() : QString();
    if (!typed.isEmpty()) {
        const QString folder = QDir(directory()).filePath(typed);
        if (QFileInfo(folder).isDir()) {
            setDirectory(folder);
            selectFile(QString());
            return;
        }
    }
    const std::string path = chosenPath();
    const SavePrompt prompt = path.empty() ? SavePrompt::None : savePromptFor(path);
    if (prompt != SavePrompt::None && !ask(savePromptText(prompt, path))) return;
    QFileDialog::accept();
}

std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir, const std::string& defaultExt,
                            const std::string& fileName, int32_t& filterIndex) {
    SaveDialog dialog(owner, filter, title, initialDir, defaultExt, fileName, filterIndex);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    filterIndex = dialog.selectedFilterIndex();
    return chosen ? dialog.chosenPath() : std::string();
}

}  // namespace gf
