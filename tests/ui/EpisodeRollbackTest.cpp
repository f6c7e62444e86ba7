// Tests that a failed episode switch or image selection never leaves on show what belongs to
// another episode or image.
#include <filesystem>

#include <QPlainTextEdit>

#include "WindowFixture.h"
#include "export/Export.h"

namespace gf::test {
namespace {

class RollbackTest : public WindowTest {
protected:
    // A symbol file for episode 2 whose plane-0 code 7 has a pattern of 5 digits instead of 49.
    void breakEpisodeTwoSymbols() { programDir.writeText("Episode2.gfm", "[Plane 0]\r\n7=W,12345,short\r\n"); }

    // The window shows episode 1 of the fixture folder, whole and enabled.
    void expectEpisodeOneShown() const {
        const MainWindow& w = *window;
        EXPECT_EQ(w.session().episode, 1);
        EXPECT_TRUE(w.episodeActions()[0]->isChecked());
        EXPECT_FALSE(w.episodeActions()[1]->isChecked());
        EXPECT_TRUE(w.viewMenu()->menuAction()->isEnabled());
        EXPECT_EQ(w.imagesPanel()->groupList().items(), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
        EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 1, 0));
        EXPECT_EQ(w.mapsPanel()->mapList().items(), (ListItems{{"Map 0", 0}, {"Map 1", 1}}));
        EXPECT_EQ(w.mapsPanel()->mapSurface(), expectedMap(1, 0));
        // The session's tables are episode 1's: what Export All would write.
        GameSession own = fixtureSession(gameDir, 1);
        loadImageGroups(own);
        for (const int g : {1, 5, 7}) EXPECT_EQ(w.session().groups[g].offset, own.groups[g].offset) << g;
    }
};

TEST_F(RollbackTest, ABadSymbolFileOfTheNextEpisodeBringsThePreviousOneBack) {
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

TEST_F(RollbackTest, AFailureAfterTheNextEpisodesGroupsWereReadBringsThePreviousOneBack) {
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    // MAP.2 without a single map: episode 2's groups are read, then its map list fails.
    gameDir.write("MAP.2", Bytes(2, 0));

    w.episodeActions()[1]->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text.rfind("Error: 9\r\n", 0), 0u) << fake.messages[0].request.text;
    expectEpisodeOneShown();
}

TEST_F(RollbackTest, WhenThePreviousEpisodeFailsTooTheWindowIsLeftDisabledAndEmpty) {
    breakEpisodeTwoSymbols();
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    std::filesystem::remove(gameDir.file("IMG.1"));

    w.episodeActions()[1]->trigger();

    // The switch's own error is the one reported.
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].request.text.find("Episode2.gfm"), std::string::npos) << fake.messages[0].request.text;
    expectDisabledAndEmpty();
    EXPECT_TRUE(w.openAction()->isEnabled());
}

TEST_F(RollbackTest, AGroupWhoseImageCannotBeReadShowsNoPictureAndNoCodes) {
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
    GameSession own = fixtureSession(gameDir, 1);
    loadImageGroups(own);
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().toStdString(), codesText(own.groups[1].codes));
}

}  // namespace
}  // namespace gf::test
