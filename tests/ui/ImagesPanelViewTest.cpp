// The Walls/Sprites panel's image details and zoom, View > Palette, and File > Export as PNG.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>

#include <cstdlib>
#include <tuple>

#include "WindowFixture.h"
#include "demo/ArchiveBuilder.h"
#include "export/Export.h"
#include "ui/ItemDetailDelegate.h"
#include "ui/PaletteView.h"

namespace gf::test {
namespace {

// The colour the fixture's palette gives index i, as the screen shows it.
QRgb fixtureRgb(int i) {
    const demo::Rgb c = fixtureColour(i);
    return qRgb(c[0], c[1], c[2]);
}

// The pointer moved over widget with no button held, as a tracking widget receives it.
void hover(QWidget& widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

class ImagesViewTest : public WindowTest {
protected:
    // Group 1: a 16 x 16 image holding every index once (index 16y + x at (x, y)), and a 255 x 1
    // sprite with the extra values 123456 and -7.
    MainWindow& openImages() {
        writeGameFolder(gameDir);
        demo::GroupSpec group;
        demo::ImageSpec square;
        square.width = square.height = 16;
        for (int i = 0; i < 256; ++i) square.pixels.push_back(static_cast<uint8_t>(i));
        demo::ImageSpec line;
        line.width = 255;
        line.height = 1;
        line.pixels.assign(255, 200);
        line.extra1 = 123456;
        line.extra2 = -7;
        group.images = {square, line};
        gameDir.write("IMG.1", demo::buildImageArchive({group}));
        rememberFolder(gameDir.path());
        MainWindow& w = start();
        showWindow();
        w.panelActions()[1]->trigger();
        return w;
    }

    // openImages() in a window just so high that the 16 x 16 image fits the picture box six
    // times: room for three steps up to the largest zoom.
    MainWindow& openImagesSixFold() {
        MainWindow& w = openImages();
        const int lower = panel().picture()->contentsRect().height() - (6 * 16 + 8);
        w.resize(w.size() - QSize(0, lower));
        QApplication::processEvents();
        return w;
    }

    ImagesPanel& panel() { return *window->imagesPanel(); }
    QImage shownPicture() { return panel().picture()->grab().toImage(); }
};

TEST_F(ImagesViewTest, DetailsNameGroupImageSizeOffsetAndExtras) {
    MainWindow& w = openImages();
    // The directory (512 offsets and 512 x 90 code bytes) comes first, then group 1's records,
    // each 10 header bytes before its pixels.
    constexpr int kFirstPixels = 512 * 4 + 512 * 90 + 10;
    EXPECT_EQ(panel().detailsLabel()->text().toStdString(),
              "Group 1, image 0: 16 \u00d7 16 pixels\ndata offset " + std::to_string(kFirstPixels) +
                  ", extra values 0 and 0");
    clickRow(panel().imageList().widget(), 1);
    EXPECT_EQ(panel().detailsLabel()->text().toStdString(),
              "Group 1, image 1: 255 \u00d7 1 pixels\ndata offset " + std::to_string(kFirstPixels + 256 + 10) +
                  ", extra values 123456 and -7");
    // Under the codes, beginning where they begin.
    const QRect details = panel().detailsLabel()->geometry();
    EXPECT_GT(details.top(), panel().codesView()->geometry().bottom());
    EXPECT_EQ(details.left(), panel().codesView()->geometry().left());
    w.setControlsEnabled(false);
    EXPECT_EQ(panel().detailsLabel()->text(), QString());
}

TEST_F(ImagesViewTest, DetailsAndZoomControlsMoveDownWithTheCodesWhenTheWindowGrows) {
    MainWindow& w = openImages();
    const std::vector<QWidget*> below = {panel().detailsLabel(), panel().zoomOutButton(), panel().zoomInButton(),
                                         panel().zoomFitButton(), panel().zoomLabel()};
    const auto inPanel = [&](QWidget* widget) { return QRect(widget->mapTo(&panel(), QPoint(0, 0)), widget->size()); };
    std::vector<QRect> before;
    for (QWidget* widget : below) before.push_back(inPanel(widget));
    const QRect codesBefore = inPanel(panel().codesView());
    const QSize extra(150, 90);
    w.resize(w.defaultSize() + extra);
    QApplication::processEvents();
    ASSERT_EQ(inPanel(panel().codesView()), codesBefore.translated(0, extra.height()));
    for (size_t i = 0; i < below.size(); ++i) {
        // Labels take the width of their text, which the size may change ("fit (3×)").
        EXPECT_EQ(inPanel(below[i]).topLeft(), before[i].topLeft() + QPoint(0, extra.height()))
            << below[i]->objectName().toStdString();
        EXPECT_EQ(inPanel(below[i]).height(), before[i].height()) << below[i]->objectName().toStdString();
        EXPECT_GT(inPanel(below[i]).top(), inPanel(panel().codesView()).bottom());
        EXPECT_LE(inPanel(below[i]).bottom(), panel().height());
    }
}

TEST_F(ImagesViewTest, ZoomStepsByWholeFactorsWithSharpPixels) {
    openImagesSixFold();
    ImageView& box = *panel().picture();
    const QRect contents = box.contentsRect();
    // As at start: the largest whole factor that fits the box inside its frame.
    EXPECT_EQ(panel().zoom(), 0);
    const int fit = contents.height() / 16;
    ASSERT_GE(fit, 2);
    EXPECT_EQ(box.imageRect().size(), QSize(16 * fit, 16 * fit));
    EXPECT_EQ(panel().zoomLabel()->text().toStdString(), "Zoom: fit (" + std::to_string(fit) + "\u00d7)");

    panel().zoomOutButton()->click();
    EXPECT_EQ(panel().zoom(), fit - 1);
    panel().zoomOut();
    EXPECT_EQ(panel().zoom(), fit - 2);
    const int zoom = fit - 2;
    const QRect drawn = box.imageRect();
    EXPECT_EQ(drawn.size(), QSize(16 * zoom, 16 * zoom));
    // Centred: the same room (give or take the odd pixel) on either side.
    EXPECT_LE(std::abs((drawn.left() - contents.left()) - (contents.right() - drawn.right())), 1);
    EXPECT_LE(std::abs((drawn.top() - contents.top()) - (contents.bottom() - drawn.bottom())), 1);
    // Every image pixel is a zoom x zoom block of its own colour, edges included.
    const QImage shown = shownPicture();
    for (const QPoint& p : {QPoint(0, 0), QPoint(15, 0), QPoint(3, 7), QPoint(15, 15)}) {
        const QRgb expected = fixtureRgb(16 * p.y() + p.x());
        const QPoint corner = drawn.topLeft() + p * zoom;
        EXPECT_EQ(shown.pixel(corner), expected) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(corner + QPoint(zoom - 1, zoom - 1)), expected) << p.x() << "," << p.y();
    }

    // The zoom stays for the next image: the hairline sprite becomes zoom pixels thick.
    clickRow(panel().imageList().widget(), 1);
    EXPECT_EQ(box.imageRect().height(), zoom);
    for (int i = 0; i < 3; ++i) panel().zoomInButton()->click();
    EXPECT_EQ(panel().zoom(), zoom + 3);
    EXPECT_EQ(box.imageRect().size(), QSize(255 * (zoom + 3), zoom + 3));
    for (int i = 0; i < 20; ++i) panel().zoomIn();
    EXPECT_EQ(panel().zoom(), ImageView::kMaxZoom);
    EXPECT_FALSE(panel().zoomInButton()->isEnabled());
    panel().zoomFitButton()->click();
    EXPECT_EQ(panel().zoom(), 0);
    // 255 pixels across: the whole factor that fits the box's width.
    const int lineFit = contents.width() / 255;
    ASSERT_GE(lineFit, 1);
    EXPECT_EQ(box.imageRect().height(), lineFit);
    EXPECT_EQ(panel().zoomOutButton()->isEnabled(), lineFit > 1);
}

TEST_F(ImagesViewTest, ZoomKeysWorkWhileThePanelIsOnShow) {
    MainWindow& w = openImagesSixFold();
    panel().groupList().widget()->setFocus();
    const int fit = panel().picture()->contentsRect().height() / 16;
    QTest::keyClick(panel().groupList().widget(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), fit - 1);
    QTest::keyClick(panel().groupList().widget(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), fit);
    // Actual Size is 1x; Zoom to Fit goes back to the factor that fits.
    QTest::keyClick(panel().groupList().widget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), 1);
    EXPECT_EQ(panel().picture()->imageRect().size(), QSize(16, 16));
    EXPECT_EQ(panel().zoomLabel()->text().toStdString(), "Zoom 1\u00d7");
    QTest::keyClick(panel().groupList().widget(), Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), 0);
    EXPECT_EQ(panel().picture()->imageRect().size(), QSize(16 * fit, 16 * fit));
    EXPECT_TRUE(w.zoomToFitAction()->isEnabled());
    // Not while another panel is on show.
    w.panelActions()[2]->trigger();
    EXPECT_FALSE(w.zoomToFitAction()->isEnabled()) << "the sounds have no picture";
    QTest::keyClick(w.soundsPanel()->soundList().widget(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), 0);
}

