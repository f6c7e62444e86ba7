// The save-file dialog: ShowSave and the rules it applies to filters, extensions and prompts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>

namespace gf {

// "Label|pattern|Label|pattern" -> Qt name filters "Label (patterns)". Patterns separated by ";"
// become blank-separated, and "*.*" (every file, with or without an extension) becomes "*".
// A label that already ends in its own patterns in parentheses gets the converted ones in their
// place: "All Files (*.*)|*.*" -> "All Files (*)". A trailing label without a pattern is dropped.
std::vector<std::string> FilterToNameFilters(const std::string& filter);

// path with "." + defaultExt appended when its file name has no "." at all and defaultExt is
// not empty; otherwise path unchanged.
std::string AddDefaultExtension(const std::string& path, const std::string& defaultExt);

// What the dialog asks before it accepts path: replacing a file that exists, or creating one
// that does not. A folder is entered, not chosen, so it asks nothing.
enum class SavePrompt { None, Replace, Create };
SavePrompt SavePromptFor(const std::string& path);
std::string SavePromptText(SavePrompt prompt, const std::string& path);

// The save dialog: the toolkit's dialog with both questions asked by SavePromptFor; answering
// no keeps it open.
class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit SaveFileDialog(QWidget* owner);

    // Asks a yes/no question; true for yes. A message box unless replaced.
    std::function<bool(const std::string& question)> Ask;

    // The chosen file's full path with the default extension applied, or "" when none.
    std::string ChosenPath() const;
    // 1-based index of the name filter selected now.
    int32_t SelectedFilterIndex() const;

    // The extension (without the point) added to a typed name that has none.
    void SetDefaultExtension(const std::string& defaultExt);

    void accept() override;

private:
    std::string defaultExt_;
};

// The dialog as ShowSave opens it, not yet shown.
std::unique_ptr<SaveFileDialog> MakeSaveDialog(QWidget* owner, const std::string& filter,
                                               const std::string& title,
                                               const std::string& initialDir,
                                               const std::string& defaultExt,
                                               const std::string& fileName, int32_t filterIndex);

// Asks for the name of a file to save. filterIndex: the filter shown first (1 for the first
// pair, 0 also the first); on return the filter selected last, also after a cancel. Result: the
// full path, or "" when cancelled.
std::string ShowSave(QWidget* owner, const std::string& filter, const std::string& title,
                     const std::string& initialDir, const std::string& defaultExt,
                     const std::string& fileName, int32_t& filterIndex);

}  // namespace gf
