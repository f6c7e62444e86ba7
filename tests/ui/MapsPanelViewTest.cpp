// The Maps panel as a viewer, on the legend map: legend counts, the cell inspector, selection
// with the mouse and the arrow keys, highlights, planes, grid, zoom and Save Map Image.
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "fixtures/LegendMap.h"
#include "mapview/MapView.h"

namespace gf::test {
namespace {

// Records the rectangles a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override { widget_->removeEventFilter(this); }
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }

private:
    QWidget* widget_;
};

// Episode 1 of the fixture game with the legend map as map 0 (and the fixture's map 1), its
// symbols beside the program; the window started and shown.
class MapsViewTest : public WindowTest {
protected:
    void SetUp() override {
        writeGameFolder(gameDir);
        gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells(), fixtureMaps(1)[1]}));
        programDir.writeText("Episode1.gfm", kLegendMapSymbols);
        symbols_.load(programDir.file("Episode1.gfm"));
        rememberFolder(gameDir.path());
        start();
        showWindow();
    }

    MapsPanel& maps() const { return *window->mapsPanel(); }
    MapCanvas& canvas() const { return *maps().mapPicture(); }
    QString status() const { return window->statusBar()->currentMessage(); }
    // The picture as the user sees it, overlays included.
    QImage shown() const { return canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage expected(const MapView& view) const {
        return toQImage(renderMapView(legendMapCells(), symbols_, view)).convertToFormat(QImage::Format_RGB32);
    }
    static MapView viewOf(int zoom, bool plane0 = true, bool plane1 = true, bool grid = false) {
        MapView v;
        v.zoom = zoom;
        v.planes = {plane0, plane1};
        v.grid = grid;
        return v;
    }
    QPoint cellCentre(int x, int y) const {
        const int side = mapCellSide(canvas().zoom());
        return QPoint(x * side + side / 2, y * side + side / 2);
    }
    void hover(int x, int y) { QTest::mouseMove(&canvas(), cellCentre(x, y)); }
    void click(int x, int y) { QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, cellCentre(x, y)); }
    void selectLegendRow(int row) {
        QTreeWidget* legend = maps().legend();
        const QRect r = legend->visualItemRect(legend->topLevelItem(row));
        QTest::mouseClick(legend->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    SymbolSet symbols_;
};

TEST_F(MapsViewTest, LegendListsEveryCodeWithItsTileNameAndCount) {
    const std::vector<std::vector<std::string>> expectedRows = {
        {"0", "0 (0x00)", "Nothing", "1"},    {"0", "1 (0x01)", "Floor", "4030"},
        {"0", "2 (0x02)", "Wall", "64"},      {"0", "200 (0xC8)", "Unknown", "1"},
        {"1", "5 (0x05)", "Key", "3"},        {"1", "9 (0x09)", "Door, locked", "1"},
        {"1", "255 (0xFF)", "Unknown", "1"},
    };
    QTreeWidget* legend = maps().legend();
    EXPECT_EQ(legend->headerItem()->text(0).toStdString(), "Plane");
    EXPECT_EQ(legend->headerItem()->text(3).toStdString(), "Cells");
    ASSERT_EQ(legend->topLevelItemCount(), static_cast<int>(expectedRows.size()));
    for (int row = 0; row < legend->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = legend->topLevelItem(row);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(item->text(column).toStdString(), expectedRows[static_cast<size_t>(row)][static_cast<size_t>(column)])
                << row << " " << column;
        EXPECT_FALSE(item->icon(2).isNull()) << row;
    }
    // The key's tile: black with a yellow centre, shown at twice its size inside a one-pixel frame.
    ASSERT_EQ(legend->iconSize(), QSize(16, 16));
    const QImage keyTile = legend->topLevelItem(4)->icon(2).pixmap(QSize(16, 16)).toImage();
    EXPECT_EQ(keyTile.pixel(1 + 7, 1 + 7) & 0xFFFFFF, 0xFCFC56u);
    EXPECT_EQ(keyTile.pixel(1 + 0, 1 + 0) & 0xFFFFFF, 0u);
    // A chosen row shows its tile in the tile's own colours, not tinted by the selection.
    const QImage chosenKey = legend->topLevelItem(4)->icon(2).pixmap(QSize(16, 16), QIcon::Selected).toImage();
    EXPECT_EQ(chosenKey.pixel(1 + 7, 1 + 7) & 0xFFFFFF, 0xFCFC56u);
    EXPECT_EQ(chosenKey.pixel(1 + 0, 1 + 0) & 0xFFFFFF, 0u);

    // Another map, another legend: map 1 of episode 1 holds (x + 2y + 2) mod 8 on plane 0 and 2 on the diagonal.
    clickRow(maps().mapList().widget(), 1);
    ASSERT_EQ(legend->topLevelItemCount(), 9);
    EXPECT_EQ(legend->topLevelItem(1)->text(3).toStdString(), "512");
    EXPECT_EQ(legend->topLevelItem(1)->text(2).toStdString(), "Floor");
    EXPECT_EQ(legend->topLevelItem(8)->text(1).toStdString(), "2 (0x02)");
    EXPECT_EQ(legend->topLevelItem(8)->text(3).toStdString(), "64");
}

TEST_F(MapsViewTest, HoveringShowsTheCellInTheStatusBar) {
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {
        {3, 10, "x 3, y 10 | plane 0: 2 (0x02) Wall | plane 1: 9 (0x09) Door, locked"},
        {1, 1, "x 1, y 1 | plane 0: 1 (0x01) Floor | plane 1: 5 (0x05) Key"},
        {10, 20, "x 10, y 20 | plane 0: 0 (0x00) Nothing | plane 1: 0 (0x00) Yellow"},
        {63, 63, "x 63, y 63 | plane 0: 200 (0xC8) Unknown | plane 1: 0 (0x00) Yellow"},
        {0, 63, "x 0, y 63 | plane 0: 1 (0x01) Floor | plane 1: 255 (0xFF) Unknown"},
    };
    for (int zoom : {1, 3}) {
        maps().setZoom(zoom);
        for (const Case& c : cases) {
            maps().selectCell(MapCellPos{c.x, c.y});  // scrolls the cell into view
            hover(c.x, c.y);
            EXPECT_EQ(status().toStdString(), c.text) << zoom;
        }
    }
    // Off the map, the selected cell's line comes back.
    maps().setZoom(1);
    maps().selectCell(MapCellPos{3, 10});
    hover(1, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas(), &leave);
    EXPECT_EQ(status().toStdString(), cases[0].text);

    // Another map under a pointer that stays: its line is the new map's. Map 1 of episode 1 holds
    // (x + 2y + 2) mod 8 on plane 0 and 2 on the diagonal, codes the symbol file leaves undefined.
    hover(2, 2);
    hover(1, 1);
    maps().mapList().select(1);
    EXPECT_EQ(status().toStdString(), "x 1, y 1 | plane 0: 5 (0x05) Unknown | plane 1: 2 (0x02) Unknown");
}

TEST_F(MapsViewTest, ClickSelectsAndArrowKeysMoveTheSelection) {
    EXPECT_EQ(maps().cellInfo()->text().toStdString(), "No cell selected");
    click(3, 10);
    ASSERT_TRUE(maps().selectedCell().has_value());
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{3, 10}));
    EXPECT_EQ(maps().cellInfo()->text().toStdString(),
              "Selected: x 3, y 10\nPlane 0: 2 (0x02) Wall\nPlane 1: 9 (0x09) Door, locked");

    // The outline: white just outside the cell, black one pixel further out; the cell unchanged.
    QImage picture = shown();
    EXPECT_EQ(picture.pixel(3 * 7 - 1, 10 * 7 + 3), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(3 * 7 - 2, 10 * 7 + 3), 0xFF000000u);
    EXPECT_EQ(picture.pixel(3 * 7 + 7, 10 * 7 + 3), 0xFFFFFFFFu);
    EXPECT_EQ(picture.pixel(3 * 7 + 3, 10 * 7 + 3), 0xFF56FC56u);  // the door, light green

    const struct {
        Qt::Key key;
        int x, y;
    } moves[] = {{Qt::Key_Right, 4, 10}, {Qt::Key_Down, 4, 11}, {Qt::Key_Left, 3, 11}, {Qt::Key_Up, 3, 10}};
    canvas().setFocus();
    for (const auto& m : moves) {
        QTest::keyClick(&canvas(), m.key);
        ASSERT_TRUE(maps().selectedCell().has_value());
        EXPECT_EQ(*maps().selectedCell(), (MapCellPos{m.x, m.y}));
    }
    EXPECT_EQ(status().toStdString(), "x 3, y 10 | plane 0: 2 (0x02) Wall | plane 1: 9 (0x09) Door, locked");
    // The edge of the map stops the selection.
    click(63, 63);
    QTest::keyClick(&canvas(), Qt::Key_Right);
    QTest::keyClick(&canvas(), Qt::Key_Down);
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{63, 63}));
    EXPECT_EQ(maps().cellInfo()->text().toStdString(),
              "Selected: x 63, y 63\nPlane 0: 200 (0xC8) Unknown\nPlane 1: 0 (0x00) Yellow");
}

