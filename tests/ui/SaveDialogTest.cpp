// The save-file dialog as it is set up, and the rules it applies to filters, names and prompts.
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "ui/SaveDialog.h"

namespace gf::test {
namespace {

// The text is cut at each ";;" and empty pieces are dropped: "A (*.a);;;;B (*.b);;" falls into A,
// nothing, B, nothing, and gives two filters.
TEST(nameFiltersOf, TheToolkitsFormSplitIntoItsFilters) {
    const struct {
        const char* filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*)",
         {"Bitmap Files (*.bmp)", "PNG Files (*.png)", "All Files (*)"}},
        {"Instrument Bank Files (*.ibk)", {"Instrument Bank Files (*.ibk)"}},
        {"A (*.a);;;;B (*.b);;", {"A (*.a)", "B (*.b)"}},
        {"", {}},
    };
    // The input is streamed into the message because the failing line is the same for each case.
    for (const auto& c : cases) EXPECT_EQ(nameFiltersOf(c.filter), c.expected) << c.filter;
}

// The check looks at the part after the last slash, and a point anywhere in it counts, even at the
// end: "song.mid" does not become "song.mid.bmp", and "name." stays as typed.
TEST(addDefaultExtension, OnlyANameWithoutAnyPointGetsIt) {
    const struct {
        const char* path;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"/out/Picture 1-007-01", "bmp", "/out/Picture 1-007-01.bmp"},
        {"/out/Picture 1-007-01.bmp", "bmp", "/out/Picture 1-007-01.bmp"},
        {"/out/song.mid", "bmp", "/out/song.mid"},
        {"/out.d/name", "voc", "/out.d/name.voc"},  // a point in the folder does not count
        {"/out/name.", "voc", "/out/name."},
        {"/out/name", "", "/out/name"},
        {"", "bmp", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(addDefaultExtension(c.path, c.ext), c.expected) << c.path;
}

// The prompt depends on what is on the disk at the time of the call, so the test makes old.bmp and
// leaves new.bmp a mere path.
TEST(savePromptFor, ReplaceForAFileCreateForANewNameNothingForAFolder) {
    TempDir dir;
    dir.writeText("old.bmp", "x");
    EXPECT_EQ(savePromptFor(dir.file("old.bmp")), SavePrompt::Replace);
    EXPECT_EQ(savePromptFor(dir.file("new.bmp")), SavePrompt::Create);
    EXPECT_EQ(savePromptFor(dir.path()), SavePrompt::None);
    // The question names the file without its folder, though the whole path is passed in.
    EXPECT_EQ(savePromptText(SavePrompt::Replace, dir.file("old.bmp")), "old.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(savePromptText(SavePrompt::Create, dir.file("new.bmp")), "new.bmp does not exist.\nDo you want to create it?");
}

// Builds dialogs that are not shown and whose questions are answered by the test, so no case waits
// for a user.
class SaveDialogTest : public ::testing::Test {
protected:
    TempDir dir;
    // Questions in the order asked, gathered from the dialogs of one test; a test that makes
    // several has to clear it between them.
    std::vector<std::string> questions;

    // Title, filter list, folder and default extension "bmp" are the same for each dialog; only
    // the proposed name, the filter chosen at the start and the answer vary.
    std::unique_ptr<SaveDialog> make(const std::string& fileName, const std::string& filter, bool answer) {
        auto dialog = std::make_unique<SaveDialog>(nullptr, "Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*)",
                                                   "Save Image As...", dir.path(), "bmp", fileName, filter);
        // The answer is captured by value because the parameter is gone once make() returns. The
        // fixture is captured by pointer, so a dialog must not outlive its test.
        dialog->ask = [this, answer](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        return dialog;
    }
};

TEST_F(SaveDialogTest, OpensWithTitleFiltersFolderAndProposedName) {
    auto dialog = make("Picture 1-007-01.bmp", "", true);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Save Image As...");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Bitmap Files (*.bmp)", "PNG Files (*.png)", "All Files (*)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Both sides are made canonical, so a temporary folder reached through a symbolic link still
    // compares equal to its real path.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QString::fromStdString(dir.path())).canonicalPath());
    // The path can be read before the dialog is accepted, which lets the naming tests below do
    // without accept().
    EXPECT_EQ(dialog->chosenPath(), dir.file("Picture 1-007-01.bmp"));
    EXPECT_EQ(dialog->selectedFilter(), "Bitmap Files (*.bmp)");
}

TEST_F(SaveDialogTest, TheFilterShownFirstAndTheOneChosen) {
    const struct {
        const char* in;
        const char* shown;
    } cases[] = {{"", "Bitmap Files (*.bmp)"}, {"PNG Files (*.png)", "PNG Files (*.png)"},
                 {"All Files (*)", "All Files (*)"}, {"Wave Files (*.wav)", "Bitmap Files (*.bmp)"}};
    // A filter that is not in the list, such as the wave one, falls back to the first instead of
    // being added or leaving none selected.
    for (const auto& c : cases) EXPECT_EQ(make("a.bmp", c.in, true)->selectedFilter(), c.shown) << c.in;
    auto dialog = make("a.bmp", "", true);
    dialog->selectNameFilter(QStringLiteral("All Files (*)"));
    EXPECT_EQ(dialog->selectedFilter(), "All Files (*)");
}

// A bare name gets the chosen filter's extension: "PNG Files" and "typed" write typed.png, not a
// bitmap named typed.bmp; a filter of every file gives the default one.
TEST_F(SaveDialogTest, TypedBareNameGetsTheFolderAndTheChosenFiltersExtension) {
    EXPECT_EQ(make("typed", "", true)->chosenPath(), dir.file("typed.bmp"));
    // The filter's own extension wins over the dialog's default: with "bmp" as default, "typed"
    // still becomes typed.png.
    EXPECT_EQ(make("typed", "PNG Files (*.png)", true)->chosenPath(), dir.file("typed.png"));
    EXPECT_EQ(make("typed", "All Files (*)", true)->chosenPath(), dir.file("typed.bmp"));
    auto dialog = make("typed", "", true);
    dialog->selectNameFilter(QStringLiteral("PNG Files (*.png)"));
    // Selecting a filter in code does not send this signal as a user's pick in the dialog does, so
    // the test sends it itself.
    emit dialog->filterSelected(QStringLiteral("PNG Files (*.png)"));
    EXPECT_EQ(dialog->chosenPath(), dir.file("typed.png"));
    // A name that already has an extension keeps it, even when the chosen filter names another.
    EXPECT_EQ(make("typed.bmp", "PNG Files (*.png)", true)->chosenPath(), dir.file("typed.bmp"));
    // One character below the 255 bytes that common file systems allow for a name: it must come
    // back whole, and a second ".bmp" would take it over the limit.
    const std::string longName = std::string(250, 'n') + ".bmp";  // 254 characters
    EXPECT_EQ(make(longName, "", true)->chosenPath(), dir.file(longName));
}

TEST_F(SaveDialogTest, AsksBeforeReplacingAndBeforeCreatingAndNoKeepsItOpen) {
    // Only old.bmp exists. The last case still expects "does not exist" after new.bmp was accepted
    // in the one before, so accepting must not create the file.
    dir.writeText("old.bmp", "x");
    const struct {
        const char* name;
        bool answer;
        const char* question;
    } cases[] = {
        {"old.bmp", true, "old.bmp already exists.\nDo you want to replace it?"},
        {"old.bmp", false, "old.bmp already exists.\nDo you want to replace it?"},
        {"new.bmp", true, "new.bmp does not exist.\nDo you want to create it?"},
        {"new.bmp", false, "new.bmp does not exist.\nDo you want to create it?"},
    };
    for (const auto& c : cases) {
        // Without this the list would still hold the earlier cases' questions, and the check for
        // exactly one would fail from the second case on.
        questions.clear();
        auto dialog = make(c.name, "", c.answer);
        dialog->accept();
        EXPECT_EQ(questions, std::vector<std::string>{c.question}) << c.name << " " << c.answer;
        // A dialog that has not been closed has the result Rejected, so after a "no" the
        // comparison is false on both sides and the check holds.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.answer) << c.name << " " << c.answer;
    }
}

}  // namespace
}  // namespace gf::test
