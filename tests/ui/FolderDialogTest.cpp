// The folder dialog as it is set up: folders only, the start folder selected, the style's options.
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "ui/FolderDialog.h"

namespace gf::test {
namespace {

// Builds the folder dialog without showing it and reads back its options, title and selection. It
// does so twice, with new folders forbidden and then allowed, and both times the start folder must
// come up selected.
TEST(FolderDialogTest, StartFolderSelectedStyleAndTitle) {
    TempDir dir;
    const std::string start = dir.file("game");
    // The folder must really exist, since canonicalPath() is empty for a missing one and two empty
    // paths would compare equal.
    QDir().mkpath(QString::fromStdString(start));

    FolderDialog dialog(start, nullptr, "Select the Gloamfell Folder", false);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));  // classic: no new folders
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select the Gloamfell Folder");
    ASSERT_FALSE(dialog.selectedFiles().isEmpty());
    EXPECT_EQ(QDir(dialog.selectedFiles().first()).canonicalPath(),
              QDir(QString::fromStdString(start)).canonicalPath());
    EXPECT_EQ(QDir(QString::fromStdString(dialog.chosenFolder())).canonicalPath(),
              QDir(QString::fromStdString(start)).canonicalPath());

    // The trailing slash is deliberate input: it must still select the folder itself.
    FolderDialog withNewFolders(start + "/", nullptr, "Export Path", true);
    EXPECT_FALSE(withNewFolders.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(QDir(withNewFolders.selectedFiles().first()).canonicalPath(),
              QDir(QString::fromStdString(start)).canonicalPath());
}

}  // namespace
}  // namespace gf::test
