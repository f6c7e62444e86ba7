// Tests that a failed episode switch or image selection never leaves on show what belongs to
// another episode or image, and that a switch that stops says why.
#include <filesystem>

#include <QPlainTextEdit>
#include <QStatusBar>

#include "WindowFixture.h"
#include "export/Export.h"

namespace gf::test {
namespace {

class FailedSwitchTest : public WindowTest {
protected:
    // A symbol file for episode 2 whose plane-0 code 7 has a pattern of 5 digits instead of 49.
    void breakEpisodeTwoSymbols() { programDir.writeText("Episode2.gfm", "[Plane 0]\r\n7=W,12345,short\r\n"); }

    // The window shows episode 1 of the fixture folder, whole and enabled.
    void expectEpisodeOneShown() const {
        const MainWindow& w = *window;
        EXPECT_EQ(w.episode().number, 1);
        EXPECT_TRUE(w.episodeActions()[0]->isChecked());
        EXPECT_FALSE(w.episodeActions()[1]->isChecked());
        EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
        EXPECT_EQ(w.imagesPanel()->groupList().items(), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
        EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 1, 0));
        EXPECT_EQ(w.mapsPanel()->mapList().items(), (ListItems{{"Map 0", 0}, {"Map 1", 1}}));
        EXPECT_EQ(w.mapsPanel()->mapSurface(), expectedMap(1, 0));
        // The episode on show is episode 1: what Export All would write.
        const Episode own = fixtureEpisode(gameDir, 1);
        for (const int g : {1, 5, 7}) EXPECT_EQ(w.episode().groups[g].offset, own.groups[g].offset) << g;
    }
};

TEST_F(FailedSwitchTest, ABadSymbolFileOfTheNextEpisodeKeepsThePreviousOne) {
    breakEpisodeTwoSymbols();
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    w.panelActions()[1]->trigger();

    w.episodeActions()[1]->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.title, "Error");
    EXPECT_NE(fake.messages[0].request.text.find("Episode2.gfm"), std::string::npos) << fake.messages[0].request.text;
    EXPECT_EQ(fake.busyDepth, 0);
    expectEpisodeOneShown();
    EXPECT_EQ(w.currentPanel(), layout::kImagesPanel);

    // Export All then writes episode 1's files under episode 1's names.
    TempDir out;
    fake.browseAnswers.push_back(out.path());
    w.exportAllAction()->trigger();
    EXPECT_EQ(out.read("Picture 1-001-01.bmp"), expectedBitmapFile(1, 1, 0));
    EXPECT_FALSE(fileExists(out.file("Picture 2-001-01.bmp")));
}

TEST_F(FailedSwitchTest, AFailureAfterTheNextEpisodesGroupsWereReadKeepsThePreviousOne) {
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    // MAP.2 without a single map: episode 2's groups are read, then its map list fails.
    gameDir.write("MAP.2", Bytes(2, 0));

    w.episodeActions()[1]->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text.rfind("Error: 9\r\n", 0), 0u) << fake.messages[0].request.text;
    expectEpisodeOneShown();
}

TEST_F(FailedSwitchTest, ThePreviousEpisodeStaysOnShowWhateverBecameOfItsArchives) {
    breakEpisodeTwoSymbols();
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    const Bytes archive = gameDir.read("IMG.1");
    std::filesystem::remove(gameDir.file("IMG.1"));

    w.episodeActions()[1]->trigger();

    // The switch's own error is the one reported; episode 1 was read whole before and stays.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].request.text.find("Episode2.gfm"), std::string::npos) << fake.messages[0].request.text;
    gameDir.write("IMG.1", archive);
    expectEpisodeOneShown();
}

