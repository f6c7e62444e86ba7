// The Walls/Sprites panel: selections from code, clicks and keys, and their errors.
#include <QAction>
#include <QPlainTextEdit>

#include <cstdio>
#include <filesystem>

#include "WindowFixture.h"

namespace gf::test {
namespace {

// The codes text of a fixture group: byte k is (g + k) mod 256, byte 2 the image count.
std::string expectedCodes(int group, int imageCount) {
    std::string text;
    for (int k = 0; k < kCodeBytes; ++k) {
        char entry[8];
        std::snprintf(entry, sizeof entry, "0x%02X ", k == 2 ? imageCount : (group + k) % 256);
        text += entry;
    }
    return text;
}

// The picture shows image j of group g of episode 1 in the fixture palette's colours.
void expectPictureShows(const MainWindow& w, int group, int image) {
    const demo::ImageSpec spec = fixtureImage(1, group, image);
    ASSERT_TRUE(w.imagesPanel()->picture()->hasImage());
    const QImage& shown = w.imagesPanel()->picture()->image();
    ASSERT_EQ(shown.size(), QSize(spec.width, spec.height));
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            const demo::Rgb c = fixtureColour(fixturePixel(1, group, image, x, y));
            EXPECT_EQ(shown.pixel(x, y), qRgb(c[0], c[1], c[2])) << x << "," << y;
        }
}

class ImagesPanelTest : public WindowTest {
protected:
    MainWindow& openOnImagesPanel() { return openOn(1); }
};

TEST_F(ImagesPanelTest, OpeningShowsTheFirstImageOfTheFirstGroup) {
    MainWindow& w = openOnImagesPanel();
    EXPECT_EQ(w.imagesPanel()->groupList().items(), (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
    EXPECT_EQ(w.imagesPanel()->imageList().selectedIndex(), 0);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 1, 0));
    expectPictureShows(w, 1, 0);
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().toStdString(), expectedCodes(1, 2));
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().size(), 450);
}

TEST_F(ImagesPanelTest, ShowingTheWindowSelectsNothingByItself) {
    MainWindow& w = openOnImagesPanel();
    const Bytes before = w.imagesPanel()->currentBitmap();
    w.imagesPanel()->imageList().widget()->setFocus();
    w.imagesPanel()->groupList().widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.imagesPanel()->groupList().selectedIndex(), 0);
    EXPECT_EQ(w.imagesPanel()->imageList().selectedIndex(), 0);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), before);
}

TEST_F(ImagesPanelTest, ClickingAGroupListsItsImagesAndShowsTheFirst) {
    MainWindow& w = openOnImagesPanel();
    clickRow(w.imagesPanel()->groupList().widget(), 2);  // Group 7

    EXPECT_EQ(w.imagesPanel()->imageList().items(), (ListItems{{"0", 0}, {"1", 1}, {"2", 2}}));
    EXPECT_EQ(w.imagesPanel()->imageList().selectedIndex(), 0);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 7, 0));
    expectPictureShows(w, 7, 0);
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().toStdString(), expectedCodes(7, 3));

    // The keyboard walks the images; the codes stay those of the group.
    w.imagesPanel()->imageList().widget()->setFocus();
    QTest::keyClick(w.imagesPanel()->imageList().widget(), Qt::Key_Down);
    QTest::keyClick(w.imagesPanel()->imageList().widget(), Qt::Key_Down);
    EXPECT_EQ(w.imagesPanel()->imageList().selectedIndex(), 2);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 7, 2));
    expectPictureShows(w, 7, 2);
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText().toStdString(), expectedCodes(7, 3));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(ImagesPanelTest, ImageErrorFromAClickIsReportedAndThePanelShowsNothingOfTheOldImage) {
    MainWindow& w = openOnImagesPanel();
    const Bytes before = w.imagesPanel()->currentBitmap();
    ASSERT_TRUE(w.imagesPanel()->picture()->hasImage());
    ASSERT_FALSE(w.imagesPanel()->codesView()->toPlainText().isEmpty());
    const std::string archive = gameDir.file("IMG.1");
    const Bytes archiveBytes = gameDir.read("IMG.1");
    std::filesystem::remove(archive);

    clickRow(w.imagesPanel()->imageList().widget(), 1);

    EXPECT_EQ(fake.messageTexts(), std::vector<std::string>{notFound("IMG.1")});
    EXPECT_EQ(fake.messages[0].request.title, "Error");
    EXPECT_EQ(fake.busyDepth, 0);
    // Image 1 is selected but could not be read: neither image 0 nor its codes stay on show.
    EXPECT_FALSE(w.imagesPanel()->picture()->hasImage());
    EXPECT_TRUE(w.imagesPanel()->codesView()->toPlainText().isEmpty());
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), before);

    // The window goes on: with the archive back, another group shows.
    gameDir.write("IMG.1", archiveBytes);
    clickRow(w.imagesPanel()->groupList().widget(), 1);  // Group 5
    EXPECT_EQ(fake.messages.size(), 1u);
    expectPictureShows(w, 5, 0);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), expectedBitmapFile(1, 5, 0));
}

}  // namespace
}  // namespace gf::test
