// File > Export and File > Export All, with the dialogs answered by the stand-in.
#include <QAction>

#include <filesystem>
#include <set>

#include "WindowFixture.h"

namespace gf::test {
namespace {

// Returns the names of the entries directly in the folder, without their paths. A set makes the
// comparisons independent of the order in which the directory is walked, and comparing it whole
// also catches a file nobody expected.
std::set<std::string> FileNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder)))
        names.insert(entry.path().filename().u8string());
    return names;
}

class ExportTest : public WindowTest {
protected:
    // The destination of the exports, kept apart from the program's and the game's folders: an
    // empty listing here means that no export reached it.
    TempDir outDir;

    // Starts on the fixture folder, shows the window and switches to a panel through its menu
    // action, as a user would. Frame 0 is the maps, 1 the images, 2 the sounds; the window must
    // exist before its actions can be triggered.
    frmMain& OpenOn(int frame) {
        frmMain& w = StartOn();
        Show();
        w.mnuViewFrame[frame]->trigger();
        return w;
    }
};

TEST_F(ExportTest, ExportWritesTheImageOnShowUnderTheProposedName) {
    frmMain& w = OpenOn(1);
    // The argument is a list row, not a group number: the fixture's groups are 1, 5 and 7, so row
    // 1 is group 5.
    ClickRow(w.lstGroup->Widget(), 1);  // Group 5
    const std::string target = outDir.File("chosen.bmp");
    // The answer has to be queued before the trigger, because the dialog is asked for and answered
    // while the command runs.
    fake.saveAnswers.push_back(target);

    w.mnuFileExport->trigger();

    ASSERT_EQ(fake.saves.size(), 1u);
    const FakeServices::SaveCall& call = fake.saves[0];
    EXPECT_EQ(call.title, "Save Image As...");
    EXPECT_EQ(call.filter, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*");
    EXPECT_EQ(call.defaultExt, "bmp");
    EXPECT_EQ(call.initialDir, programDir.Path());
    // Episode 1, group 5 padded to three digits, image 0 counted from one and padded to two:
    // "1-005-01".
    EXPECT_EQ(call.fileName, "Picture 1-005-01.bmp");
    EXPECT_EQ(call.filterIndex, 0);
    EXPECT_EQ(outDir.Read("chosen.bmp"), w.CurrentBitmap);
    // The file was compared with the bitmap on show; this ties that bitmap to group 5, image 0, so
    // a wrong image both shown and saved would still fail.
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 5, 0));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ExportTest, ExportOfTheSecondImageProposesItsNumber) {
    frmMain& w = OpenOn(1);
    ClickRow(w.lstImage->Widget(), 1);
    w.mnuFileExport->trigger();  // cancelled
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].fileName, "Picture 1-001-02.bmp");
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

// One kind of sound: the list row to click, the fixture entry whose bytes must come out, and what
// the save dialog must be given. Row and entry are separate numbers, and neither has to match the
// number in the proposed name.
struct SoundCase {
    int row;
    int entry;
    const char* title;
    const char* filter;
    const char* ext;
    const char* proposed;
};

class SoundExportTest : public ExportTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundExportTest, ExportWritesTheEntryByteForByte) {
    const SoundCase& c = GetParam();
    frmMain& w = OpenOn(2);
    ClickRow(w.lstSound->Widget(), c.row);
    // A name without an extension, unlike the proposed one, shows that the file goes exactly where
    // the dialog's answer says.
    fake.saveAnswers.push_back(outDir.File("out"));

