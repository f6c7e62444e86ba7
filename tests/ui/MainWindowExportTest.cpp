// File > Export and File > Export All, with the dialogs answered by the stand-in.
#include <QAction>

#include <filesystem>
#include <set>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"

namespace gf::test {
namespace {

// Runs the export commands on a window opened on a chosen panel and checks what the dialogs were
// asked, what was written and what was reported. Each test queues its answers in fake before
// triggering the command; a dialog that finds no answer left counts as cancelled. Afterwards the
// recorded calls, the messages and the folder contents are compared with the fixture data. The
// folder of a successful export becomes the starting folder of the next dialog, so several tests
// export twice to see a cancelled dialog begin in outDir.
class ExportTest : public WindowTest {
protected:
    TempDir outDir;
};

TEST_F(ExportTest, ExportWritesTheImageOnShowUnderTheProposedName) {
    MainWindow& w = openOn(1);
    // Row 1 is group 5, which gives 005 in the proposed name; its first image, index 0, gives 01.
    clickRow(w.imagesPanel()->groupList().widget(), 1);  // Group 5
    const std::string target = outDir.file("chosen.bmp");
    fake.saveAnswers.push_back(target);

    w.exportAction()->trigger();

    ASSERT_EQ(fake.saves.size(), 1u);
    const FakeServices::SaveCall& call = fake.saves[0];
    EXPECT_EQ(call.title, "Save Image As...");
    EXPECT_EQ(call.filter, "Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*)");
    EXPECT_EQ(call.defaultExt, "bmp");
    // With no export made yet, the dialog starts in the program folder.
    EXPECT_EQ(call.initialDir, programDir.path());
    EXPECT_EQ(call.fileName, "Picture 1-005-01.bmp");
    EXPECT_EQ(call.selectedFilter, "");
    // The file must equal the bitmap the panel holds, and the next check ties that bitmap to the
    // fixture. Either one alone would let a wrong picture through.
    EXPECT_EQ(outDir.read("chosen.bmp"), w.imagesPanel()->currentBitmap());
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 5, 0));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ExportTest, ExportOfTheSecondImageProposesItsNumber) {
    MainWindow& w = openOn(1);
    // An earlier export into outDir makes it the folder the next dialog starts in.
    fake.saveAnswers.push_back(outDir.file("first.bmp"));
    w.exportAction()->trigger();
    clickRow(w.imagesPanel()->imageList().widget(), 1);
    // The only queued answer was used up by the first export, so this dialog is cancelled.
    w.exportAction()->trigger();  // cancelled
    ASSERT_EQ(fake.saves.size(), 2u);
    // The second image has index 1, and names count from 1, hence 02.
    EXPECT_EQ(fake.saves[1].fileName, "Picture 1-001-02.bmp");
    EXPECT_EQ(fake.saves[1].initialDir, outDir.path());
    // The cancelled dialog, which offered outDir, wrote nothing there.
    EXPECT_EQ(namesIn(outDir.path()), std::set<std::string>{"first.bmp"});
    EXPECT_EQ(outDir.read("first.bmp"), expectedBitmapFile(1, 1, 0));
}

// One sound to export. The row in the list and the entry in the archive are separate values,
// because the list need not show every entry.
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
    MainWindow& w = openOn(2);
    clickRow(w.soundsPanel()->soundList().widget(), c.row);
    // The name has no extension, and the file is read back as plain "out": the default extension
    // is handed to the dialog but not added by the export.
    fake.saveAnswers.push_back(outDir.file("out"));

    w.exportAction()->trigger();

    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].title, c.title);
    EXPECT_EQ(fake.saves[0].filter, c.filter);
    EXPECT_EQ(fake.saves[0].defaultExt, c.ext);
    EXPECT_EQ(fake.saves[0].fileName, c.proposed);
    EXPECT_EQ(fake.saves[0].initialDir, programDir.path());
    EXPECT_EQ(outDir.read("out"), fixtureSoundEntry(c.entry));
}

