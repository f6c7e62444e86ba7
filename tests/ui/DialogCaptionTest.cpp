// Tests of the dialogs' smaller rules: no caption for an empty folder-dialog title, and a folder
// name typed into the save dialog entering that folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>

#include "fixtures/TempDir.h"
#include "ui/FolderDialog.h"
#include "ui/SaveDialog.h"

namespace gf::test {
namespace {

TEST(DialogCaptionTest, AFolderDialogWithAnEmptyTitleHasNoCaption) {
    TempDir dir;
    for (const bool allowNewFolders : {false, true}) {
        FolderDialog dialog(dir.path(), nullptr, "", allowNewFolders);
        EXPECT_TRUE(dialog.windowTitle().isEmpty()) << dialog.windowTitle().toStdString();
        FolderDialog titled(dir.path(), nullptr, "Export Path", allowNewFolders);
        EXPECT_EQ(titled.windowTitle().toStdString(), "Export Path");
    }
}

TEST(DialogCaptionTest, TypingAFoldersNameInTheSaveDialogEntersItWithoutAQuestion) {
    TempDir dir;
    dir.write("sub/inner.bmp", {1});
    dir.write("sub.d/inner.bmp", {1});
    for (const char* folder : {"sub", "sub.d"}) {
        SCOPED_TRACE(folder);
        std::vector<std::string> questions;
        SaveDialog dialog(nullptr, "Bitmap Files (*.bmp);;All Files (*)", "Save Image As...", dir.path(),
                          "bmp", folder, "");
        dialog.ask = [&](const std::string& question) {
            questions.push_back(question);
            return true;
        };
        dialog.accept();
        EXPECT_TRUE(questions.empty()) << questions.front();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath().toStdString(),
                  QDir(QString::fromStdString(dir.file(folder))).canonicalPath().toStdString());
        // A file name typed there next is taken in that folder.
        dialog.selectFile(QStringLiteral("x"));
        EXPECT_EQ(QDir::cleanPath(QString::fromStdString(dialog.chosenPath())).toStdString(),
                  QDir::cleanPath(QString::fromStdString(dir.file(std::string(folder) + "/x.bmp"))).toStdString());
    }
}

}  // namespace
}  // namespace gf::test
