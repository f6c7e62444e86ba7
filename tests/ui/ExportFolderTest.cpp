// Tests that the save and export dialogs start in the folder the last file of their kind went to,
// in this run and the next.
#include <QAction>

#include "WindowFixture.h"

namespace gf::test {
namespace {

class ExportFolderTest : public WindowTest {
protected:
    TempDir first, second;
};

TEST_F(ExportFolderTest, EachKindOfFileStartsWhereTheLastOfItsKindWentAlsoInTheNextRun) {
    MainWindow& w = startOn();
    showWindow();
    w.panelActions()[1]->trigger();

    // The first export starts beside the program.
    w.exportAction()->trigger();  // cancelled: no folder used
    w.exportAllAction()->trigger();  // cancelled
    ASSERT_EQ(fake.saves.size(), 1u);
    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.saves[0].initialDir, programDir.path());
    EXPECT_EQ(fake.browses[0].startFolder, programDir.path());

    // One image into `first`: both dialogs of images start there now.
    fake.saveAnswers.push_back(first.file("one.bmp"));
    w.exportAction()->trigger();
    w.exportAction()->trigger();     // cancelled
    w.exportAllAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves[2].initialDir, first.path());
    EXPECT_EQ(fake.browses[1].startFolder, first.path());

    // Export All of the images into `second`: images start there; sounds, another kind, still
    // beside the program, until a sound goes into `first`.
    fake.browseAnswers.push_back(second.path());
    w.exportAllAction()->trigger();
    EXPECT_TRUE(fileExists(second.file("Picture 1-001-01.bmp")));
    w.panelActions()[2]->trigger();
    w.exportAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, programDir.path());
    const std::string soundName = fake.saves.back().fileName;
    fake.saveAnswers.push_back(first.file(soundName));
    w.exportAction()->trigger();
    EXPECT_TRUE(fileExists(first.file(soundName)));
    w.panelActions()[1]->trigger();
    w.exportAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, second.path());

    // Map images are a kind of their own.
    w.panelActions()[0]->trigger();
    fake.saveAnswers.push_back(second.file("map.png"));
    w.saveMapImageAction()->trigger();
    EXPECT_EQ(fake.saves.back().initialDir, programDir.path());
    w.saveMapImageAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, second.path());

    // A new run remembers both.
    window.reset();
    fake.saves.clear();
    start();
    window->panelActions()[1]->trigger();
    window->exportAction()->trigger();
    window->panelActions()[2]->trigger();
    window->exportAction()->trigger();
    ASSERT_EQ(fake.saves.size(), 2u);
    EXPECT_EQ(fake.saves[0].initialDir, second.path());
    EXPECT_EQ(fake.saves[1].initialDir, first.path());
}

TEST_F(ExportFolderTest, AFolderTheFileCouldNotGoIntoIsNotOfferedAgain) {
    MainWindow& w = startOn();
    showWindow();
    w.panelActions()[1]->trigger();
    // A folder that does not exist: the save fails, and the next dialog starts where it did.
    fake.saveAnswers.push_back(first.file("missing/one.bmp"));
    w.exportAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_FALSE(fileExists(first.file("missing/one.bmp")));
    w.exportAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, programDir.path());
    // Export All into it fails likewise (the folder is not there), and is not remembered either.
    fake.browseAnswers.push_back(first.file("missing"));
    w.exportAllAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 2u);
    w.exportAllAction()->trigger();  // cancelled
    EXPECT_EQ(fake.browses.back().startFolder, programDir.path());
    // A sound, and a map image, into a missing folder: the same.
    w.panelActions()[2]->trigger();
    w.exportAction()->trigger();  // cancelled, for the name it proposes
    fake.saveAnswers.push_back(first.file("missing/" + fake.saves.back().fileName));
    w.exportAction()->trigger();
    w.exportAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, programDir.path());
    w.panelActions()[0]->trigger();
    fake.saveAnswers.push_back(first.file("missing/map.png"));
    w.saveMapImageAction()->trigger();
    w.saveMapImageAction()->trigger();  // cancelled
    EXPECT_EQ(fake.saves.back().initialDir, programDir.path());
    EXPECT_EQ(fake.messages.size(), 4u);
    // Nothing of them went to the settings.
    EXPECT_EQ(settingsFileText().find("missing"), std::string::npos);
}

}  // namespace
}  // namespace gf::test