// The MIDI and VOC cases also expect a Wave filter, while the instrument bank offers only its own
// type.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, SoundExportTest,
    ::testing::Values(SoundCase{0, kFixtureSoundInstrumentBank, "Save Instrument Bank As...",
                                "Instrument Bank Files (*.ibk);;All Files (*)", "ibk", "Gloamfell.ibk"},
                      SoundCase{1, kFixtureSoundMidi, "Save MIDI As...",
                                "MIDI Files (*.mid);;Wave Files (*.wav);;All Files (*)", "mid", "Song 003.mid"},
                      SoundCase{3, kFixtureSoundVoc2, "Save VOC As...",
                                "VOC Files (*.voc);;Wave Files (*.wav);;All Files (*)", "voc", "Sound 006.voc"}));

TEST_F(ExportTest, CancelledExportWritesNothing) {
    MainWindow& w = openOn(2);
    fake.saveAnswers.push_back(outDir.file("first.ibk"));
    w.exportAction()->trigger();
    // Taken after the first export, so that only the cancelled one could make a difference to the
    // program folder.
    const std::set<std::string> programFiles = namesIn(programDir.path());
    w.exportAction()->trigger();  // cancelled in a dialog that started in outDir
    ASSERT_EQ(fake.saves.size(), 2u);
    EXPECT_EQ(fake.saves[1].initialDir, outDir.path());
    EXPECT_EQ(namesIn(outDir.path()), std::set<std::string>{"first.ibk"});
    EXPECT_EQ(namesIn(programDir.path()), programFiles);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ExportTest, MapsPanelHasNoExportOfOneFile) {
    MainWindow& w = openOn(0);
    // Triggering a disabled QAction does nothing, so the command's own guard is reached below by
    // calling exportSelected() directly.
    EXPECT_FALSE(w.exportAction()->isEnabled());
    // Were it run all the same, nothing would be asked or written and no pointer left on.
    w.runCommand([&w] { w.exportSelected(); });
    EXPECT_TRUE(fake.saves.empty());
    EXPECT_TRUE(fake.messages.empty());
    // A depth of 0 means that every busy pointer set was also taken back.
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_TRUE(namesIn(outDir.path()).empty());
}

TEST_F(ExportTest, ExportAfterAFailedSelectionNeverSavesAnotherImage) {
    MainWindow& w = openOn(1);
    // The file goes away after the first image was shown, so the next image read from it fails
    // while the old picture is still there.
    std::filesystem::remove(gameDir.file("IMG.1"));
    clickRow(w.imagesPanel()->imageList().widget(), 1);  // fails; image 0 stays on show
    fake.saveAnswers.push_back(outDir.file("x.bmp"));

    w.exportAction()->trigger();

    // One message comes from the click and one from the export, which fails on the newly selected
    // image instead of falling back on the picture still on show.
    EXPECT_EQ(fake.messageTexts(), (std::vector<std::string>{notFound("IMG.1"), notFound("IMG.1")}));
    EXPECT_TRUE(fake.saves.empty());
    EXPECT_TRUE(namesIn(outDir.path()).empty());
}

