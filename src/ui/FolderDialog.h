// The folder dialog: the toolkit's file dialog set up to choose one folder.
#pragma once

#include <string>

#include <QFileDialog>

namespace gf {

// Only folders, startFolder selected (none when empty), title as the dialog's caption (none when
// empty). allowNewFolders lets the user make new folders in it; without it the dialog is read-only.
class FolderDialog : public QFileDialog {
    Q_OBJECT
public:
    FolderDialog(const std::string& startFolder, QWidget* owner, const std::string& title, bool allowNewFolders);

    // The folder chosen, with the platform's separators, or "" when none.
    std::string chosenFolder() const;
};

// Asks for a folder. Result: its path, or "" when cancelled.
std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title, bool allowNewFolders);

}  // namespace gf
