// The program's own file dialogs open wide enough to show a file's size and date whole.
#include <functional>
#include <memory>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "ui/FolderDialog.h"
#include "ui/SaveDialog.h"

namespace gf::test {
namespace {

// Builds a save dialog and a folder dialog over a temporary folder, shows each, and measures the
// columns of its detail view against sample texts in the view's own font. Each case holds a
// factory, so a dialog exists only for its own pass of the loop. Widths are read once rows have
// loaded and pending events have run, since both can still change the layout.
TEST(FileDialogFitTest, TheSizeAndDateColumnsHoldTheirTextsWhole) {
    TempDir dir;
    // 153907 / 1024 = 150.30, which gives the size text measured below.
    dir.writeText("picture.bmp", std::string(153907, 'x'));  // "150.3 KiB"
    dir.writeText("game/GAME.PAL", "x");
    const struct {
        const char* name;
        std::function<std::unique_ptr<QFileDialog>()> make;
    } cases[] = {
        {"save", [&] {
             return std::make_unique<SaveDialog>(nullptr, "Bitmap Files (*.bmp);;All Files (*)", "Save Picture",
                                                 dir.path(), "bmp", "picture.bmp", "");
         }},
        {"folder", [&] { return std::make_unique<FolderDialog>(dir.file("game"), nullptr, "Export Path", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QFileDialog> dialog = c.make();
        dialog->show();
        // Found by the object name Qt gives the detail view. The assertion stops the test on null,
        // as the view is dereferenced from here on.
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
        const QFontMetrics metrics(view->font());
        const int size = metrics.horizontalAdvance(QStringLiteral("150.3 KiB"));
        const int date = metrics.horizontalAdvance(QStringLiteral("1 Jan 2027 15:45:46"));
        // Once the folder has loaded its rows are on show.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 3000));
        QApplication::processEvents();
        QHeaderView* header = view->header();
        // Strictly wider, because a cell also needs room for its margins. Section 1 is the size, 2
        // the type and 3 the date.
        EXPECT_GT(header->sectionSize(1), size);
        EXPECT_GT(header->sectionSize(3), date);
        // The columns fit the dialog's view and the dialog the screen.
        EXPECT_LE(header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3), view->viewport()->width());
        const QRect screen = dialog->screen()->availableGeometry();
        EXPECT_LE(dialog->width(), screen.width());
        EXPECT_LE(dialog->height(), screen.height());
        dialog->hide();
    }
}

}  // namespace
}  // namespace gf::test
