// The save-file dialog as it is set up, and the rules it applies to filters, names and prompts.
#include <QDir>
#include <QFileDialog>

#include <gtest/gtest.h>

#include "fixtures/TempDir.h"
#include "ui/SaveDialog.h"

namespace gf::test {
namespace {

TEST(filterToNameFilters, PairsBecomeQtFilters) {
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
    for (const auto& c : cases) EXPECT_EQ(filterToNameFilters(c.filter), c.expected) << c.filter;
}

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

TEST(savePromptFor, ReplaceForAFileCreateForANewNameNothingForAFolder) {
    TempDir dir;
    dir.writeText("old.bmp", "x");
    EXPECT_EQ(savePromptFor(dir.file("old.bmp")), SavePrompt::Replace);
    EXPECT_EQ(savePromptFor(dir.file("new.bmp")), SavePrompt::Create);
    EXPECT_EQ(savePromptFor(dir.path()), SavePrompt::None);
    EXPECT_EQ(savePromptText(SavePrompt::Replace, dir.file("old.bmp")), "old.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(savePromptText(SavePrompt::Create, dir.file("new.bmp")), "new.bmp does not exist.\nDo you want to create it?");
}

class SaveDialogTest : public ::testing::Test {
protected:
    TempDir dir;
    std::vector<std::string> questions;

    std::unique_ptr<SaveDialog> make(const std::string& fileName, int32_t filterIndex, bool answer) {
        auto dialog = std::make_unique<SaveDialog>(nullptr, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*",
                                                   "Save Image As...", dir.path(), "bmp", fileName, filterIndex);
        dialog->ask = [this, answer](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        return dialog;
    }
};

TEST_F(SaveDialogTest, OpensWithTitleFiltersFolderAndProposedName) {
    auto dialog = make("Picture 1-007-01.bmp", 0, true);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Save Image As...");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Bitmap Files (*.bmp)", "All Files (*)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QString::fromStdString(dir.path())).canonicalPath());
    EXPECT_EQ(dialog->chosenPath(), dir.file("Picture 1-007-01.bmp"));
    EXPECT_EQ(dialog->selectedFilterIndex(), 1);
}

TEST_F(SaveDialogTest, FilterIndexInAndOut) {
    const struct {
        int32_t in;
        int32_t shown;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {-4, 1}};
    for (const auto& c : cases) EXPECT_EQ(make("a.bmp", c.in, true)->selectedFilterIndex(), c.shown) << c.in;
    auto dialog = make("a.bmp", 0, true);
    dialog->selectNameFilter(QStringLiteral("All Files (*)"));
    EXPECT_EQ(dialog->selectedFilterIndex(), 2);
}

TEST_F(SaveDialogTest, TypedBareNameGetsTheFolderAndTheDefaultExtension) {
    EXPECT_EQ(make("typed", 0, true)->chosenPath(), dir.file("typed.bmp"));
    const std::string longName = std::string(250, 'n') + ".bmp";  // 254 characters
    EXPECT_EQ(make(longName, 0, true)->chosenPath(), dir.file(longName));
}

TEST_F(SaveDialogTest, AsksBeforeReplacingAndBeforeCreatingAndNoKeepsItOpen) {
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
        questions.clear();
        auto dialog = make(c.name, 0, c.answer);
        dialog->accept();
        EXPECT_EQ(questions, std::vector<std::string>{c.question}) << c.name << " " << c.answer;
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.answer) << c.name << " " << c.answer;
    }
}

}  // namespace
}  // namespace gf::test