TEST_F(MapsViewTest, HoveringAndSelectingNeverRedrawTheWholeMap) {
    // The window is active and the map has the focus, as when the user works in it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    canvas().setFocus();
    QApplication::processEvents();
    const int redraws = canvas().redraws();
    PaintRecorder recorder(&canvas());
    for (int x = 0; x < 20; ++x) hover(x, 5);
    click(5, 5);
    QTest::keyClick(&canvas(), Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(canvas().redraws(), redraws);
    // Only the cells whose outline changed were painted: (5, 5) and (6, 5) with their outlines.
    const QRect allowed = canvas().cellArea({5, 5}).united(canvas().cellArea({6, 5}));
    EXPECT_FALSE(recorder.rects.empty());
    for (const QRect& r : recorder.rects) EXPECT_TRUE(allowed.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST_F(MapsViewTest, ChoosingALegendRowHighlightsEveryCellHoldingTheCode) {
    const int redraws = canvas().redraws();
    selectLegendRow(4);  // plane 1, code 5: the keys
    EXPECT_EQ(canvas().highlightedCells(), (std::vector<int>{1 * 64 + 1, 2 * 64 + 2, 7 * 64 + 40}));
    QImage picture = shown();
    const QRgb highlight = MapCanvas::kHighlightColour;
    EXPECT_EQ(picture.pixel(7, 7), highlight);           // cell (1, 1), its top-left pixel
    EXPECT_EQ(picture.pixel(13, 10), highlight);         // its right edge
    EXPECT_EQ(picture.pixel(10, 10), 0xFFFCFC56u);       // its centre keeps the key
    EXPECT_EQ(picture.pixel(40 * 7, 7 * 7), highlight);  // cell (40, 7)
    EXPECT_NE(picture.pixel(14, 7), highlight);          // cell (2, 1) holds no key

    selectLegendRow(2);  // plane 0, code 2: the wall column
    ASSERT_EQ(canvas().highlightedCells().size(), 64u);
    EXPECT_EQ(canvas().highlightedCells()[10], 10 * 64 + 3);
    EXPECT_EQ(canvas().redraws(), redraws);  // highlighting paints over the drawing

    clickRow(maps().mapList().widget(), 1);  // a new map starts without highlights
    EXPECT_TRUE(canvas().highlightedCells().empty());
}

TEST_F(MapsViewTest, PlaneCommandsRedrawWithAPlaneLeftOut) {
    const auto& planes = window->planeActions();
    EXPECT_TRUE(planes[2]->isChecked());
    struct Case {
        int choice;
        bool plane0, plane1;
        QRgb doorCentre, keyCentre;
    };
    const Case cases[] = {
        {1, false, true, 0xFF56FC56u, 0xFFFCFC56u},  // plane 1 over black
        {0, true, false, 0xFFA80000u, 0xFF0000A8u},  // the wall under the door, floor under the key
        {2, true, true, 0xFF56FC56u, 0xFFFCFC56u},
    };
    for (const Case& c : cases) {
        const int redraws = canvas().redraws();
        planes[c.choice]->trigger();
        EXPECT_EQ(canvas().redraws(), redraws + 1) << c.choice;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(planes[i]->isChecked(), i == c.choice) << c.choice;
        EXPECT_EQ(maps().planes().plane0, c.plane0);
        EXPECT_EQ(maps().planes().plane1, c.plane1);
        EXPECT_EQ(maps().mapSurface(), renderMap(legendMapCells(), symbols_, {c.plane0, c.plane1})) << c.choice;
        const QImage picture = shown();
        EXPECT_EQ(picture, expected(viewOf(1, c.plane0, c.plane1))) << c.choice;
        EXPECT_EQ(picture.pixel(3 * 7 + 3, 10 * 7 + 3), c.doorCentre) << c.choice;
        EXPECT_EQ(picture.pixel(10, 10), c.keyCentre) << c.choice;
    }
    // The choice stays for the next map.
    planes[0]->trigger();
    clickRow(maps().mapList().widget(), 1);
    EXPECT_FALSE(maps().planes().plane1);
    EXPECT_EQ(maps().mapSurface(), renderMap(fixtureMaps(1)[1], symbols_, {true, false}));
}

TEST_F(MapsViewTest, ZoomEnlargesEveryPixelAndScrolls) {
    const QImage one = shown();
    ASSERT_EQ(one, expected(viewOf(1)));
    EXPECT_EQ(maps().mapArea()->horizontalScrollBar()->maximum(), 0);

    window->zoomInAction()->trigger();
    EXPECT_EQ(maps().zoom(), 2);
    const QImage two = shown();
    ASSERT_EQ(two.size(), QSize(896, 896));
    EXPECT_EQ(two, one.scaled(896, 896, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    int wrong = 0;
    for (int y = 0; y < 896; ++y)
        for (int x = 0; x < 896; ++x) wrong += two.pixel(x, y) != one.pixel(x / 2, y / 2);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(maps().mapArea()->horizontalScrollBar()->maximum(), 896 - maps().mapArea()->viewport()->width());
    EXPECT_GT(maps().mapArea()->verticalScrollBar()->maximum(), 0);

    for (int step = 0; step < 6; ++step) window->zoomInAction()->trigger();
    EXPECT_EQ(maps().zoom(), 6);  // never past 6
    EXPECT_EQ(canvas().size(), QSize(2688, 2688));
    window->zoomOutAction()->trigger();
    EXPECT_EQ(maps().zoom(), 5);
    window->actualSizeAction()->trigger();
    EXPECT_EQ(maps().zoom(), 1);
    window->zoomOutAction()->trigger();
    EXPECT_EQ(maps().zoom(), 1);  // never below 1

    // Ctrl with the wheel zooms, one step a notch; the wheel alone does not.
    QWidget* viewport = maps().mapArea()->viewport();
    const auto wheel = [&](Qt::KeyboardModifiers modifiers, int notches) {
        QWheelEvent event(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(Qt::ControlModifier, 2);
    EXPECT_EQ(maps().zoom(), 3);
    wheel(Qt::NoModifier, 1);
    EXPECT_EQ(maps().zoom(), 3);
    wheel(Qt::ControlModifier, -1);
    EXPECT_EQ(maps().zoom(), 2);

    // The zoom stays for the next map; zooming never reads or draws the map again.
    const int redraws = canvas().redraws();
    window->zoomInAction()->trigger();
    EXPECT_EQ(canvas().redraws(), redraws);
    clickRow(maps().mapList().widget(), 1);
    EXPECT_EQ(maps().zoom(), 3);
}

TEST_F(MapsViewTest, ZoomCommandsKeepTheSelectedCellInPlace) {
    maps().setZoom(3);
    maps().selectCell(MapCellPos{40, 30});
    const auto middleInArea = [&] {
        const PixelRect r = mapCellRect(*maps().selectedCell(), maps().zoom());
        return canvas().mapTo(maps().mapArea()->viewport(), QPoint(r.x + r.width / 2, r.y + r.height / 2));
    };
    const QPoint before = middleInArea();
    ASSERT_TRUE(maps().mapArea()->viewport()->rect().contains(before));
    for (QAction* zoom : {window->zoomInAction(), window->zoomInAction(), window->zoomOutAction()}) {
        zoom->trigger();
        const QPoint after = middleInArea();
        // Within one 1x pixel of where it was: the step keeps the map point under the cell's middle.
        EXPECT_LE(std::abs(after.x() - before.x()), maps().zoom()) << maps().zoom();
        EXPECT_LE(std::abs(after.y() - before.y()), maps().zoom()) << maps().zoom();
    }
}

TEST_F(MapsViewTest, GridRulesTheCellsAsSavedImagesDo) {
    EXPECT_FALSE(window->gridAction()->isChecked());
    window->gridAction()->trigger();
    EXPECT_TRUE(window->gridAction()->isChecked());
    EXPECT_TRUE(maps().grid());
    EXPECT_EQ(shown(), expected(viewOf(1, true, true, true)));
    window->zoomInAction()->trigger();
    const QImage two = shown();
    EXPECT_EQ(two, expected(viewOf(2, true, true, true)));
    EXPECT_EQ(two.pixel(14, 3), 0xFF808080u);  // the first column of cell (1, 0)
    EXPECT_EQ(two.pixel(15, 3), 0xFF0000A8u);  // floor
    window->gridAction()->trigger();
    EXPECT_EQ(shown(), expected(viewOf(2)));
}

TEST_F(MapsViewTest, SaveMapImageWritesTheMapAsDrawn) {
    window->zoomInAction()->trigger();
    window->zoomInAction()->trigger();  // 3x
    window->planeActions()[0]->trigger();
    window->gridAction()->trigger();
    selectLegendRow(4);  // highlights and the selection are not part of the image
    click(2, 2);

    const std::string png = programDir.file("saved.png"), bmp = programDir.file("saved.bmp");
    fake.saveAnswers = {png, bmp, ""};
    for (int run = 0; run < 3; ++run) window->saveMapImageAction()->trigger();
    ASSERT_EQ(fake.saves.size(), 3u);
    const FakeServices::SaveCall& call = fake.saves[0];
    EXPECT_EQ(call.title, "Save Map Image");
    EXPECT_EQ(call.filter, "PNG Files (*.png);;Bitmap Files (*.bmp)");
    EXPECT_EQ(call.defaultExt, "png");
    EXPECT_EQ(call.fileName, "Map 1-00.png");
    EXPECT_EQ(call.initialDir, programDir.path());
    EXPECT_TRUE(fake.messages.empty());

    const QImage want = expected(viewOf(3, true, false, true));
    for (const std::string& path : {png, bmp}) {
        QImage saved(QString::fromStdString(path));
        ASSERT_FALSE(saved.isNull()) << path;
        const QImage got = saved.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(got.size(), want.size()) << path;
        int wrong = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) wrong += got.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(wrong, 0) << path;
    }
    EXPECT_EQ(programDir.readText("saved.png").substr(0, 4), "\x89PNG");
    EXPECT_EQ(programDir.readText("saved.bmp").substr(0, 2), "BM");

    // On another panel the command is off, and File > Export stays off on the Maps panel.
    window->panelActions()[1]->trigger();
    EXPECT_FALSE(window->saveMapImageAction()->isEnabled());
    EXPECT_FALSE(window->gridAction()->isEnabled());
    window->panelActions()[0]->trigger();
    EXPECT_TRUE(window->saveMapImageAction()->isEnabled());
    EXPECT_FALSE(window->exportAction()->isEnabled());
}

TEST_F(MapsViewTest, ViewCommandsFollowThePanelOnShow) {
    for (int panel : {1, 2, 0}) {
        window->panelActions()[panel]->trigger();
        const bool maps = panel == 0;
        for (QAction* a : window->planeActions()) EXPECT_EQ(a->isEnabled(), maps) << panel;
        EXPECT_EQ(window->gridAction()->isEnabled(), maps) << panel;
        EXPECT_EQ(window->zoomInAction()->isEnabled(), window->panels()[panel]->canZoom()) << panel;
        EXPECT_EQ(window->actualSizeAction()->isEnabled(), window->panels()[panel]->canZoom()) << panel;
        EXPECT_TRUE(status().isEmpty()) << panel;
    }
    EXPECT_TRUE(window->panels()[0]->canZoom());
    EXPECT_FALSE(window->panels()[2]->canZoom());
}

TEST_F(MapsViewTest, TheCodeColumnShowsTheLongestCodeWhole) {
    // The legend map holds 200 (0xC8) and 255 (0xFF): wider than "2 (0x02)" and the header.
    QTreeWidget* legend = maps().legend();
    QApplication::processEvents();
    // The text of the widest code and a margin either side, as the name column is measured.
    const int margin = legend->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend) + 1;
    const QFontMetrics metrics(legend->font());
    const int needed = std::max(metrics.horizontalAdvance(QStringLiteral("200 (0xC8)")),
                                metrics.horizontalAdvance(QStringLiteral("255 (0xFF)"))) + 2 * margin;
    EXPECT_GE(legend->header()->sectionSize(1), needed);
    EXPECT_GE(legend->header()->sectionSize(1), legend->header()->sectionSizeHint(1));
    // Also maximised: the room goes to the names, the codes stay whole.
    window->resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_GE(legend->header()->sectionSize(1), needed);
}

}  // namespace
}  // namespace gf::test