TEST_F(ImagesViewTest, TheZoomLabelFollowsTheFactorAfterTheWindowIsResized) {
    MainWindow& w = openImages();
    ImageView& box = *panel().picture();
    const auto fitNow = [&] { return std::min(box.contentsRect().width(), box.contentsRect().height()) / 16; };
    const int before = fitNow();
    ASSERT_EQ(box.imageRect().width(), 16 * before);
    w.resize(w.defaultSize() + QSize(600, 400));
    QApplication::processEvents();
    const int after = fitNow();
    ASSERT_GT(after, before);
    EXPECT_EQ(box.imageRect().width(), 16 * after);
    EXPECT_EQ(panel().zoomLabel()->text().toStdString(), "Zoom: fit (" + std::to_string(after) + "\u00d7)");
    w.resize(w.defaultSize());
    QApplication::processEvents();
    EXPECT_EQ(panel().zoomLabel()->text().toStdString(), "Zoom: fit (" + std::to_string(before) + "\u00d7)");
}

TEST_F(ImagesViewTest, GroupsShowTheirImageCountAndFirstSizeAndTheFilterHidesTheOthers) {
    writeGameFolder(gameDir);
    // Groups 5 (two 16 x 16), 12 (three 64 x 64), 57 (one 64 x 32).
    std::vector<demo::GroupSpec> groups;
    for (const auto& [number, count, width, height] : {std::tuple{5, 2, 16, 16}, std::tuple{12, 3, 64, 64},
                                                       std::tuple{57, 1, 64, 32}}) {
        demo::GroupSpec group;
        group.number = number;
        for (int j = 0; j < count; ++j) {
            demo::ImageSpec image;
            image.width = static_cast<uint8_t>(width);
            image.height = static_cast<uint8_t>(height);
            image.pixels.assign(static_cast<size_t>(width * height), static_cast<uint8_t>(j + 1));
            group.images.push_back(image);
        }
        groups.push_back(group);
    }
    gameDir.write("IMG.1", demo::buildImageArchive(groups));
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    w.panelActions()[1]->trigger();

    QListWidget* list = panel().groupList().widget();
    ASSERT_EQ(list->count(), 3);
    const auto shown = [&](int row) { return ItemDetailDelegate::shownText(list->model()->index(row, 0)).toStdString(); };
    EXPECT_EQ(shown(0), "Group 5 \u00b7 2 \u00d7 16\u00d716");
    EXPECT_EQ(shown(1), "Group 12 \u00b7 3 \u00d7 64\u00d764");
    EXPECT_EQ(shown(2), "Group 57 \u00b7 1 \u00d7 64\u00d732");
    // The items keep their names: what the list holds and reports.
    EXPECT_EQ(panel().groupList().item(1).text, "Group 12");
    EXPECT_NE(w.stateText().find("groups=3 Group 5"), std::string::npos);
    // The whole line is seen.
    EXPECT_LE(list->visualItemRect(list->item(1)).width(), list->viewport()->width());
    EXPECT_GE(list->visualItemRect(list->item(1)).width(),
              QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(shown(1))));

    const auto visible = [&] {
        std::vector<int> rows;
        for (int row = 0; row < list->count(); ++row)
            if (!list->isRowHidden(row)) rows.push_back(row);
        return rows;
    };
    QLineEdit* filter = panel().groupFilter();
    EXPECT_LT(QRect(filter->mapTo(&panel(), QPoint()), filter->size()).bottom(), list->mapTo(&panel(), QPoint()).y());
    QTest::keyClicks(filter, "5");
    EXPECT_EQ(visible(), (std::vector<int>{0, 2}));
    filter->setText("64x64");
    EXPECT_EQ(visible(), std::vector<int>{1});
    // The group on show was hidden: the first that passes takes its place, its images and picture
    // with it. The list keeps its items.
    EXPECT_EQ(panel().selectedGroup(), 12);
    EXPECT_EQ(panel().imageList().count(), 3);
    EXPECT_EQ(panel().picture()->image().size(), QSize(64, 64));
    EXPECT_EQ(list->count(), 3);
    // Keys move between the groups that are shown.
    clickRow(list, 1);
    filter->setText("");
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2}));
    filter->setText("64 x");
    EXPECT_EQ(visible(), (std::vector<int>{1, 2}));
    EXPECT_EQ(panel().selectedGroup(), 12);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(panel().selectedGroup(), 12) << "group 5 is hidden";
    // A filter that hides every group leaves nothing on show.
    filter->setText("6");
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(panel().groupList().selectedIndex(), -1);
    EXPECT_EQ(panel().imageList().count(), 0);
    EXPECT_FALSE(panel().picture()->hasImage());
    EXPECT_TRUE(panel().codesView()->toPlainText().isEmpty());
    // And the first group that passes comes back with a filter that lets it through.
    filter->setText("5");
    EXPECT_EQ(panel().selectedGroup(), 5);
    EXPECT_EQ(panel().picture()->image().size(), QSize(16, 16));
    // A new list of groups (another open) starts unfiltered.
    panel().listGroups(panel().groupList().items());
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ImagesViewTest, TheImagesAreThumbnailsOverTheirIndexSharpAndCentred) {
    openImages();
    QListWidget* strip = panel().imageList().widget();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->item(0)->text().toStdString(), "0");
    EXPECT_EQ(strip->item(1)->text().toStdString(), "1");
    constexpr int side = ImagesPanel::kThumbnailSide;
    // The 16 x 16 square enlarged 4 times: pixel (x, y) is the block at (4x, 4y).
    const QImage square = strip->item(0)->icon().pixmap(side, side).toImage();
    ASSERT_EQ(square.size(), QSize(side, side));
    for (const QPoint& p : {QPoint(0, 0), QPoint(15, 0), QPoint(5, 9), QPoint(15, 15)}) {
        EXPECT_EQ(square.pixel(p * 4), fixtureRgb(16 * p.y() + p.x())) << p.x() << "," << p.y();
        EXPECT_EQ(square.pixel(p * 4 + QPoint(3, 3)), fixtureRgb(16 * p.y() + p.x())) << p.x() << "," << p.y();
    }
    // The 255 x 1 line reduced to the width, one row high, in the middle; nothing above it.
    const QImage line = strip->item(1)->icon().pixmap(side, side).toImage();
    EXPECT_EQ(line.pixel(side / 2, (side - 1) / 2), fixtureRgb(200));
    EXPECT_EQ(qAlpha(line.pixel(side / 2, 0)), 0);
    // The chosen thumbnail keeps the image's colours, untouched by the selection's.
    const QImage chosen = strip->item(0)->icon().pixmap(side, side, QIcon::Selected).toImage();
    for (const QPoint& p : {QPoint(0, 0), QPoint(5, 9), QPoint(15, 15)})
        EXPECT_EQ(chosen.pixel(p * 4), fixtureRgb(16 * p.y() + p.x())) << p.x() << "," << p.y();
    // The keys move through the strip, and each move shows its image once.
    int shows = 0;
    QObject::connect(&panel(), &ImagesPanel::imageShown, &panel(), [&] { ++shows; });
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Down);
    EXPECT_EQ(panel().selectedImage(), 1);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(panel().picture()->image().size(), QSize(255, 1));
    QTest::keyClick(strip, Qt::Key_Up);
    EXPECT_EQ(panel().selectedImage(), 0);
    EXPECT_EQ(shows, 2);
    // Every thumbnail fits the strip's width.
    EXPECT_LE(strip->visualItemRect(strip->item(0)).width(), strip->viewport()->width());
    EXPECT_GE(strip->visualItemRect(strip->item(0)).width(), side);
}


