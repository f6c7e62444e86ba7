// Export All in the window: the format asked after the folder, the progress window and its Cancel,
// and what the status bar says at the end.
#include <QAction>
#include <QStatusBar>

#include <filesystem>
#include <set>

#include "WindowFixture.h"
#include "demo/ArchiveBuilder.h"
#include "export/Export.h"
#include "fixtures/FolderListing.h"

namespace gf::test {
namespace {

// Runs Export All through the real window, with its dialogs replaced by the recording fake. Each
// test queues the answers first, because the folder, format and progress calls all happen inside
// trigger(), then compares three results: the files on disk, what the fake recorded, and the
// status bar text. The small fixture gives exact file names; the large archive gives enough files
// to follow the progress and to cancel half way. Counters in the fake add up over a test, so a
// second export in the same test is checked against running totals.
class ExportAllWindowTest : public WindowTest {
protected:
    TempDir outDir;

    // The fixture folder with the large IMG.1 (largeGroups), on the Walls/Sprites panel.
    MainWindow& openLarge() {
        // The order matters: the large IMG.1 has to replace the one writeGameFolder wrote, and
        // both must be on disk before start() opens the window.
        writeGameFolder(gameDir);
        gameDir.write("IMG.1", demo::buildImageArchive(largeGroups()));
        rememberFolder(gameDir.path());
        MainWindow& w = start();
        showWindow();
        w.panelActions()[1]->trigger();
        return w;
    }

