// File > Save Edits as Mod Package... and File > Apply Mod Package... in the window: the edits saved
// as a package of the items they change, and a package added to the edits as one undo step.
#include <QAction>
#include <QStatusBar>

#include "WindowFixture.h"
#include "modpack/ModPackage.h"

namespace gf::test {
namespace {

class ModPackageWindowTest : public WindowTest {
protected:
    TempDir work;
    std::string status() const { return window->statusBar()->currentMessage().toStdString(); }
    // Map 0 of episode 1 with one cell changed, as an edit of the window.
    GameEdits oneCellEdit() const {
        MapCellTable cells = mapCellsAt(gameDir.read("MAP.1"), 0);
        cells[7] = 0x0206;
        GameEdits edits;
        edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        return edits;
    }
};

TEST_F(ModPackageWindowTest, TheEditsSavedAsAPackageComeBackAsOneUndoStep) {
    MainWindow& w = openOn(0);
    ASSERT_TRUE(w.saveModAction()->isEnabled());
    // Nothing edited yet: nothing to save, and no dialog.
    w.saveModAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text, "There are no edits to save: a mod package holds the items the edits change.");
    EXPECT_TRUE(fake.saves.empty());

    w.applyEdit("Paint 1 cell", oneCellEdit());
    // A cancel of the texts writes nothing.
    fake.saveAnswers.push_back(work.file("cell.gfmod"));
    fake.textAnswers = {std::string("cell"), std::nullopt};
    w.saveModAction()->trigger();
    EXPECT_FALSE(fileExists(work.file("cell.gfmod")));
    fake.saveAnswers.push_back(work.file("cell.gfmod"));
    fake.textAnswers = {std::string("cell"), std::string("Tess"), std::string("A door moved")};
    w.saveModAction()->trigger();
    EXPECT_EQ(fake.saves.back().title, "Save Edits as Mod Package");
    ASSERT_GE(fake.texts.size(), 3u);
    EXPECT_EQ(fake.texts[fake.texts.size() - 3].text, "cell");  // the file's name to start from
    EXPECT_EQ(fake.texts.back().label, "What it does (may stay empty):");
    EXPECT_EQ(status(), "Mod package written to " + work.file("cell.gfmod") + ": 1 item changed");
    const ModPackage package = readModPackageFile(work.file("cell.gfmod"));
    EXPECT_EQ(package.manifest.title, "cell");
    EXPECT_EQ(package.manifest.author, "Tess");
    EXPECT_EQ(package.manifest.description, "A door moved");
    ASSERT_EQ(package.manifest.items.size(), 1u);
    EXPECT_EQ(modItemName(package.manifest.items[0]), "map 0 of MAP.1");

    // Back to the game as read; the package applied is one step, shown first and undone whole.
    w.undoEdit();
    ASSERT_TRUE(w.session().edits().empty());
    fake.openAnswers.push_back(work.file("cell.gfmod"));
    fake.questionAnswers.push_back(true);
    w.applyModAction()->trigger();
    EXPECT_EQ(fake.opens.back().title, "Apply Mod Package");
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(fake.questions[0].text, "Apply the mod package \"cell\" by Tess?\r\nIt changes 1 item (details).");
    EXPECT_NE(fake.questions[0].details.find("changes\tmap 0 of MAP.1"), std::string::npos);
    ASSERT_EQ(w.session().edits().maps.size(), 1u);
    EXPECT_EQ((*w.session().edits().maps.at({1, 0}))[7], 0x0206);
    EXPECT_EQ(w.history().undoText(), "Apply cell");
    w.undoEdit();
    EXPECT_TRUE(w.session().edits().empty());

    // Applied onto a game that has it already: said so, no step.
    w.redoEdit();
    fake.openAnswers.push_back(work.file("cell.gfmod"));
    w.applyModAction()->trigger();
    EXPECT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(fake.messages.back().request.text.rfind("The game has every change of", 0), 0u);
    EXPECT_EQ(w.history().undoText(), "Apply cell");
}

TEST_F(ModPackageWindowTest, ABadPackageIsShownInTheErrorBoxAndChangesNothing) {
    MainWindow& w = openOn(0);
    work.writeText("bad.gfmod", "no zip");
    fake.openAnswers.push_back(work.file("bad.gfmod"));
    w.applyModAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.title, "Error");
    EXPECT_NE(fake.messages[0].request.text.find(work.file("bad.gfmod") + ": this is no zip archive"), std::string::npos)
        << fake.messages[0].request.text;
    EXPECT_EQ(fake.messages[0].busyDepth, 0);
    EXPECT_TRUE(w.session().edits().empty());
    EXPECT_FALSE(w.history().canUndo());
}

}  // namespace
}  // namespace gf::test
