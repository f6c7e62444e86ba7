// The image view's fitting rule and the conversion of RGB images to Qt images.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ui/ImageView.h"

namespace gf::test {
namespace {

TEST(FitImageRectTest, WholeFactorUpReductionDownCentred) {
    const struct {
        int imageW, imageH, boxW, boxH;
        QRect expected;
    } cases[] = {
        {3, 2, 317, 109, {77, 0, 162, 108}},      // enlarged 54 times, the height decides
        {64, 64, 321, 113, {128, 24, 64, 64}},    // 113 / 64 leaves factor 1
        {10, 10, 100, 100, {0, 0, 100, 100}},     // exact fit
        {255, 255, 317, 109, {104, 0, 109, 109}}, // reduced to the height
        {400, 50, 200, 100, {0, 37, 200, 25}},    // reduced to the width
        {317, 109, 317, 109, {0, 0, 317, 109}},
        {255, 1, 100, 100, {0, 49, 100, 1}},      // never thinner than a pixel
        {0, 5, 100, 100, {}},
        {5, 5, 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitImageRect(c.imageW, c.imageH, c.boxW, c.boxH), c.expected)
            << c.imageW << "x" << c.imageH << " in " << c.boxW << "x" << c.boxH;
}

TEST(FitImageRectTest, EnlargesNoFurtherThanTheLargestFactorGiven) {
    const struct {
        int imageW, imageH, boxW, boxH, maxFactor;
        QRect expected;
    } cases[] = {
        {3, 2, 317, 109, 8, {146, 46, 24, 16}},   // 54 times would fit
        {16, 16, 200, 600, 8, {36, 236, 128, 128}},  // a tall box: the width allows 12
        {64, 64, 321, 113, 8, {128, 24, 64, 64}},  // below the largest: as without it
        {255, 255, 317, 109, 8, {104, 0, 109, 109}},  // reductions are not affected
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitImageRect(c.imageW, c.imageH, c.boxW, c.boxH, c.maxFactor), c.expected)
            << c.imageW << "x" << c.imageH << " in " << c.boxW << "x" << c.boxH;
}

TEST(ToQImageTest, KeepsEveryColourAndEveryPixelIsOpaque) {
    RgbImage colour(3, 1);
    colour.setPixel(0, 0, rgb(0x11, 0x22, 0x33));
    colour.setPixel(1, 0, rgb(255, 0, 0));
    // (2, 0) stays black, as a new image is.
    const QImage image = toQImage(colour);
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(image.pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(2, 0), 0xFF000000u);

    EXPECT_TRUE(toQImage(RgbImage()).isNull());
}

TEST(ImageViewTest, DrawsTheImageWhereTheRuleSaysAndNothingWhenCleared) {
    ImageView box(ImageView::Scaling::FitWhole, nullptr);
    box.resize(100, 50);
    EXPECT_FALSE(box.hasImage());
    EXPECT_EQ(box.imageRect(), QRect());

    RgbImage bitmap(2, 1);
    bitmap.setPixel(0, 0, rgb(255, 0, 0));
    bitmap.setPixel(1, 0, rgb(0, 0, 255));
    box.setImage(toQImage(bitmap));
    // Enlarged eight times at most (50 would fit), centred.
    EXPECT_EQ(box.imageRect(), QRect(42, 21, 16, 8));
    const QImage drawn = box.grab().toImage();
    // Sharp pixels: the left half is all red, the right half all blue, up to the seam.
    EXPECT_EQ(drawn.pixel(42, 21), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(49, 28), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(50, 21), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.pixel(57, 28), qRgb(0, 0, 255));

    box.clearImage();
    EXPECT_FALSE(box.hasImage());

    ImageView plain(ImageView::Scaling::None, nullptr);
    plain.resize(448, 448);
    plain.setImage(toQImage(bitmap));
    EXPECT_EQ(plain.imageRect(), QRect(0, 0, 2, 1));
}

// A 20 x 10 image enlarged 8 times in a 100 x 50 view without a frame: 160 x 80, centred at
// (-30, -15), so it moves 30 across and 15 down either way until an edge meets the view's.
TEST(ImageViewTest, KeysMoveAnEnlargedImageAsScrollBarsWouldAndStopAtItsEdges) {
    ImageView view(ImageView::Scaling::FitWhole, nullptr);
    view.resize(100, 50);
    view.setImage(QImage(20, 10, QImage::Format_RGB32));
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
    // Not enlarged, the keys are left to the window.
    QKeyEvent ignored(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&view, &ignored);
    EXPECT_FALSE(ignored.isAccepted());
    view.setZoom(8);
    ASSERT_EQ(view.imageRect(), QRect(-30, -15, 160, 80));
    const struct {
        Qt::Key key;
        QPoint topLeft;
    } steps[] = {
        {Qt::Key_Right, {-60, -15}},  // 32 asked, 30 left
        {Qt::Key_Right, {-60, -15}},  // at the right edge
        {Qt::Key_Left, {-28, -15}},
        {Qt::Key_Up, {-28, 0}},
        {Qt::Key_Down, {-28, -30}},
        {Qt::Key_PageUp, {-28, -12}}, // the view's height less one arrow step: 18
        {Qt::Key_PageDown, {-28, -30}},
        {Qt::Key_Home, {0, 0}},
        {Qt::Key_End, {-60, -30}},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(view.imageRect().topLeft(), step.topLeft) << QTest::toString(step.key);
    }
}

TEST(ImageViewTest, FocusShowsOnTheFrameAndLeavesTheImageAlone) {
    QWidget window;
    auto* view = new ImageView(ImageView::Scaling::FitWhole, &window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view->setGeometry(0, 0, 100, 50);
    other->setGeometry(0, 60, 10, 10);
    QImage red(2, 1, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    view->setImage(red);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage unfocused = view->grab().toImage();
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    const QImage focused = view->grab().toImage();
    const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
    const QRect inside = view->contentsRect();
    ASSERT_GT(view->frameWidth(), 0);
    EXPECT_EQ(focused.pixel(0, 0), highlight);
    EXPECT_EQ(focused.pixel(99, 49), highlight);
    EXPECT_NE(unfocused.pixel(0, 0), highlight);
    EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
    EXPECT_EQ(focused.pixel(inside.center()), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace gf::test
