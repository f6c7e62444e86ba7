// The Walls/Sprites and Maps panels: selections from code, clicks and keys, and their errors.
#include <QAction>
#include <QPlainTextEdit>

#include <cstdio>
#include <filesystem>

#include "WindowFixture.h"
#include "mapview/MapRenderer.h"

namespace gf::test {
namespace {

// The codes text of a fixture group: byte k is (g + k) mod 256, byte 2 the image count.
std::string ExpectedCodes(int group, int imageCount) {
    // For group 7 with 3 images the text begins "0x07 0x08 0x03 0x0A ": byte 2 would be 0x09 but
    // is replaced by the count. Each entry is five characters with its trailing space, so the
    // buffer of 8 leaves room for the terminator.
    std::string text;
    for (int k = 0; k < kCodeBytes; ++k) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "0x%02X ", k == 2 ? imageCount : (group + k) % 256);
        text += entry;
    }
    return text;
}

// pic shows image j of group g of episode 1 in the fixture palette's colours.
void ExpectPicShows(const frmMain& w, int group, int image) {
    const demo::ImageSpec spec = FixtureImage(1, group, image);
    // A failed ASSERT leaves only this helper; the calling test goes on. It also keeps the pixel
    // loop from reading an image that is absent or of another size.
    ASSERT_TRUE(w.pic->HasImage());
    const QImage& shown = w.pic->Image();
    ASSERT_EQ(shown.size(), QSize(spec.width, spec.height));
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            // FixturePixel gives a palette index and FixtureColour its colour, so a mismatch may
            // come from the decoded image or from the palette.
            const demo::Rgb c = FixtureColour(FixturePixel(1, group, image, x, y));
            EXPECT_EQ(shown.pixel(x, y), qRgb(c[0], c[1], c[2])) << x << "," << y;
        }
}

class PanelsTest : public WindowTest {
protected:
    // The window is shown before the panel is chosen, because the tests send real clicks and keys
    // to its lists.
    frmMain& OpenOnWallsPanel() {
        frmMain& w = StartOn();
        Show();
        w.mnuViewFrame[1]->trigger();
        return w;
    }
};

TEST_F(PanelsTest, OpeningShowsTheFirstImageOfTheFirstGroup) {
    frmMain& w = OpenOnWallsPanel();
    EXPECT_EQ(ItemDataValues(*w.lstGroup), (std::vector<int32_t>{1, 5, 7}));
    EXPECT_EQ(w.lstImage->ListIndex(), 0);
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 1, 0));
    ExpectPicShows(w, 1, 0);
    EXPECT_EQ(w.txt->toPlainText().toStdString(), ExpectedCodes(1, 2));
    // 450 characters are 90 entries of five, which ties the length to a number and not just to
    // kCodeBytes.
    EXPECT_EQ(w.txt->toPlainText().size(), 450);
}

// Giving focus to an item view can make it choose a current row. The event loop is run so that a
// selection, and the load it would cause, has happened before the checks.
TEST_F(PanelsTest, ShowingTheWindowSelectsNothingByItself) {
    frmMain& w = OpenOnWallsPanel();
    const Bytes before = w.CurrentBitmap;
    w.lstImage->Widget()->setFocus();
    w.lstGroup->Widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lstGroup->ListIndex(), 0);
    EXPECT_EQ(w.lstImage->ListIndex(), 0);
    EXPECT_EQ(w.CurrentBitmap, before);
}

TEST_F(PanelsTest, ClickingAGroupListsItsImagesAndShowsTheFirst) {
    frmMain& w = OpenOnWallsPanel();
    // The argument is a row, not a group number: rows 0, 1 and 2 hold groups 1, 5 and 7.
    ClickRow(w.lstGroup->Widget(), 2);  // Group 7

    EXPECT_EQ(ItemTexts(*w.lstImage), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(w.lstImage->ListIndex(), 0);
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 7, 0));
    ExpectPicShows(w, 7, 0);
    EXPECT_EQ(w.txt->toPlainText().toStdString(), ExpectedCodes(7, 3));

    // The keyboard walks the images; the codes stay those of the group.
    w.lstImage->Widget()->setFocus();
    // Filling the list selected row 0, so two presses of Down end on row 2, the last image.
    QTest::keyClick(w.lstImage->Widget(), Qt::Key_Down);
    QTest::keyClick(w.lstImage->Widget(), Qt::Key_Down);
    EXPECT_EQ(w.lstImage->ListIndex(), 2);
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 7, 2));
    ExpectPicShows(w, 7, 2);
    EXPECT_EQ(w.txt->toPlainText().toStdString(), ExpectedCodes(7, 3));
    EXPECT_TRUE(fake.messages.empty());
}

// The bitmap, codes and picture must all survive a failed load, so none of them may be cleared
// before the new image has been read.
TEST_F(PanelsTest, ImageErrorFromAClickIsReportedAndThePanelKeepsWhatItShowed) {
    frmMain& w = OpenOnWallsPanel();
    const Bytes before = w.CurrentBitmap;
    const QString codes = w.txt->toPlainText();
    const QImage shown = w.pic->Image();
    const std::string archive = gameDir.File("IMG.1");
    // Read before the file is removed, so that the same archive can be put back later in the test.
    const Bytes archiveBytes = gameDir.Read("IMG.1");
    std::filesystem::remove(archive);

    ClickRow(w.lstImage->Widget(), 1);

    EXPECT_EQ(fake.MessageTexts(), std::vector<std::string>{NotFound("IMG.1")});
    EXPECT_EQ(fake.messages[0].request.Title, "Error");
    EXPECT_EQ(fake.busyDepth, 0);
    EXPECT_EQ(w.CurrentBitmap, before);
    EXPECT_EQ(w.txt->toPlainText(), codes);
    EXPECT_EQ(w.pic->Image(), shown);

    // The window goes on: with the archive back, another group shows.
    gameDir.Write("IMG.1", archiveBytes);
    ClickRow(w.lstGroup->Widget(), 1);  // Group 5
    // The count is still 1, so the second click succeeded without a new report.
    EXPECT_EQ(fake.messages.size(), 1u);
    ExpectPicShows(w, 5, 0);
    EXPECT_EQ(w.CurrentBitmap, LoadImage(w.State, 5, 0));
}

TEST_F(PanelsTest, ClickingAMapDrawsIt) {
    frmMain& w = StartOn();
    Show();
    ClickRow(w.lstMap->Widget(), 1);

    const MapCellTable map1 = FixtureMaps(1)[1];
    EXPECT_EQ(w.State.MapCells, map1);
    EXPECT_EQ(w.picMap->Image(), BitmapToQImage(*RenderMap(map1)));
    // Guards the check above: if both fixture maps rendered alike, it would pass even without a
    // redraw.
    EXPECT_NE(w.picMap->Image(), BitmapToQImage(*RenderMap(FixtureMaps(1)[0])));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PanelsTest, MapErrorFromAClickKeepsTheMapOnShow) {
    frmMain& w = StartOn();
    Show();
    const QImage before = w.picMap->Image();
    std::filesystem::remove(gameDir.File("MAP.1"));

    ClickRow(w.lstMap->Widget(), 1);

    EXPECT_EQ(fake.MessageTexts(), std::vector<std::string>{NotFound("MAP.1")});
    EXPECT_EQ(w.picMap->Image(), before);
    // The cells are still those of map 0, so the state and the picture go on describing the same
    // map after the error.
    EXPECT_EQ(w.State.MapCells, FixtureMaps(1)[0]);
}

}  // namespace
}  // namespace gf::test