TEST_F(ImagesViewTest, CtrlWheelZoomsAndAnEnlargedImageCanBeDragged) {
    openImagesSixFold();
    ImageView& box = *panel().picture();
    const int fit = box.contentsRect().height() / 16;
    const QPoint centre = box.contentsRect().center();
    auto wheel = [&](int degrees, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(centre), QPointF(box.mapToGlobal(centre)), QPoint(), QPoint(0, degrees * 8),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&box, &event);
    };
    wheel(15, Qt::NoModifier);  // a plain wheel turn is not a zoom
    EXPECT_EQ(panel().zoom(), 0);
    wheel(15, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), fit + 1);
    wheel(-30, Qt::ControlModifier);
    EXPECT_EQ(panel().zoom(), fit - 1);

    // Larger than the box: a drag moves it, never so far that an edge comes inside the box.
    panel().zoomToFit();
    for (int i = 0; i < 4; ++i) panel().zoomIn();
    const QRect before = box.imageRect();
    ASSERT_GT(before.height(), box.contentsRect().height());
    auto drag = [&](const QPoint& by) {
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, centre);
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + by), QPointF(box.mapToGlobal(centre + by)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &move);
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, centre + by);
    };
    drag(QPoint(0, 5));
    EXPECT_EQ(box.imageRect(), before.translated(0, 5));
    drag(QPoint(0, 1000));
    EXPECT_EQ(box.imageRect().top(), box.contentsRect().top());
    drag(QPoint(0, -5000));
    EXPECT_EQ(box.imageRect().bottom(), box.contentsRect().bottom());
    panel().zoomToFit();
    EXPECT_EQ(box.imageRect().size(), QSize(16 * fit, 16 * fit));
}

