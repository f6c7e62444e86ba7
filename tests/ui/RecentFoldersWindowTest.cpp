// Tests of File > Open Recent and of the window's title naming the folder and episode on show.
#include <QMenu>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using RecentFoldersWindowTest = WindowTest;

// The captions come back in menu order as QAction stores them, with the access-key marks left in.
// That is why the expected texts below spell out "&1 " and "&2 ", and a doubled "&&" where one
// ampersand is to be seen.
std::vector<std::string> captions(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu->actions()) texts.push_back(a->text().toStdString());
    return texts;
}

// The episode counts from 1, as the user reads it, while episodeActions() counts from 0:
// triggering action 1 is expected to give ", episode 2".
std::string titleOn(const std::string& folder, int episode) {
    return "Gloamfell Extractor - 1.0.0 \u2014 " + folder + ", episode " + std::to_string(episode);
}

TEST_F(RecentFoldersWindowTest, WithoutAFolderOpenedYetTheMenuIsOffAndTheTitleIsTheCaption) {
    MainWindow& w = start();  // the browser is cancelled
    EXPECT_FALSE(w.recentMenu()->isEnabled());
    EXPECT_TRUE(w.recentMenu()->actions().isEmpty());
    EXPECT_EQ(w.windowTitle().toStdString(), "Gloamfell Extractor - 1.0.0");
}

TEST_F(RecentFoldersWindowTest, FoldersOpenedComeFirstAndOpenAgainFromTheMenu) {
    MainWindow& w = startOn();
    EXPECT_EQ(captions(w.recentMenu()), std::vector<std::string>{"&1 " + gameDir.path()});
    TempDir second;
    writeGameFolder(second, GameFolderOptions::allEpisodes());
    // The answer has to be queued before the trigger, because the fake browser is asked while the
    // action runs.
    fake.browseAnswers.push_back(second.path());
    w.openAction()->trigger();
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(captions(w.recentMenu()), (std::vector<std::string>{"&1 " + second.path(), "&2 " + gameDir.path()}));
    EXPECT_EQ(w.windowTitle().toStdString(), titleOn(second.path(), 1));

    // Entry 1 is gameDir here, pushed down when the second folder was opened. Opening it again
    // moves it to the front and adds no third entry.
    w.recentMenu()->actions()[1]->trigger();
    // The text after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(fake.messages.empty()) << fake.messageTexts().front();
    EXPECT_EQ(fake.browses.size(), 1u) << "no browser for a recent folder";
    EXPECT_EQ(w.gameFolder(), gameDir.path());
    EXPECT_EQ(w.mapsPanel()->mapList().count(), 2);
    EXPECT_EQ(captions(w.recentMenu()), (std::vector<std::string>{"&1 " + gameDir.path(), "&2 " + second.path()}));
    // The folder now open is covered by settingsText(); the older one follows as Recent1, so the
    // numbers in the file run one behind those in the menu.
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path()) + "Recent1=" + second.path() + "\r\n");
    EXPECT_EQ(w.windowTitle().toStdString(), titleOn(gameDir.path(), 1));

    // The list comes back with the next start.
    window.reset();
    // The reset destroyed the window that w refers to, so only the new reference may be used from
    // here on.
    MainWindow& again = start();
    EXPECT_EQ(captions(again.recentMenu()), (std::vector<std::string>{"&1 " + gameDir.path(), "&2 " + second.path()}));
}

TEST_F(RecentFoldersWindowTest, TheTitleFollowsTheEpisodeAndFallsBackToTheCaptionWhenNothingIsShown) {
    writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    w.episodeActions()[1]->trigger();
    EXPECT_EQ(w.windowTitle().toStdString(), titleOn(gameDir.path(), 2));

    // A recent folder that is gone: its error, nothing on show, the list and OpenPath as they were.
    TempDir gone;
    // The path is only named, and no folder is made there, so opening it has to fail.
    const std::string goneFolder = gone.file("moved");
    programDir.writeText(settingsName(), settingsText(gameDir.path()) + "Recent1=" + goneFolder + "\r\n");
    window.reset();
    MainWindow& next = start();
    // An assertion that ends the test, since the next line would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ(captions(next.recentMenu()).size(), 2u);
    next.recentMenu()->actions()[1]->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(next.windowTitle().toStdString(), "Gloamfell Extractor - 1.0.0");
    // A failed open neither moves the entry to the front nor drops it.
    EXPECT_EQ(captions(next.recentMenu()), (std::vector<std::string>{"&1 " + gameDir.path(), "&2 " + goneFolder}));
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path()) + "Recent1=" + goneFolder + "\r\n");
}

TEST_F(RecentFoldersWindowTest, AnAmpersandInAFolderIsShownNotTakenAsAnAccessKey) {
    TempDir parent;
    const std::string folder = parent.file("Tom & Jerry");
    writeGameFolder(gameDir);
    // The fixture writes its game files into gameDir, so the finished folder is moved to get a
    // name with an ampersand in it.
    std::filesystem::rename(toFsPath(gameDir.path()), toFsPath(folder));
    rememberFolder(folder);
    MainWindow& w = start();
    EXPECT_EQ(captions(w.recentMenu()), std::vector<std::string>{"&1 " + parent.path() + "/Tom && Jerry"});
    // The folder gets its first name back, so that gameDir stands for an existing folder again
    // when the fixture is torn down.
    std::filesystem::rename(toFsPath(folder), toFsPath(gameDir.path()));
}

}  // namespace
}  // namespace gf::test
