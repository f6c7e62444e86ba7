// The folder dialog: BrowseForFolder.
#pragma once

#include <memory>
#include <string>

#include <QFileDialog>

namespace gf {

// The folder dialog as BrowseForFolder opens it, not yet shown: only folders, startFolder
// selected (none when empty), title as the dialog's caption when not empty. newStyle lets the
// user make new folders in it; the classic style offers no way to.
std::unique_ptr<QFileDialog> MakeFolderDialog(const std::string& startFolder, QWidget* owner,
                                              const std::string& title, bool newStyle);

// Asks for a folder. Result: its path, or "" when cancelled.
std::string BrowseForFolder(const std::string& startFolder, QWidget* owner,
                            const std::string& title, bool newStyle);

}  // namespace gf
