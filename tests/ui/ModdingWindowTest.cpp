// File > Unpack for Editing... and File > Pack into a New Game Folder... in the window: the folders
// asked, the progress, the errors in the error box and the offer to open the new game.
#include <QAction>
#include <QStatusBar>

#include <filesystem>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"

namespace gf::test {
namespace {

// Adds a scratch folder, kept apart from the game's own gameDir, to the window fixture. Each test
// queues the answers to dialogs in fake before it triggers an action, because the checks straight
// after trigger() expect the whole run, dialogs included, to be over.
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
    // rfind with position 0 can match only at the start, so this is a starts-with test that leaves
    // the rest of the message free.
    EXPECT_EQ(fake.messages[0].request.text.rfind("The game is unpacked for editing into\r\n" + work.file("mod"), 0), 0u);
    EXPECT_EQ(fake.busyDepth, 0);

    // The two answers are used in order: the unpacked folder to read first, then the folder to
    // write.
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("game2"));
    // The first yes accepts the plan and lets pack write; the second opens the new game.
    fake.questionAnswers = {true, true};
    w.packAction()->trigger();
    EXPECT_EQ(fake.browses[fake.browses.size() - 2].title, "Pack: the Unpacked Folder");
    EXPECT_EQ(fake.browses.back().title, "Pack: a New or Empty Folder for the New Game");
    // The second folder dialog starts in the folder that holds mod, the one just chosen, so the
    // new game lands beside it by default.
    EXPECT_EQ(fake.browses.back().startFolder, work.path());
    EXPECT_EQ(work.read("game2/IMG.1"), gameDir.read("IMG.1"));
    EXPECT_EQ(work.read("game2/SND.DAT"), gameDir.read("SND.DAT"));
    ASSERT_EQ(fake.questions.size(), 2u);
    // First what pack will do: nothing edited, the one episode's two tilesets and their sheets
    // ignored, the game's five files carried over.
    EXPECT_EQ(fake.questions[0].text, "Pack the unpacked folder\r\n" + work.file("mod") + "\r\ninto the new game folder\r\n" +
                                          work.file("game2") +
                                          "\r\n\r\n0 files edited, 0 added, 0 removed; 0 warnings; 4 files or parts "
                                          "ignored; 5 game files carried over unchanged. (details)\r\n\r\nWrite the new game "
                                          "folder now?");
    // The comparison runs from the first "unchanged: " to the end of the details, so these five
    // lines must come last and in this order. Without a match, substr would throw and fail the
    // test.
    EXPECT_EQ(fake.questions[0].details.substr(fake.questions[0].details.find("unchanged: ")),
              "unchanged: GAME.PAL\r\nunchanged: UIF.DAT\r\nunchanged: SND.DAT\r\nunchanged: IMG.1\r\nunchanged: MAP.1\r\n");
    EXPECT_EQ(fake.questions[1].text, "The new game folder is ready:\r\n" + work.file("game2") + "\r\n\r\nOpen it now?");
    // Yes: the new folder is the open one.
    EXPECT_EQ(w.gameFolder(), work.file("game2"));
    EXPECT_EQ(fake.messages.size(), 1u);  // no error
}

TEST_F(ModdingWindowTest, ABadEditIsShownInTheErrorBoxAndNothingIsWritten) {
    MainWindow& w = openOn(0);
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    // Cuts the map off inside its first tag, so pack fails while reading the folder. The unpack
    // before it already left messages[0], which makes the error messages[1].
    work.writeText("mod/maps/Map 1-00.tmx", "<map");
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    w.packAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].request.title, "Error");
    EXPECT_EQ(fake.messages[1].request.text.rfind("Error: 13\r\nDescription: " + work.file("mod/maps/Map 1-00.tmx") +
                                                      ": not a readable Tiled map",
                                                  0),
              0u);
    // The depth was recorded as the box was shown: the busy state must have ended before the error
    // waits for an answer.
    EXPECT_EQ(fake.messages[1].busyDepth, 0);
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
    EXPECT_TRUE(fake.questions.empty());
    EXPECT_EQ(w.gameFolder(), gameDir.path());
}

TEST_F(ModdingWindowTest, CancelLeavesNothingAndANoKeepsTheOpenGame) {
    MainWindow& w = openOn(0);
    // Cancels at the first chance, before the target folder itself may appear.
    fake.cancelAfter = 0;
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    EXPECT_FALSE(std::filesystem::exists(work.file("mod")));
    EXPECT_EQ(status(), "Unpack for Editing cancelled: nothing was written to " + work.file("mod"));
    EXPECT_TRUE(fake.messages.empty());

    // The limit stays set in fake from one action to the next, so it has to be lifted for this
    // unpack to finish.
    fake.cancelAfter = SIZE_MAX;
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    // No question answer is queued, which counts as No.
    w.packAction()->trigger();  // what pack will do answered No: nothing written
    EXPECT_FALSE(std::filesystem::exists(work.file("out")));
    EXPECT_EQ(status(), "Pack cancelled: nothing was written to " + work.file("out"));
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    // One yes for the plan only; the offer to open the new game then finds no answer left.
    fake.questionAnswers = {true};
    w.packAction()->trigger();  // the new game answered No
    EXPECT_TRUE(std::filesystem::exists(work.file("out/IMG.1")));
    EXPECT_EQ(w.gameFolder(), gameDir.path());
    // A cancelled folder question asks nothing more.
    const size_t browses = fake.browses.size();
    // No folder is queued, so the first folder question is cancelled. The count grows by one, not
    // two, as the second is never asked.
    w.packAction()->trigger();
    EXPECT_EQ(fake.browses.size(), browses + 1);
}

// The closing message counts the warnings in words that agree with the number.
TEST_F(ModdingWindowTest, PackCountsItsWarningsInTheRightNumber) {
    MainWindow& w = openOn(0);
    fake.browseAnswers.push_back(work.file("mod"));
    w.unpackAction()->trigger();
    // The copy is a readable map, so only its number is wrong: with maps 00 and 01 present, the
    // next may only be 02. Pack warns and leaves it out, which raises the ignored count from 4 to
    // 5.
    work.writeText("mod/maps/Map 1-07.tmx", work.readText("mod/maps/Map 1-00.tmx"));  // far past the last map
    fake.browseAnswers.push_back(work.file("mod"));
    fake.browseAnswers.push_back(work.file("out"));
    fake.questionAnswers = {true, false};
    w.packAction()->trigger();
    ASSERT_EQ(fake.questions.size(), 2u);
    // The leading "; " keeps a count such as 11 from matching, and the "; " after the word rules
    // out "warnings".
    EXPECT_NE(fake.questions[0].text.find("; 1 warning; 5 files or parts ignored;"), std::string::npos) << fake.questions[0].text;
    EXPECT_EQ(fake.questions[1].text, "The new game folder is ready:\r\n" + work.file("out") +
                                          "\r\n\r\n1 warning (details).\r\n\r\nOpen it now?");
    EXPECT_EQ(fake.questions[1].details, work.file("mod/maps/Map 1-07.tmx") +
                                             ": beyond the maps of MAP.1; a new map is numbered right after the last, as "
                                             "Map 1-02.tmx.\r\n");
}

TEST_F(ModdingWindowTest, UnpackWaitsForAnOpenGame) {
    // Starts the window without a game. Unpack needs one to read from, while pack asks for both of
    // its folders and so stays enabled.
    MainWindow& w = start();
    EXPECT_FALSE(w.unpackAction()->isEnabled());
    EXPECT_TRUE(w.packAction()->isEnabled());
}

}  // namespace
}  // namespace gf::test
