// The save-file and folder dialogs as they are set up, and the rules they apply.
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "ui/modBrowseForFolder.h"
#include "ui/modCommonDialog.h"

namespace gf::test {
namespace {

// The input alternates label and patterns between bars, and each pair gives one Qt filter.
// Patterns already in the label are not repeated, and *.* turns into *, which also matches names
// without a point. "Pictures|*.bmp;*.dib" has none in its label, so they are appended with the
// semicolon as a space: "Pictures (*.bmp *.dib)". A last label without patterns is dropped, and an
// empty string gives an empty list.
TEST(FilterToNameFilters, PairsBecomeQtFilters) {
    const struct {
        const char* filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*", {"Bitmap Files (*.bmp)", "All Files (*)"}},
        {"VOC Files (*.voc)|*.voc|All Files (*.*)|*.*", {"VOC Files (*.voc)", "All Files (*)"}},
        {"MIDI Files (*.mid)|*.mid|All Files (*.*)|*.*", {"MIDI Files (*.mid)", "All Files (*)"}},
        {"Instrument Bank Files (*.ibk)|*.ibk|All Files (*.*)|*.*", {"Instrument Bank Files (*.ibk)", "All Files (*)"}},
        {"Pictures|*.bmp;*.dib", {"Pictures (*.bmp *.dib)"}},  // label without its patterns
        {"Odd (*.x)|*.bmp", {"Odd (*.x) (*.bmp)"}},            // label naming other patterns
        {"Dangling|*.bmp|Alone", {"Dangling (*.bmp)"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterToNameFilters(c.filter), c.expected) << c.filter;
}

// Only the part after the last slash decides. A point at its very end counts too, so "name." stays
// as it is. An empty extension adds nothing, not even a point, and an empty path stays empty
// instead of becoming ".bmp".
TEST(AddDefaultExtension, OnlyANameWithoutAnyPointGetsIt) {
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
    for (const auto& c : cases) EXPECT_EQ(AddDefaultExtension(c.path, c.ext), c.expected) << c.path;
}

// The prompt depends on what is on disk at the time of the call, so old.bmp is written first and
// new.bmp is never made.
TEST(SavePromptFor, ReplaceForAFileCreateForANewNameNothingForAFolder) {
    TempDir dir;
    dir.WriteText("old.bmp", "x");
    EXPECT_EQ(SavePromptFor(dir.File("old.bmp")), SavePrompt::Replace);
    EXPECT_EQ(SavePromptFor(dir.File("new.bmp")), SavePrompt::Create);
    EXPECT_EQ(SavePromptFor(dir.Path()), SavePrompt::None);
    // The full path goes in, but the question names only its last part.
    EXPECT_EQ(SavePromptText(SavePrompt::Replace, dir.File("old.bmp")), "old.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(SavePromptText(SavePrompt::Create, dir.File("new.bmp")), "new.bmp does not exist.\nDo you want to create it?");
}

// The question list belongs to the fixture, so it keeps growing over all dialogs made within one
// test until it is cleared.
class SaveDialogTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<std::string> questions;

    std::unique_ptr<SaveFileDialog> Make(const std::string& fileName, int32_t filterIndex, bool answer) {
        auto dialog = MakeSaveDialog(nullptr, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*", "Save Image As...",
                                     dir.Path(), "bmp", fileName, filterIndex);
        // Stands in for the user, so that accept() gets its answer at once. The answer is captured
        // by value because the parameter is gone when Make returns; the captured fixture outlives
        // the dialogs, which are locals of the tests.
        dialog->Ask = [this, answer](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        return dialog;
    }
};

TEST_F(SaveDialogTest, OpensWithTitleFiltersFolderAndProposedName) {
    auto dialog = Make("Picture 1-007-01.bmp", 0, true);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Save Image As...");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Bitmap Files (*.bmp)", "All Files (*)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QString::fromStdString(dir.Path())).canonicalPath());
    EXPECT_EQ(dialog->ChosenPath(), dir.File("Picture 1-007-01.bmp"));
    // Index 0 went in, yet the first filter is reported as 1.
    EXPECT_EQ(dialog->SelectedFilterIndex(), 1);
}

// Filter indexes count from 1. With two filters, 1 and 2 are kept, while 0, 3 and -4 lie outside
// the range and fall back to 1.
TEST_F(SaveDialogTest, FilterIndexInAndOut) {
    const struct {
        int32_t in;
        int32_t shown;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-4, 1}};
    for (const auto& c : cases) EXPECT_EQ(Make("a.bmp", c.in, true)->SelectedFilterIndex(), c.shown) << c.in;
    auto dialog = Make("a.bmp", 0, true);
    // The filter is selected by its converted text, "All Files (*)", not by the "All Files (*.*)"
    // passed to Make.
    dialog->selectNameFilter(QStringLiteral("All Files (*)"));
    EXPECT_EQ(dialog->SelectedFilterIndex(), 2);
}

TEST_F(SaveDialogTest, TypedBareNameGetsTheFolderAndTheDefaultExtension) {
    EXPECT_EQ(Make("typed", 0, true)->ChosenPath(), dir.File("typed.bmp"));
    // 250 letters plus ".bmp" stay just below the 255 bytes that common Linux file systems allow
    // for a name. The extension is already there, so none is added.
    const std::string longName = std::string(250, 'n') + ".bmp";  // 254 characters
    EXPECT_EQ(Make(longName, 0, true)->ChosenPath(), dir.File(longName));
}

TEST_F(SaveDialogTest, AsksBeforeReplacingAndBeforeCreatingAndNoKeepsItOpen) {
    dir.WriteText("old.bmp", "x");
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
        // Without this the second row would still hold the first row's question, and the
        // comparison below would fail.
        questions.clear();
        auto dialog = Make(c.name, 0, c.answer);
        dialog->accept();
        // Comparing the whole list also proves that the question came exactly once.
        EXPECT_EQ(questions, std::vector<std::string>{c.question}) << c.name << " " << c.answer;
        // A dialog's result starts as Rejected, so after a "no" it must simply not have become
        // Accepted.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.answer) << c.name << " " << c.answer;
    }
}

TEST(FolderDialog, StartFolderSelectedStyleAndTitle) {
    TempDir dir;
    const std::string start = dir.File("game");
    // The folder has to exist: canonicalPath() returns an empty string for a missing one, and the
    // comparisons below would then have no real path to match.
    QDir().mkpath(QString::fromStdString(start));

    auto dialog = MakeFolderDialog(start, nullptr, "Select the Gloamfell Folder", false);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));  // classic: no new folders
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Select the Gloamfell Folder");
    // Stops the test here if nothing is selected, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(QDir(dialog->selectedFiles().first()).canonicalPath(),
              QDir(QString::fromStdString(start)).canonicalPath());

    // The same folder with a slash at its end must be selected just the same, this time with new
    // folders allowed, which leaves ReadOnly off.
    auto newStyle = MakeFolderDialog(start + "/", nullptr, "Export Path", true);
    EXPECT_FALSE(newStyle->testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(QDir(newStyle->selectedFiles().first()).canonicalPath(),
              QDir(QString::fromStdString(start)).canonicalPath());
}

}  // namespace
}  // namespace gf::test
