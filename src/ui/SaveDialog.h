// The save-file dialog, and the rules it applies to filters, extensions and prompts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>

namespace gf {

// The name filters of a filter in the toolkit's form: "A (*.a);;B (*.b)" -> {"A (*.a)", "B (*.b)"}.
std::vector<std::string> nameFiltersOf(const std::string& filter);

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
    // selectedFilter: the name filter shown first; the first when it is not one of filter's.
    SaveDialog(QWidget* owner, const std::string& filter, const std::string& title, const std::string& initialDir,
               const std::string& defaultExt, const std::string& fileName, const std::string& selectedFilter);

    // Asks a yes/no question; true for yes. A message box unless replaced.
    std::function<bool(const std::string& question)> ask;

    // The chosen file's full path, or "" when none. A name without an extension gets the selected
    // filter's ("name" with "PNG Files (*.png)" -> "name.png"), or the default one under a filter
    // of every file.
    std::string chosenPath() const;
    // The name filter selected now.
    std::string selectedFilter() const;

    void accept() override;

private:
    // The extension a name without one gets under the selected filter.
    std::string extensionNow() const;

    std::string defaultExt_;
};

// Asks for the name of a file to save, in a SaveDialog. selectedFilter: the name filter shown
// first ("" for the first); on return the one selected last, also after a cancel. Result: the
// full path, or "" when cancelled.
std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir, const std::string& defaultExt,
                            const std::string& fileName, std::string& selectedFilter);

}  // namespace gf