TEST_F(ExportTest, ExportAfterAFailedFirstImageOfAnotherEpisodeSavesTheEpisodeShownAgain) {
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    showWindow();
    // Episode 2 lists group 1, whose only image runs one byte past the end of IMG.2: the same
    // group and image numbers as the image episode 1 showed, but no image of its own to show.
    demo::ImageSpec image;
    // 4 by 4 pixels need the 16 bytes assigned on the next line.
    image.width = image.height = 4;
    image.pixels.assign(16, 9);
    demo::GroupSpec group;
    group.images = {image};
    Bytes archive = demo::buildImageArchive({group});
    archive.pop_back();
    gameDir.write("IMG.2", archive);
    w.episodeActions()[1]->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    // rfind() from position 0 can match only at the start, so this is a prefix test that leaves
    // the description open.
    EXPECT_EQ(fake.messages[0].request.text.rfind("Error: 62\r\n", 0), 0u);
    w.panelActions()[1]->trigger();
    fake.saveAnswers.push_back(outDir.file("x.bmp"));

    w.exportAction()->trigger();

    // Episode 1 came back, so its image is saved under its own name, never another episode's.
    EXPECT_EQ(fake.messages.size(), 1u);
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].fileName, "Picture 1-001-01.bmp");
    // The arguments are episode 1, group 1 and image index 0, matching 1-001-01 in the name.
    EXPECT_EQ(outDir.read("x.bmp"), expectedBitmapFile(1, 1, 0));
}

TEST_F(ExportTest, FailedWriteIsReported) {
    MainWindow& w = openOn(1);
    // The folder does not exist in outDir, so the dialog succeeds and the failure comes from the
    // write.
    fake.saveAnswers.push_back(outDir.file("missing-folder/x.bmp"));
    w.exportAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.title, "Error");
    EXPECT_EQ(fake.messages[0].request.text.rfind("Error: 76\r\nDescription: ", 0), 0u);
}

TEST_F(ExportTest, ExportAllImagesWritesEveryListedImageAndSaysDone) {
    MainWindow& w = openOn(1);
    fake.browseAnswers.push_back(outDir.path());

    w.exportAllAction()->trigger();

    ASSERT_EQ(fake.browses.size(), 1u);
    EXPECT_EQ(fake.browses[0].startFolder, programDir.path());
    EXPECT_EQ(fake.browses[0].title, "Export Path");
    EXPECT_TRUE(fake.browses[0].allowNewFolders);
    // Pending events ran once, after the dialog and before the busy pointer.
    EXPECT_EQ(fake.repaintRuns, 1);
    EXPECT_EQ(fake.busyDepthAtRepaint, 0);

    const struct {
        const char* name;
        // The image index counts from 0 and the file name from 1: group 7, image 2 is written as
        // 007-03.
        int group, image;
    } files[] = {{"Picture 1-001-01.bmp", 1, 0}, {"Picture 1-001-02.bmp", 1, 1}, {"Picture 1-005-01.bmp", 5, 0},
                 {"Picture 1-007-01.bmp", 7, 0}, {"Picture 1-007-02.bmp", 7, 1}, {"Picture 1-007-03.bmp", 7, 2}};
    std::set<std::string> expected;
    for (const auto& f : files) {
        expected.insert(f.name);
        EXPECT_EQ(outDir.read(f.name), expectedBitmapFile(1, f.group, f.image)) << f.name;
    }
    // Comparing the whole set also catches files that should not have been written.
    EXPECT_EQ(namesIn(outDir.path()), expected);

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text, "Done");
    EXPECT_EQ(fake.messages[0].request.title, "Gloamfell Extractor");
    EXPECT_EQ(fake.messages[0].request.icon, MessageIcon::None);
    EXPECT_EQ(fake.messages[0].busyDepth, 1);  // the pointer goes back once "Done" is closed
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(ExportTest, ExportAllSoundsWritesEveryRecognisedEntry) {
    MainWindow& w = openOn(2);
    fake.browseAnswers.push_back(outDir.path());
    w.exportAllAction()->trigger();

    // Two entries of the same kind keep apart by the number in their names, and the bank is named
    // without a number.
    EXPECT_EQ(namesIn(outDir.path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}));
    EXPECT_EQ(outDir.read("Gloamfell.ibk"), fixtureSoundEntry(kFixtureSoundInstrumentBank));
    EXPECT_EQ(outDir.read("Song 003.mid"), fixtureSoundEntry(kFixtureSoundMidi));
    EXPECT_EQ(outDir.read("Sound 005.voc"), fixtureSoundEntry(kFixtureSoundVoc));
    EXPECT_EQ(outDir.read("Sound 006.voc"), fixtureSoundEntry(kFixtureSoundVoc2));
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(ExportTest, CancelledExportAllChangesNothing) {
    MainWindow& w = openOn(2);
    fake.browseAnswers.push_back(outDir.path());
    w.exportAllAction()->trigger();
    // This export must succeed first: it moves the starting folder to outDir and fills it with
    // files that the cancelled run must leave in place.
    ASSERT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    // The next Export All starts in outDir, where the sounds now are, and is cancelled there.
    const std::set<std::string> exported = namesIn(outDir.path());
    ASSERT_EQ(exported.size(), 4u);
    const std::set<std::string> programFiles = namesIn(programDir.path());
    // Counters are compared rather than busyDepth, because a pointer set and restored again would
    // leave the depth at 0 and go unnoticed.
    const int busyBefore = fake.busySets;
    const int pendingBefore = fake.repaintRuns;
    w.exportAllAction()->trigger();
    ASSERT_EQ(fake.browses.size(), 2u);
    EXPECT_EQ(fake.browses[1].startFolder, outDir.path());
    EXPECT_EQ(fake.busySets, busyBefore);
    EXPECT_EQ(fake.repaintRuns, pendingBefore);
    // The one message is still the "Done" of the first export.
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(namesIn(outDir.path()), exported);
    EXPECT_EQ(namesIn(programDir.path()), programFiles);
}

