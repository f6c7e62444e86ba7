// The save-file dialog, and the rules it applies to filters, extensions and prompts.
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
std::vector<std::string> filterToNameFilters(const std::string& filter);

// path with "." + defaultExt appended when its file name has no "." at all and defaultExt is
// not empty; otherwise path unchanged.
std::string addDefaultExtension(const std::string& path, const std::string& defaultExt);

// What the dialog asks before it accepts path: replacing a file that exists, or creating one
// that does not. A folder is entered, not chosen, so it asks nothing.
enum class SavePrompt { None, Replace, Create };
SavePrompt savePromptFor(const std::string& path);
std::string savePromptText(SavePrompt prompt, const std::string& path);

// The save dialog: the toolkit's dialog with both questions asked by savePromptFor; answering
// no keeps it open.
class SaveDialog : public QFileDialog {
    Q_OBJECT
public:
    // filterIndex: the filter shown first (1 for the first pair, 0 also the first).
    SaveDialog(QWidget* owner, const std::string& filter, const std::string& title, const std::string& initialDir,
               const std::string& defaultExt, const std::string& fileName, int32_t filterIndex);

    // Asks a yes/no question; true for yes. A message box unless replaced.
    std::function<bool(const std::string& question)> ask;

    // The chosen file's full path with the default extension applied, or "" when none.
    std::string chosenPath() const;
    // 1-based index of the name filter selected now.
    int32_t selectedFilterIndex() const;

    void accept() override;

private:
    std::string defaultExt_;
};

// Asks for the name of a file to save, in a SaveDialog. filterIndex: the filter shown first; on
// return the filter selected last, also after a cancel. Result: the full path, or "" when
// cancelled.
std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir, const std::string& defaultExt,
                            const std::string& fileName, int32_t& filterIndex);

}  // namespace gf