    w.mnuFileExport->trigger();

    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].title, c.title);
    EXPECT_EQ(fake.saves[0].filter, c.filter);
    EXPECT_EQ(fake.saves[0].defaultExt, c.ext);
    EXPECT_EQ(fake.saves[0].fileName, c.proposed);
    EXPECT_EQ(fake.saves[0].initialDir, programDir.Path());
    EXPECT_EQ(outDir.Read("out"), FixtureSoundEntry(c.entry));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SoundExportTest,
    ::testing::Values(SoundCase{0, kFixtureSoundInstrumentBank, "Save Instrument Bank As...",
                                "Instrument Bank Files (*.ibk)|*.ibk|All Files (*.*)|*.*", "ibk", "Gloamfell.ibk"},
                      SoundCase{1, kFixtureSoundMidi, "Save MIDI As...",
                                "MIDI Files (*.mid)|*.mid|All Files (*.*)|*.*", "mid", "Song 003.mid"},
                      SoundCase{3, kFixtureSoundVoc2, "Save VOC As...",
                                "VOC Files (*.voc)|*.voc|All Files (*.*)|*.*", "voc", "Sound 006.voc"}));

TEST_F(ExportTest, CancelledExportWritesNothing) {
    frmMain& w = OpenOn(2);
    w.mnuFileExport->trigger();
    // The dialog did open, so it is the cancelling that kept the folder empty, not a command that
    // never ran.
    EXPECT_EQ(fake.saves.size(), 1u);
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ExportTest, MapsPanelExportsNothing) {
    frmMain& w = OpenOn(0);
    EXPECT_FALSE(w.mnuFileExport->isEnabled());
    EXPECT_FALSE(w.mnuFileExportAll->isEnabled());
    // Were they run all the same, nothing would be written and no pointer left on.
    fake.browseAnswers.push_back(outDir.Path());
    // The handlers are called directly because triggering a disabled action does nothing.
    w.RunCommand([&w] { w.mnuFileExport_Click(); });
    w.RunCommand([&w] { w.mnuFileExportAll_Click(); });
    EXPECT_TRUE(fake.saves.empty());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

TEST_F(ExportTest, ExportAfterAFailedSelectionNeverSavesAnotherImage) {
    frmMain& w = OpenOn(1);
    // Removed only after the window has opened, so image 0 was already read and the next selection
    // is the first to miss the file.
    std::filesystem::remove(gameDir.File("IMG.1"));
    ClickRow(w.lstImage->Widget(), 1);  // fails; image 0 stays on show
    fake.saveAnswers.push_back(outDir.File("x.bmp"));

    w.mnuFileExport->trigger();

    // One message comes from the failed click and one from the export, which tries the selected
    // image again and gives up before asking for a file name. The queued answer would have let a
    // wrongly saved image 0 reach the folder.
    EXPECT_EQ(fake.MessageTexts(), (std::vector<std::string>{NotFound("IMG.1"), NotFound("IMG.1")}));
    EXPECT_TRUE(fake.saves.empty());
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

TEST_F(ExportTest, ExportAfterAFailedFirstImageOfAnotherEpisodeNeverSavesTheOldOne) {
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());
    Show();
    // Episode 2 lists group 1, whose only image runs one byte past the end of IMG.2: the same
    // group and image numbers as the image episode 1 showed, but no image of its own to show.
    demo::ImageSpec image;
    image.width = image.height = 4;
    // 4 x 4 pixels take 16 bytes; dropping the archive's last byte below leaves the image one byte
    // short.
    image.pixels.assign(16, 9);
    demo::GroupSpec group;
    group.images = {image};
    Bytes archive = demo::BuildImageArchive({group});
    archive.pop_back();
    gameDir.Write("IMG.2", archive);
    w.mnuViewEpisode[1]->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the description's wording open.
    EXPECT_EQ(fake.messages[0].request.Text.rfind("Error: 62\r\n", 0), 0u);
    w.mnuViewFrame[1]->trigger();
    fake.saveAnswers.push_back(outDir.File("x.bmp"));

    w.mnuFileExport->trigger();

    // One message from choosing the episode and one more by the end of the export.
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_TRUE(fake.saves.empty());
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

// The folder in the answer does not exist, so the file cannot be created and the failure has to
// come back as a message.
TEST_F(ExportTest, FailedWriteIsReported) {
    frmMain& w = OpenOn(1);
    fake.saveAnswers.push_back(outDir.File("missing-folder/x.bmp"));
    w.mnuFileExport->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.Title, "Error");
    EXPECT_EQ(fake.messages[0].request.Text.rfind("Error: 76\r\nDescription: ", 0), 0u);
}

TEST_F(ExportTest, ExportAllImagesWritesEveryListedImageAndSaysDone) {
    frmMain& w = OpenOn(1);
    fake.browseAnswers.push_back(outDir.Path());

    w.mnuFileExportAll->trigger();

    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.browses[0].startFolder, programDir.Path());
    EXPECT_EQ(fake.browses[0].title, "Export Path");
    EXPECT_TRUE(fake.browses[0].newStyle);
    // Pending events ran once, after the dialog and before the busy pointer.
    EXPECT_EQ(fake.pendingEventRuns, 1);
    EXPECT_EQ(fake.busyDepthAtPendingEvents, 0);

    // Images count from 0 here and from 1 in the names: group 7, image 2 is "Picture
    // 1-007-03.bmp".
    const struct {
        const char* name;
        int group, image;
    } files[] = {{"Picture 1-001-01.bmp", 1, 0}, {"Picture 1-001-02.bmp", 1, 1}, {"Picture 1-005-01.bmp", 5, 0},
                 {"Picture 1-007-01.bmp", 7, 0}, {"Picture 1-007-02.bmp", 7, 1}, {"Picture 1-007-03.bmp", 7, 2}};
    std::set<std::string> expected;
    for (const auto& f : files) {
        expected.insert(f.name);
        EXPECT_EQ(outDir.Read(f.name), LoadImage(w.State, f.group, f.image)) << f.name;
    }
    EXPECT_EQ(FileNames(outDir.Path()), expected);

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.Text, "Done");
    EXPECT_EQ(fake.messages[0].request.Title, "Gloamfell Extractor");
    EXPECT_EQ(fake.messages[0].request.Icon, MessageIcon::None);
    EXPECT_EQ(fake.messages[0].busyDepth, 1);  // the pointer goes back once "Done" is closed
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(ExportTest, ExportAllSoundsWritesEveryRecognisedEntry) {
    frmMain& w = OpenOn(2);
    fake.browseAnswers.push_back(outDir.Path());
    w.mnuFileExportAll->trigger();

    // Comparing the whole set also proves that no other entry of the sound archive left a file.
    EXPECT_EQ(FileNames(outDir.Path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}));
    EXPECT_EQ(outDir.Read("Gloamfell.ibk"), FixtureSoundEntry(kFixtureSoundInstrumentBank));
    EXPECT_EQ(outDir.Read("Song 003.mid"), FixtureSoundEntry(kFixtureSoundMidi));
    EXPECT_EQ(outDir.Read("Sound 005.voc"), FixtureSoundEntry(kFixtureSoundVoc));
    EXPECT_EQ(outDir.Read("Sound 006.voc"), FixtureSoundEntry(kFixtureSoundVoc2));
    EXPECT_EQ(fake.MessageTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(ExportTest, CancelledExportAllChangesNothing) {
    frmMain& w = OpenOn(2);
    // Taken after the window has opened, so pointer changes made during start-up do not count.
    const int busyBefore = fake.busySets;
    w.mnuFileExportAll->trigger();
    EXPECT_EQ(fake.busySets, busyBefore);
    EXPECT_EQ(fake.pendingEventRuns, 0);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

TEST_F(ExportTest, ExportAllErrorIsReportedWithThePointerRestoredAndNoDone) {
    frmMain& w = OpenOn(1);
    std::filesystem::remove(gameDir.File("IMG.1"));
    fake.browseAnswers.push_back(outDir.Path());

    w.mnuFileExportAll->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.Text, NotFound("IMG.1"));
    // An error is shown with the pointer already restored, unlike "Done", which appears at depth
    // 1. The single message also rules out a "Done" after the error.
    EXPECT_EQ(fake.messages[0].busyDepth, 0);
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_TRUE(FileNames(outDir.Path()).empty());
}

}  // namespace
}  // namespace gf::test
