// The save-file dialog on QFileDialog.
#include "ui/modCommonDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "gamedata/FileSystem.h"

namespace gf {

namespace {

// Keeps empty parts, so "a||b" gives "a", "" and "b", and an empty text gives one empty part.
// FilterToNameFilters() needs this: labels stay at even positions and patterns at odd ones even
// when one of them is blank.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // After a trailing separator start equals the text's size, which substr() accepts, giving
        // the last empty part.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // "  *.txt " has its first non-blank at 2 and its last at 6, so 5 characters are kept. Only
    // blanks are trimmed; tabs stay.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string QtPatterns(const std::string& patterns) {
    std::string result;
    for (const std::string& raw : Split(patterns, ';')) {
        std::string pattern = Trim(raw);
        // Skips the empty pieces that ";;" or a trailing ";" leave, so the result has no doubled
        // or trailing blanks: "*.bmp; *.*;" becomes "*.bmp *".
        if (pattern.empty()) continue;
        // On a file system without drive letters "*.*" would miss every name without a dot.
        if (pattern == "*.*") pattern = "*";
        if (!result.empty()) result += ' ';
        result += pattern;
    }
    return result;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test must come first: the sizes are unsigned, and the subtraction would wrap round
    // for a tail longer than the text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

QStringList ToQt(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << QString::fromStdString(text);
    return list;
}

}  // namespace

std::vector<std::string> FilterToNameFilters(const std::string& filter) {
    std::vector<std::string> filters;
    if (filter.empty()) return filters;
    const std::vector<std::string> parts = Split(filter, '|');
    // Testing i + 1 makes sure that the label has a pattern behind it: with the three parts of
    // "A|*.a|B" the loop stops at i = 2.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string label = parts[i];
        // Compared before conversion, because the label repeats the pattern as the filter spells
        // it. A label with other spacing, such as "(*.a; *.b)" for "*.a;*.b", does not match and
        // keeps its own parentheses.
        const std::string own = "(" + parts[i + 1] + ")";
        if (EndsWith(label, own)) label = Trim(label.substr(0, label.size() - own.size()));
        const std::string patterns = QtPatterns(parts[i + 1]);
        filters.push_back(label.empty() ? "(" + patterns + ")" : label + " (" + patterns + ")");
    }
    return filters;
}

std::string AddDefaultExtension(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty() || path.empty()) return path;
    const size_t slash = path.find_last_of("/\\");
    // Only the last path component is searched for a point, so "/v1.2/save" with "sav" still
    // becomes "/v1.2/save.sav".
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // An empty name means that path ends in a separator. A name that merely ends in a point,
    // "save.", counts as having an extension.
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + defaultExt;
}

SavePrompt SavePromptFor(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    // Must come before exists(), which is also true for a folder and would ask to replace it.
    if (info.isDir()) return SavePrompt::None;
    return info.exists() ? SavePrompt::Replace : SavePrompt::Create;
}

std::string SavePromptText(SavePrompt prompt, const std::string& path) {
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    switch (prompt) {
    case SavePrompt::Replace: return name + " already exists.\nDo you want to replace it?";
    case SavePrompt::Create: return name + " does not exist.\nDo you want to create it?";
    case SavePrompt::None: break;
    }
    return {};
}

SaveFileDialog::SaveFileDialog(QWidget* owner) : QFileDialog(owner) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Both questions are asked by accept(), so the toolkit's own overwrite question is off.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The title is read when the question is asked, so one set after construction is used. No is
    // the default button, so Enter alone does not replace a file. The function holds this and must
    // not be called once the dialog is gone.
    Ask = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), QString::fromStdString(question),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

// Both accept() and ShowSave() take the path from here, so the file asked about is the file
// returned. A suffix that the toolkit has already added puts a point in the name, so no second one
// follows.
std::string SaveFileDialog::ChosenPath() const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    return AddDefaultExtension(files.first().toStdString(), defaultExt_);
}

int32_t SaveFileDialog::SelectedFilterIndex() const {
    const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
    // The list counts from 0 and callers from 1; a filter that is not found (-1) is reported as
    // the first.
    return index < 0 ? 1 : index + 1;
}

void SaveFileDialog::SetDefaultExtension(const std::string& defaultExt) {
    // The extension is held twice, for ChosenPath() and for the toolkit's own handling of names.
    // Change it only through this method so that the two agree.
    defaultExt_ = defaultExt;
    setDefaultSuffix(QString::fromStdString(defaultExt));
}

void SaveFileDialog::accept() {
    const std::string path = ChosenPath();
    const SavePrompt prompt = path.empty() ? SavePrompt::None : SavePromptFor(path);
    // Returning without calling the base method is what keeps the dialog open after a no. An empty
    // path or a folder skips the question and is left to the toolkit.
    if (prompt != SavePrompt::None && !Ask(SavePromptText(prompt, path))) return;
    QFileDialog::accept();
}

std::unique_ptr<SaveFileDialog> MakeSaveDialog(QWidget* owner, const std::string& filter,
                                               const std::string& title,
                                               const std::string& initialDir,
                                               const std::string& defaultExt,
                                               const std::string& fileName, int32_t filterIndex) {
    auto dialog = std::make_unique<SaveFileDialog>(owner);
    dialog->SetDefaultExtension(defaultExt);
    dialog->setWindowTitle(QString::fromStdString(title));
    const QStringList filters = ToQt(FilterToNameFilters(filter));
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // Anything outside 2 to the number of filters selects the first: with three filters 3
        // gives position 2, while 0, 4 and -1 give position 0.
        const int first = filterIndex > 1 && filterIndex <= filters.size() ? filterIndex - 1 : 0;
        dialog->selectNameFilter(filters.at(first));
    }
    // The folder is set before the name is selected, so that a bare fileName belongs to this
    // folder.
    if (!initialDir.empty()) dialog->setDirectory(QString::fromStdString(initialDir));
    if (!fileName.empty()) dialog->selectFile(QString::fromStdString(fileName));
    return dialog;
}

std::string ShowSave(QWidget* owner, const std::string& filter, const std::string& title,
                     const std::string& initialDir, const std::string& defaultExt,
                     const std::string& fileName, int32_t& filterIndex) {
    auto dialog = MakeSaveDialog(owner, filter, title, initialDir, defaultExt, fileName, filterIndex);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    // Read while the closed dialog still exists and before the result is looked at, so a cancel
    // updates it too. A 0 passed in comes back as 1 when the user leaves the filter alone.
    filterIndex = dialog->SelectedFilterIndex();
    return chosen ? dialog->ChosenPath() : std::string();
}

}  // namespace gf