    std::string status() const { return window->statusBar()->currentMessage().toStdString(); }
};

TEST_F(ExportAllWindowTest, ImagesAskTheirFormatAfterTheFolderAndPngNamesFollow) {
    MainWindow& w = openOn(1);
    fake.browseAnswers.push_back(outDir.path());
    fake.formatAnswers.push_back(ImageFormat::Png);

    w.exportAllAction()->trigger();

    EXPECT_EQ(fake.formatQuestions, 1);
    // A name holds the episode, the group in three digits and the image counted from 1 in two, so
    // the first image of group 5 is 1-005-01.
    EXPECT_EQ(namesIn(outDir.path()),
              (std::set<std::string>{"Picture 1-001-01.png", "Picture 1-001-02.png", "Picture 1-005-01.png",
                                     "Picture 1-007-01.png", "Picture 1-007-02.png", "Picture 1-007-03.png"}));
    const Bytes png = outDir.read("Picture 1-005-01.png");
    // Guards the index below. A PNG signature is eight bytes with 'P' as its second, where a
    // bitmap has 'M', so the content is checked and not just the extension.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(status(), "6 files written to " + outDir.path());
}

TEST_F(ExportAllWindowTest, BitmapsByDefaultAndSoundsAreNotAsked) {
    MainWindow& w = openOn(1);
    fake.browseAnswers.push_back(outDir.path());
    // No format answer is queued, so the fake chooses bitmaps, yet the question still counts as
    // asked.
    w.exportAllAction()->trigger();
    EXPECT_EQ(fake.formatQuestions, 1);
    // The image index here counts from 0 while file names count from 1: index 2 of group 7 is the
    // file ending in 007-03.
    EXPECT_EQ(outDir.read("Picture 1-007-03.bmp"), expectedBitmapFile(1, 7, 2));
    EXPECT_EQ(namesIn(outDir.path()).size(), 6u);

    TempDir sounds;
    w.panelActions()[2]->trigger();
    fake.browseAnswers.push_back(sounds.path());
    w.exportAllAction()->trigger();
    // Still 1 from the image export above, so exporting sounds did not ask for an image format.
    EXPECT_EQ(fake.formatQuestions, 1);
    EXPECT_EQ(namesIn(sounds.path()).size(), 4u);
    EXPECT_EQ(status(), "4 files written to " + sounds.path());
    EXPECT_EQ(fake.progressTitles, (std::vector<std::string>{"Export All", "Export All"}));
}

TEST_F(ExportAllWindowTest, CancelledFormatQuestionChangesNothing) {
    MainWindow& w = openOn(1);
    fake.browseAnswers.push_back(outDir.path());
    // A queued nullopt is a cancelled question; leaving the queue empty would mean bitmaps
    // instead.
    fake.formatAnswers.push_back(std::nullopt);
    // Opening the window may already have set the busy pointer, so only a change from this count
    // would show that the export had begun.
    const int busyBefore = fake.busySets;
    w.exportAllAction()->trigger();
    EXPECT_TRUE(namesIn(outDir.path()).empty());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(fake.progressTitles.empty());
    EXPECT_EQ(fake.busySets, busyBefore);
    EXPECT_EQ(fake.repaintRuns, 0);
}

TEST_F(ExportAllWindowTest, ProgressCountsEveryFileAndClosesBeforeDone) {
    MainWindow& w = openLarge();
    fake.browseAnswers.push_back(outDir.path());
    // Starts at -1 so that the check for 0 below also fails if no message is ever shown.
    int windowsAtDone = -1;
    fake.onMessage = [&] { windowsAtDone = fake.openProgressWindows; };

    w.exportAllAction()->trigger();

    ASSERT_EQ(fake.progressTitles.size(), 1u);
    // One report comes before the first file, with done 0 and no name, then one after each file:
    // 513 reports for 512 files.
    ASSERT_EQ(fake.progressUpdates.size(), kLargeGroupsImageCount + 1);
    std::set<std::string> reported;
    for (size_t i = 0; i < fake.progressUpdates.size(); ++i) {
        EXPECT_EQ(fake.progressUpdates[i].done, i);
        EXPECT_EQ(fake.progressUpdates[i].total, kLargeGroupsImageCount);
        if (i > 0) reported.insert(fake.progressUpdates[i].fileName);
    }
    EXPECT_EQ(fake.progressUpdates[0].fileName, "");
    EXPECT_EQ(reported, namesIn(outDir.path()));
    // The set drops repeated names, so its full size shows that no file was reported twice.
    EXPECT_EQ(reported.size(), kLargeGroupsImageCount);
    EXPECT_EQ(windowsAtDone, 0);
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(status(), "512 files written to " + outDir.path());
}

TEST_F(ExportAllWindowTest, CancelStopsBetweenFilesAndLeavesOnlyWholeOnes) {
    MainWindow& w = openLarge();
    fake.browseAnswers.push_back(outDir.path());
    // The fake answers update() with done < 10, so reports 0 to 9 go on and report 10 cancels: 11
    // reports in all.
    fake.cancelAfter = 10;

    w.exportAllAction()->trigger();

    // No report after the one that was answered with Cancel.
    ASSERT_EQ(fake.progressUpdates.size(), 11u);
    EXPECT_EQ(fake.progressUpdates.back().done, 10u);
    const std::set<std::string> names = namesIn(outDir.path());
    // More files than the ten reported may be complete on disk, so the test sets bounds and not an
    // exact number.
    EXPECT_GE(names.size(), 10u);
    EXPECT_LT(names.size(), kLargeGroupsImageCount);
    for (const std::string& name : names) {
        ASSERT_EQ(name.rfind("Picture 1-", 0), 0u) << name;  // no temporary file
        // The prefix is 10 characters long, so the group is at 10 to 12 and the image number at 14
        // and 15. For "Picture 1-005-02.bmp" g is 5 and k is 1, and the pixels should hold 5 * 8 +
        // 1 = 41.
        const int g = std::stoi(name.substr(10, 3)), k = std::stoi(name.substr(14, 2)) - 1;
        const Bytes file = outDir.read(name);
        // A whole file is the header and 32 x 16 pixels of one byte each. The size and the last
        // byte together would show a file cut short.
        ASSERT_EQ(file.size(), kBmpHeaderSize + 32u * 16u) << name;
        EXPECT_EQ(file[kBmpHeaderSize], static_cast<uint8_t>(g * 8 + k)) << name;
        EXPECT_EQ(file.back(), static_cast<uint8_t>(g * 8 + k)) << name;
    }
    EXPECT_TRUE(fake.messages.empty());  // no "Done"
    // The number in the message must be that of the files really in the folder, not that of the
    // last report.
    EXPECT_EQ(status(), "Export All cancelled: " + std::to_string(names.size()) + " of 512 files written to " +
                            outDir.path());
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(ExportAllWindowTest, AnErrorClosesTheProgressAndIsReportedNamingTheFile) {
    MainWindow& w = openOn(1);
    // Only a path: the folder is never created, so writing into it must fail.
    const std::string gone = outDir.file("gone");
    fake.browseAnswers.push_back(gone);
    w.exportAllAction()->trigger();
    ASSERT_EQ(fake.messages.size(), 1u);
    // rfind with position 0 tests only the beginning of the text, so whatever follows the folder's
    // path is left open.
    EXPECT_EQ(fake.messages[0].request.text.rfind("Error: 76\r\nDescription: " + gone, 0), 0u)
        << fake.messages[0].request.text;
    // The depth was recorded as the message appeared, so the normal pointer must be back before
    // the user reads the error.
    EXPECT_EQ(fake.messages[0].busyDepth, 0);
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_TRUE(namesIn(outDir.path()).empty());
}

// Export All of the Maps panel: every map of the episode, drawn as the panel draws it now, the
// same file Save Map Image writes of the map on show.
TEST_F(ExportAllWindowTest, MapsWriteEveryMapAtTheCurrentZoomPlanesAndGrid) {
    MainWindow& w = openOn(0);
    w.zoomInAction()->trigger();  // zoom 2
    w.gridAction()->trigger();
    w.planeActions()[0]->trigger();  // plane 0 only
    fake.browseAnswers.push_back(outDir.path());
    w.exportAllAction()->trigger();
    // Maps are numbered from 0 in their names, unlike images, which start at 1.
    EXPECT_EQ(namesIn(outDir.path()), (std::set<std::string>{"Map 1-00.png", "Map 1-01.png"}));
    const Bytes png = outDir.read("Map 1-00.png");
    // The signature, chunk length and chunk type take 16 bytes; width and height follow, four
    // bytes each with the high byte first. A width of 896 is stored as 0, 0, 3, 128, as 3 * 256 +
    // 128 = 896.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    // The width in the PNG header: 448 at zoom 1, twice that at zoom 2.
    EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 896);
    TempDir one;
    fake.saveAnswers.push_back(one.file("Map 1-00.png"));
    w.saveMapImageAction()->trigger();
    EXPECT_EQ(one.read("Map 1-00.png"), png);
    // Still a single message and the Export All status, so saving the one map added neither.
    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(status(), "2 files written to " + outDir.path());
    EXPECT_EQ(fake.formatQuestions, 0);
}

}  // namespace
}  // namespace gf::test