TEST_F(ImagesViewTest, PaletteWindowShowsEveryEntryAndNamesTheOneUnderThePointer) {
    MainWindow& w = openImages();
    EXPECT_EQ(w.paletteWindow(), nullptr);
    w.paletteAction()->trigger();
    ASSERT_NE(w.paletteWindow(), nullptr);
    PaletteWindow& palette = *w.paletteWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    EXPECT_EQ(palette.windowTitle(), QStringLiteral("Palette"));
    EXPECT_FALSE(palette.isModal());

    PaletteSwatches& swatches = *palette.swatches();
    constexpr int kSide = PaletteSwatches::kSwatch;
    EXPECT_EQ(swatches.size(), QSize(16 * kSide, 16 * kSide));
    const QImage shown = swatches.grab().toImage();
    for (int i : {0, 1, 35, 128, 255}) {
        const QPoint centre((i % 16) * kSide + kSide / 2, (i / 16) * kSide + kSide / 2);
        EXPECT_EQ(shown.pixel(centre), fixtureRgb(i)) << i;
        EXPECT_EQ(swatches.entryAt(centre), i);
    }
    EXPECT_EQ(swatches.entryAt(QPoint(-1, 3)), -1);
    EXPECT_EQ(swatches.entryAt(QPoint(16 * kSide, 3)), -1);

    // Entry 35: red 35, green 255 - 35, blue 7 * 35 = 245.
    hover(swatches, QPoint(3 * kSide + 2, 2 * kSide + 2));
    EXPECT_EQ(palette.entryLabel()->text().toStdString(), "Index 35: red 35, green 220, blue 245 (#23DCF5)");
    hover(swatches, QPoint(15 * kSide + 1, 15 * kSide + 1));
    EXPECT_EQ(palette.entryLabel()->text().toStdString(), "Index 255: red 255, green 0, blue 249 (#FF00F9)");

    // Shown again, the window is the same one.
    w.paletteAction()->trigger();
    EXPECT_EQ(w.paletteWindow(), &palette);
}

TEST_F(ImagesViewTest, ExportToAPngNameWritesTheIndexedPng) {
    MainWindow& w = openImages();
    TempDir out;
    fake.saveAnswers.push_back(out.file("square.PNG"));
    w.exportAction()->trigger();
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].fileName, "Picture 1-001-01.bmp");  // the proposal stays the bitmap

    IndexedImage square{16, 16, {}};
    for (int i = 0; i < 256; ++i) square.pixels.push_back(static_cast<uint8_t>(i));
    Palette colours{};
    for (int i = 0; i < 256; ++i) {
        const demo::Rgb c = fixtureColour(i);
        colours[static_cast<size_t>(i)] = {c[2], c[1], c[0], 0};
    }
    const Bytes png = out.read("square.PNG");
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 3) << "colour type: palette indices";
    EXPECT_EQ(png, imageFile(square, colours, ImageFormat::Png));
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
}  // namespace gf::test
