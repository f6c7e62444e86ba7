// Tests that the export dialogs start in the folder last used for an export in this run.
#include <QAction>

#include "WindowFixture.h"

namespace gf::test {
namespace {

class ExportFolderTest : public WindowTest {
protected:
    TempDir first, second;
};

TEST_F(ExportFolderTest, EveryExportDialogStartsWhereTheLastExportWent) {
    MainWindow& w = startOn();
    showWindow();
    w.panelActions()[1]->trigger();

    // The first export of the run starts beside the program.
    w.exportAction()->trigger();  // cancelled: no folder used
    w.exportAllAction()->trigger();  // cancelled
    ASSERT_EQ(fake.saves.size(), 1u);
    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.saves[0].initialDir, programDir.path());
    EXPECT_EQ(fake.browses[0].startFolder, programDir.path());

    // One image into `first`: both dialogs start there now.
    fake.saveAnswers.push_back(first.file("one.bmp"));
    w.exportAction()->trigger();
    w.exportAction()->trigger();     // cancelled
    w.exportAllAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves[2].initialDir, first.path());
    EXPECT_EQ(fake.browses[1].startFolder, first.path());

    // Export All into `second`: the sounds' save dialog starts there.
    fake.browseAnswers.push_back(second.path());
    w.exportAllAction()->trigger();
    EXPECT_TRUE(fileExists(second.file("Picture 1-001-01.bmp")));
    w.panelActions()[2]->trigger();
    w.exportAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, second.path());

    // A new window, a new run: beside the program again.
    window.reset();
    fake.saves.clear();
    startOn();
    window->panelActions()[1]->trigger();
    window->exportAction()->trigger();
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].initialDir, programDir.path());
}

}  // namespace
}  // namespace gf::test
