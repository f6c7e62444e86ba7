// The journal of unsaved edits in the window: what a run that ended without saving left is
// offered at the next start, refused or taken, with a word when the game folder changed since.
#include <QAction>

#include <filesystem>
#include <thread>

#include "WindowFixture.h"
#include "picture/PngFile.h"

namespace gf::test {
namespace {

class JournalWindowTest : public WindowTest {
protected:
    TempDir work;

    // Removes the last image of group 7 (three images) as one step.
    void removeLastImageOfGroup7() {
        window->panelActions()[layout::kImagesPanel]->trigger();
        window->imagesPanel()->groupList().select(2);
        ASSERT_EQ(window->imagesPanel()->selectedGroup(), 7);
        window->imagesPanel()->removeImageAction()->trigger();
        ASSERT_EQ(window->history().stepCount(), 1u);
    }
    size_t group7Images() const { return window->episode().groups[7].images.size(); }
    // The window goes as a killed program does: without its close, which lets the journal go.
    MainWindow& restart() {
        window.reset();
        return start();
    }
};

TEST_F(JournalWindowTest, EditsLeftByARunThatNeverClosedAreOfferedAndRestoredAsOneStep) {
    startOn();
    removeLastImageOfGroup7();
    ASSERT_EQ(group7Images(), 2u);

    fake.questionAnswers.push_back(true);
    MainWindow& w = restart();
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_NE(fake.questions[0].text.find("were not saved when the program last ended (1 step)"), std::string::npos)
        << fake.questions[0].text;
    EXPECT_EQ(fake.questions[0].text.find("changed"), std::string::npos) << fake.questions[0].text;
    EXPECT_EQ(group7Images(), 2u);
    EXPECT_TRUE(w.hasUnsavedEdits());
    EXPECT_EQ(w.windowTitle().toStdString().rfind("*", 0), 0u);
    EXPECT_EQ(w.undoAction()->text().toStdString(), "&Undo Restore Unsaved Edits");
    w.undoAction()->trigger();
    EXPECT_EQ(group7Images(), 3u);
    w.redoAction()->trigger();

    // Restored, then left again without a close: offered again, with every step since.
    w.imagesPanel()->groupList().select(2);
    w.imagesPanel()->removeImageAction()->trigger();
    fake.questions.clear();
    fake.questionAnswers.push_back(true);
    restart();
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(group7Images(), 1u);
}

TEST_F(JournalWindowTest, RefusedEditsAreGoneAndAClosedWindowLeavesNothingToOffer) {
    startOn();
    removeLastImageOfGroup7();
    fake.questionAnswers.push_back(false);
    MainWindow& w = restart();
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(group7Images(), 3u);
    EXPECT_TRUE(w.session().edits().empty());
    // Refused once, never offered again.
    restart();
    EXPECT_EQ(fake.questions.size(), 1u);

    // Edits let go at the close are not offered at the next start.
    removeLastImageOfGroup7();
    fake.unsavedAnswers.push_back(UnsavedChoice::Discard);
    showWindow();
    window->close();
    ASSERT_EQ(fake.unsavedQuestions.size(), 1u);
    restart();
    EXPECT_EQ(fake.questions.size(), 1u);
    EXPECT_TRUE(window->session().edits().empty());
}

TEST_F(JournalWindowTest, AGameFolderChangedSinceTheEditsIsSaidSoBeforeTheyAreTaken) {
    startOn();
    removeLastImageOfGroup7();
    window.reset();
    // The same bytes written again: a later time of change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Bytes interfaceIndex = gameDir.read("UIF.DAT");
    gameDir.write("UIF.DAT", interfaceIndex);

    fake.questionAnswers.push_back(true);
    start();
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_NE(fake.questions[0].text.find("The game folder has changed since"), std::string::npos)
        << fake.questions[0].text;
    EXPECT_NE(fake.questions[0].text.find("UIF.DAT"), std::string::npos) << fake.questions[0].text;
    // Taken only because the user said so.
    EXPECT_EQ(group7Images(), 2u);
}

TEST_F(JournalWindowTest, EditsThatCannotBeRestoredStayJournaledForTheNextStart) {
    startOn(GameFolderOptions::allEpisodes());
    window->switchEpisode(1);
    ASSERT_EQ(window->episode().number, 2);
    GameEdits edits;
    MapCellTable cells = fixtureMaps(2)[0];
    cells[0] = 0x0105;
    edits.maps[{2, 0}] = std::make_shared<const MapCellTable>(cells);
    window->applyEdit("Pencil 1 cell", edits);
    window.reset();

    // Episode 2 gone from the folder: the edit of its map has nowhere to go.
    const Bytes maps = gameDir.read("MAP.2");
    std::filesystem::remove(gameDir.file("MAP.2"));
    fake.questionAnswers.push_back(true);
    start();
    ASSERT_EQ(fake.questions.size(), 1u);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].request.text.find("MAP.2"), std::string::npos) << fake.messages[0].request.text;
    EXPECT_TRUE(window->session().edits().empty());
    // An edit of episode 1 meanwhile journals nothing over the edits kept.
    removeLastImageOfGroup7();
    window.reset();

    // Back in place, the edit is offered again and restored.
    gameDir.write("MAP.2", maps);
    fake.questionAnswers.push_back(true);
    start();
    ASSERT_EQ(fake.questions.size(), 2u);
    EXPECT_NE(fake.questions[1].text.find("(1 step)"), std::string::npos) << fake.questions[1].text;
    ASSERT_EQ(window->session().edits().maps.count({2, 0}), 1u);
    EXPECT_EQ((*window->session().edits().maps.at({2, 0}))[0], 0x0105);
}

}  // namespace
}  // namespace gf::test