TEST_F(FailedSwitchTest, TheSelectionsStayWhereTheUserLeftThem) {
    breakEpisodeTwoSymbols();
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    showWindow();
    clickRow(w.mapsPanel()->mapList().widget(), 1);
    w.panelActions()[1]->trigger();
    clickRow(w.imagesPanel()->groupList().widget(), 2);  // Group 7
    clickRow(w.imagesPanel()->imageList().widget(), 2);

    w.episodeActions()[1]->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(w.episode().number, 1);
    EXPECT_EQ(w.mapsPanel()->mapList().selectedIndex(), 1);
    EXPECT_EQ(w.mapsPanel()->mapSurface(), expectedMap(1, 1));
    EXPECT_EQ(w.imagesPanel()->selectedGroup(), 7);
    EXPECT_EQ(w.imagesPanel()->selectedImage(), 2);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 7, 2));
    EXPECT_TRUE(w.episodeActions()[0]->isChecked());
    EXPECT_FALSE(w.episodeActions()[1]->isChecked());
    EXPECT_EQ(w.currentPanel(), layout::kImagesPanel);
}

TEST_F(FailedSwitchTest, AnEpisodeWithoutGroupsSaysSoAndLeavesTheOtherEpisodesToChoose) {
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    gameDir.write("IMG.2", Bytes(10, 0));  // a directory of no group

    w.episodeActions()[1]->trigger();

    // The switch stops there, as it always did: the window is empty and its panels disabled.
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), "IMG.2 lists no image group.");
    for (const ItemList* list : allLists(w)) EXPECT_EQ(list->count(), 0);
    for (Panel* panel : w.panels()) EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(w.exportAllAction()->isEnabled());
    // The View menu still offers the other episodes, and nothing else.
    EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(w.episodeActions()[0]->isEnabled());
    EXPECT_FALSE(w.episodeActions()[1]->isEnabled());
    EXPECT_TRUE(w.episodeActions()[2]->isEnabled());
    for (QAction* action : w.panelActions()) EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(w.paletteAction()->isEnabled());

    w.episodeActions()[0]->trigger();
    EXPECT_TRUE(fake.messages.empty());
    expectEpisodeOneShown();
    for (QAction* action : w.panelActions()) EXPECT_TRUE(action->isEnabled());
}

TEST_F(FailedSwitchTest, AFolderWhoseFirstEpisodeHasNoGroupsSaysSo) {
    GameFolderOptions options = GameFolderOptions::allEpisodes();
    writeGameFolder(gameDir, options);
    gameDir.write("IMG.1", Bytes(10, 0));
    rememberFolder(gameDir.path());
    MainWindow& w = start();

    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), "IMG.1 lists no image group.");
    EXPECT_FALSE(w.episodeActions()[0]->isEnabled());
    EXPECT_TRUE(w.episodeActions()[1]->isEnabled());
    EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
}

TEST_F(FailedSwitchTest, AnEpisodeWithoutMapsSaysSoBesideTheError) {
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    gameDir.write("MAP.2", Bytes(2, 0));

    w.episodeActions()[1]->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), "MAP.2 holds no map.");
    expectEpisodeOneShown();
}

TEST_F(FailedSwitchTest, AGroupWhoseImageCannotBeReadShowsNoPictureAndNoCodes) {
    MainWindow& w = startOn();
    showWindow();
    w.panelActions()[1]->trigger();
    const Bytes archive = gameDir.read("IMG.1");
    std::filesystem::rename(toFsPath(gameDir.file("IMG.1")), toFsPath(gameDir.file("IMG.1.away")));

    clickRow(w.imagesPanel()->groupList().widget(), 1);  // Group 5

    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{notFound("IMG.1")});
    EXPECT_EQ(w.imagesPanel()->selectedGroup(), 5);
    EXPECT_FALSE(w.imagesPanel()->picture()->hasImage());
    EXPECT_TRUE(w.imagesPanel()->codesView()->toPlainText().isEmpty());

    // With the archive back, the next selection shows its own image and codes.
    gameDir.write("IMG.1", archive);
    clickRow(w.imagesPanel()->groupList().widget(), 0);  // Group 1
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 1, 0));
    const Episode own = fixtureEpisode(gameDir, 1);
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().toStdString(), codesText(own.groups[1].codes));
}

}  // namespace
}  // namespace gf::test
