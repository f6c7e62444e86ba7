// File > Unpack for Editing... and File > Pack into a New Game Folder... in the window: the folders
// asked, the progress, the errors in the error box and the offer to open the new game.
#include <QAction>
#include <QStatusBar>

#include <filesystem>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"

namespace gf::test {
namespace {

// Runs the unpack and pack actions against a scripted fake that stands in for the dialogs. Answers
// must be queued before an action is triggered, and unpacking takes one folder while packing takes
// two. Checks follow straight after trigger(), so they rely on the work being finished when it
// returns. The opened game stays in gameDir and the output goes under work, which lets a test
// compare the two.
class ModdingWindowTest : public WindowTest {
protected:
    TempDir work;
    std::string status() const { return window->statusBar()->currentMessage().toStdString(); }
};

TEST_F(ModdingWindowTest, UnpackWritesTheFolderWithProgressAndPackOffersTheNewGame) {
    MainWindow& w = openOn(0);
    ASSERT_TRUE(w.unpackAction()->isEnabled());
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    EXPECT_EQ(fake.browses.back().title, "Unpack for Editing: a New or Empty Folder");
    EXPECT_TRUE(fileExists(work.file("mod/gloamfell-mod.txt")));
    EXPECT_TRUE(fileExists(work.file("mod/maps/Map 1-00.tmx")));
    ASSERT_FALSE(fake.progressUpdates.empty());
    EXPECT_EQ(fake.progressTitles, std::vector<std::string>{"Unpack for Editing"});
    EXPECT_EQ(fake.openProgressWindows, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test: 0 on a match,
    // npos otherwise. Text after the folder's path is left open.
    EXPECT_EQ(fake.messages[0].request.text.rfind("The game is unpacked for editing into\r\n" + work.file("mod"), 0), 0u);
    EXPECT_EQ(fake.busyDepth, 0);

    // Answers are used in order: the folder to read, then the folder to create.
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("game2"));
    fake.questionAnswers.push_back(true);
    w.packAction()->trigger();
    EXPECT_EQ(fake.browses[fake.browses.size() - 2].title, "Pack: the Unpacked Folder");
    EXPECT_EQ(fake.browses.back().title, "Pack: a New or Empty Folder for the New Game");
    EXPECT_EQ(fake.browses.back().startFolder, work.path());
    // Nothing was edited in between, so the round trip must give back the same bytes.
    EXPECT_EQ(work.read("game2/IMG.1"), gameDir.read("IMG.1"));
    EXPECT_EQ(work.read("game2/SND.DAT"), gameDir.read("SND.DAT"));
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(fake.questions[0].text, "The new game folder is ready:\r\n" + work.file("game2") + "\r\n\r\nOpen it now?");
    // Yes: the new folder is the open one.
    EXPECT_EQ(w.gameFolder(), work.file("game2"));
    EXPECT_EQ(fake.messages.size(), 1u);  // no error
}

TEST_F(ModdingWindowTest, ABadEditIsShownInTheErrorBoxAndNothingIsWritten) {
    MainWindow& w = openOn(0);
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    // An unclosed tag makes the file malformed XML, so reading it must fail.
    work.writeText("mod/maps/Map 1-00.tmx", "<map");
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    w.packAction()->trigger();
    // Message 0 is the unpack's success notice, so the pack's error is message 1.
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].request.title, "Error");
    EXPECT_EQ(fake.messages[1].request.text.rfind("Error: 13\r\nDescription: " + work.file("mod/maps/Map 1-00.tmx") +
                                                      ": not a readable Tiled map",
                                                  0),
              0u);
    // The busy state must have ended before the box came up, not merely by the end of the action.
    EXPECT_EQ(fake.messages[1].busyDepth, 0);
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
    EXPECT_TRUE(fake.questions.empty());
    EXPECT_EQ(w.gameFolder(), gameDir.path());
}

TEST_F(ModdingWindowTest, CancelLeavesNothingAndANoKeepsTheOpenGame) {
    MainWindow& w = openOn(0);
    fake.cancelAfter = 0;
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    EXPECT_FALSE(std::filesystem::exists(work.file("mod")));
    EXPECT_EQ(status(), "Unpack for Editing cancelled: nothing was written to " + work.file("mod"));
    EXPECT_TRUE(fake.messages.empty());

    // The limit stays set between actions, so it is raised out of reach before unpacking again.
    fake.cancelAfter = SIZE_MAX;
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    w.packAction()->trigger();  // answered No
    EXPECT_TRUE(std::filesystem::exists(work.file("out/IMG.1")));
    EXPECT_EQ(w.gameFolder(), gameDir.path());
    // A cancelled folder question asks nothing more.
    const size_t browses = fake.browses.size();
    // No folder answer is queued, which counts as a cancel: one more browse, not two.
    w.packAction()->trigger();
    EXPECT_EQ(fake.browses.size(), browses + 1);
}

TEST_F(ModdingWindowTest, UnpackWaitsForAnOpenGame) {
    MainWindow& w = start();
    EXPECT_FALSE(w.unpackAction()->isEnabled());
    // Packing reads an unpacked folder, so it needs no open game.
    EXPECT_TRUE(w.packAction()->isEnabled());
}

}  // namespace
}  // namespace gf::test