TEST_F(ExportTest, ExportAllErrorIsReportedWithThePointerRestoredAndNoDone) {
    MainWindow& w = openOn(1);
    // The lists were filled when the window opened, so the export starts normally and fails on
    // reading the images.
    std::filesystem::remove(gameDir.file("IMG.1"));
    fake.browseAnswers.push_back(outDir.path());

    w.exportAllAction()->trigger();

    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text, notFound("IMG.1"));
    // The pointer is already back when the error is shown, unlike "Done", which appears at depth
    // 1.
    EXPECT_EQ(fake.messages[0].busyDepth, 0);
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_TRUE(namesIn(outDir.path()).empty());
}

// With "PNG Files" chosen, a bare name gets .png and the file is a PNG; a name ending in .png is
// one whatever the filter; anything else stays a bitmap.
TEST_F(ExportTest, ThePngFilterWithABareNameWritesAPng) {
    MainWindow& w = openOn(1);
    const struct {
        const char* typed;
        const char* filter;
        const char* written;
        bool png;
    } cases[] = {
        {"typed", "PNG Files (*.png)", "typed.png", true},
        {"shot.PNG", "Bitmap Files (*.bmp)", "shot.PNG", true},
        {"kept.bmp", "PNG Files (*.png)", "kept.bmp", false},
        {"plain", "Bitmap Files (*.bmp)", "plain", false},
    };
    for (const auto& c : cases) {
        // Every round queues a path and a filter together, so that the two lists of answers stay
        // in step.
        fake.saveAnswers.push_back(outDir.file(c.typed));
        fake.filterAnswers.push_back(c.filter);
        w.exportAction()->trigger();
        const Bytes file = outDir.read(c.written);
        // This stops the test before the bytes below are read from a file too short to hold them.
        ASSERT_GT(file.size(), 8u) << c.typed;
        // A PNG file carries the letters PNG in bytes 1 to 3, after one non-text byte, and a
        // bitmap begins with BM. Testing both ways shows that the content follows the rule and not
        // merely the name.
        EXPECT_EQ(file[1] == 'P' && file[2] == 'N' && file[3] == 'G', c.png) << c.typed;
        EXPECT_EQ(file[0] == 'B' && file[1] == 'M', !c.png) << c.typed;
    }
    // Four cases and four files: the bare name "typed" did not leave a second file without its
    // extension.
    EXPECT_EQ(namesIn(outDir.path()).size(), 4u);
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
}  // namespace gf::test
