// The Maps panel's images look on the legend map: View > Game Images, the cell side by the zoom,
// the drawing of a worker kept per cell side, the cells under the pointer, and Save Map Image
// writing what render-map --look images writes.
#include <chrono>
#include <sstream>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "cli/CliApp.h"
#include "fixtures/LegendMap.h"
#include "mapview/MapView.h"

namespace gf::test {
namespace {

Colour fixtureRgb(uint8_t index) {
    const demo::Rgb c = fixtureColour(index);
    return rgb(c[0], c[1], c[2]);
}

// Episode 1 of the fixture game with the legend map as map 0; its symbol file gives the wall
// (plane 0 code 2) image 1 of group 1 (4 x 4) and the locked door (plane 1 code 9) image 0 of
// group 5 (5 x 3) without the index of its top-left pixel.
class MapsLookTest : public WindowTest {
protected:
    void SetUp() override {
        writeGameFolder(gameDir);
        gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells(), fixtureMaps(1)[1]}));
        programDir.writeText("Episode1.gfm", kLegendMapSymbols + "[Plane 0 Images]\r\n2=1,1\r\n[Plane 1 Images]\r\n9=5,0," +
                                                 std::to_string(kLeft) + "\r\n");
        rememberFolder(gameDir.path());
        start();
        showWindow();
    }

    MapsPanel& maps() const { return *window->mapsPanel(); }
    MapCanvas& canvas() const { return *maps().mapPicture(); }
    // Lets the worker's drawing arrive.
    void waitForDrawing() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (maps().drawingPending() && std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(maps().drawingPending());
        QApplication::processEvents();
    }
    // The wall's and the door's pixels of cells (3, 0) and (3, 10) of a drawing of side-pixel
    // cells that differ from what the fixture's images give.
    int wrongImagePixels(const QImage& image, int side) const {
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const Colour wall = fixtureRgb(fixturePixel(1, 1, 1, 4 * x / side, 4 * y / side));
                const uint8_t door = fixturePixel(1, 5, 0, 5 * x / side, 3 * y / side);
                wrong += image.pixel(3 * side + x, y) != wall;
                wrong += image.pixel(3 * side + x, 10 * side + y) != (door == kLeft ? wall : fixtureRgb(door));
            }
        return wrong;
    }
    QImage shown() const { return canvas().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    const uint8_t kLeft = fixturePixel(1, 5, 0, 0, 0);
};

TEST_F(MapsLookTest, GameImagesDrawsTheImagesInCellsSizedByTheZoom) {
    QAction* images = window->gameImagesAction();
    ASSERT_NE(images, nullptr);
    EXPECT_TRUE(images->isCheckable());
    EXPECT_FALSE(images->isChecked());
    EXPECT_EQ(images->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(canvas().size(), QSize(448, 448));

    images->trigger();
    EXPECT_EQ(maps().look(), MapLook::Images);
    EXPECT_EQ(canvas().size(), QSize(1024, 1024));
    waitForDrawing();
    EXPECT_EQ(wrongImagePixels(shown(), 16), 0);
    EXPECT_EQ(maps().zoomLabel()->text(), QStringLiteral("Zoom 1\u00D7 \u00B7 cells of 16 pixels"));

    for (const int side : {32, 64}) {
        window->zoomInAction()->trigger();
        EXPECT_EQ(canvas().size(), QSize(64 * side, 64 * side));
        waitForDrawing();
        EXPECT_EQ(wrongImagePixels(shown(), side), 0) << side;
    }
    // 64 is the largest cell.
    window->zoomInAction()->trigger();
    EXPECT_EQ(maps().zoom(), 3);
    EXPECT_FALSE(maps().drawingPending());

    // Back to the symbols at the same zoom, then to the images again: the drawings are kept.
    const int redraws = canvas().redraws();
    images->trigger();
    EXPECT_EQ(maps().look(), MapLook::Symbols);
    EXPECT_EQ(canvas().size(), QSize(3 * 448, 3 * 448));
    EXPECT_EQ(shown().pixel(3 * 21, 0), kWallRed);
    images->trigger();
    window->zoomOutAction()->trigger();
    EXPECT_FALSE(maps().drawingPending());
    EXPECT_EQ(canvas().redraws(), redraws + 3);
    EXPECT_EQ(wrongImagePixels(shown(), 32), 0);
}

// The tile the legend shows beside the name of the row of plane and code, without its frame.
QImage legendTile(MapsPanel& maps, int plane, int code) {
    QTreeWidget* legend = maps.legend();
    for (int row = 0; row < legend->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = legend->topLevelItem(row);
        if (item->text(0).toInt() == plane && item->text(1).startsWith(QString::number(code) + QLatin1Char(' ')))
            return item->icon(2).pixmap(legend->iconSize()).toImage().convertToFormat(QImage::Format_RGB32).copy(1, 1, 14, 14);
    }
    return {};
}

TEST_F(MapsLookTest, ExportAllWritesTheLookShownAsSaveMapImageDoes) {
    window->gameImagesAction()->trigger();
    window->zoomInAction()->trigger();  // cells of 32
    waitForDrawing();
    TempDir all, one;
    fake.browseAnswers.push_back(all.path());
    window->exportAllAction()->trigger();
    fake.saveAnswers.push_back(one.file("Map 1-00.png"));
    window->saveMapImageAction()->trigger();
    const Bytes png = all.read("Map 1-00.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 64 * 32);  // the width
    EXPECT_EQ(png, one.read("Map 1-00.png"));
}

TEST_F(MapsLookTest, TheLegendShowsEachCodesImageInTheImagesLook) {
    EXPECT_EQ(legendTile(maps(), 0, 2).pixel(0, 0), kWallRed);
    window->gameImagesAction()->trigger();
    // The wall's 4 x 4 image scaled to 14: pixel (13, 13) shows source pixel (3, 3).
    const QImage wall = legendTile(maps(), 0, 2);
    EXPECT_EQ(wall.pixel(0, 0), fixtureRgb(fixturePixel(1, 1, 1, 0, 0)));
    EXPECT_EQ(wall.pixel(13, 13), fixtureRgb(fixturePixel(1, 1, 1, 3, 3)));
    // The floor has no image: its symbol stays.
    EXPECT_EQ(legendTile(maps(), 0, 1).pixel(0, 0), kFloorBlue);
    window->gameImagesAction()->trigger();
    EXPECT_EQ(legendTile(maps(), 0, 2).pixel(0, 0), kWallRed);
}

TEST_F(MapsLookTest, ASymbolsZoomBeyondThreeBecomesTheLargestCell) {
    for (int i = 0; i < 5; ++i) window->zoomInAction()->trigger();
    EXPECT_EQ(maps().zoom(), 6);
    window->gameImagesAction()->trigger();
    EXPECT_EQ(maps().zoom(), 3);
    EXPECT_EQ(canvas().cellSide(), 64);
    waitForDrawing();
    EXPECT_EQ(wrongImagePixels(shown(), 64), 0);
}

TEST_F(MapsLookTest, ThePointerAndTheSelectionFindTheCellsOfEitherLook) {
    window->gameImagesAction()->trigger();
    window->zoomInAction()->trigger();  // cells of 32
    waitForDrawing();
    QTest::mouseClick(&canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(3 * 32 + 16, 10 * 32 + 16));
    ASSERT_TRUE(maps().selectedCell());
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{3, 10}));
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("x 3, y 10")))
        << window->statusBar()->currentMessage().toStdString();
    QTest::keyClick(&canvas(), Qt::Key_Right);
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{4, 10}));
    EXPECT_EQ(canvas().cellArea({4, 10}), QRect(4 * 32 - 2, 10 * 32 - 2, 36, 36));
    // The selection's outline is painted over the images: white inside, black outside.
    const QImage image = shown();
    EXPECT_EQ(image.pixel(4 * 32 - 1, 10 * 32 + 5), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(4 * 32 - 2, 10 * 32 + 5), 0xFF000000u);

    // A cell found elsewhere (Find) is selected and brought into the middle of the area.
    maps().showMapCell(0, {40, 7});
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{40, 7}));
    const QPoint middle = canvas().mapTo(maps().mapArea()->viewport(), QPoint(40 * 32 + 16, 7 * 32 + 16));
    EXPECT_TRUE(maps().mapArea()->viewport()->rect().contains(middle));
    // The grid rules the cells of 32 pixels: the first column of cell (1, 0).
    window->gridAction()->trigger();
    const QImage ruled = shown();
    EXPECT_EQ(ruled.pixel(32, 3), kMapGridColour);
}

TEST_F(MapsLookTest, SaveMapImageWritesTheLookShownAsRenderMapDoes) {
    window->gameImagesAction()->trigger();
    window->gridAction()->trigger();
    waitForDrawing();
    const std::string saved = programDir.file("saved.png");
    fake.saveAnswers = {saved};
    window->saveMapImageAction()->trigger();
    ASSERT_TRUE(fake.messages.empty());

    // The same map through the command line: the same symbol file, the same look and size.
    TempDir out;
    std::ostringstream cliOut, cliErr;
    const std::string written = out.file("cli.png");
    ASSERT_EQ(cli::runCli(app, {"--symbols", programDir.path(), "render-map", gameDir.path(), "1", "0", written, "--look",
                                "images", "--cell", "16"},
                          cliOut, cliErr),
              0)
        << cliErr.str();
    const QImage fromWindow = QImage(QString::fromStdString(saved)).convertToFormat(QImage::Format_RGB32);
    QImage fromTool = QImage(QString::fromStdString(written)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fromWindow.size(), QSize(1024, 1024));
    ASSERT_EQ(fromTool.size(), QSize(1024, 1024));
    // The window's file has the grid on; ruled on the tool's, the two are the same.
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if ((x > 0 && x % 16 == 0) || (y > 0 && y % 16 == 0)) fromTool.setPixel(x, y, kMapGridColour);
    EXPECT_TRUE(fromWindow == fromTool);
}

// Chooses the legend row of plane and code, as a click (or the right click of its menu) does.
void chooseLegendRow(MapsPanel& maps, int plane, int code) {
    QTreeWidget* legend = maps.legend();
    for (int row = 0; row < legend->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = legend->topLevelItem(row);
        if (item->text(0).toInt() == plane && item->text(1).startsWith(QString::number(code) + QLatin1Char(' '))) {
            legend->clearSelection();
            item->setSelected(true);
            return;
        }
    }
    ADD_FAILURE() << "no row of plane " << plane << " code " << code;
}

TEST_F(MapsLookTest, TheLegendsMenuSetsAndClearsACodesImageInTheSymbolFileAsAStepToUndo) {
    const std::string before = programDir.readText("Episode1.gfm");
    EXPECT_FALSE(maps().setImageAction()->isEnabled());
    chooseLegendRow(maps(), 0, 1);  // the floor, which has no image
    EXPECT_TRUE(maps().setImageAction()->isEnabled());
    EXPECT_FALSE(maps().clearImageAction()->isEnabled());
    EXPECT_EQ(maps().legend()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(maps().legend()->actions().contains(maps().setImageAction()));

    // Cancelled: nothing is written.
    maps().setImageAction()->trigger();
    ASSERT_EQ(fake.codeImageRequests.size(), 1u);
    const CodeImageRequest& asked = fake.codeImageRequests[0];
    EXPECT_EQ(asked.title, "Image of Plane 0 Code 1 (Floor)");
    EXPECT_EQ(asked.plane, 0);
    EXPECT_EQ(asked.groups, (ListItems{{"Group 1", 1}, {"Group 5", 5}, {"Group 7", 7}}));
    EXPECT_FALSE(asked.current);
    // The thumbnails of group 7: 1 x 1, 8 x 2 and 2 x 8, enlarged by whole factors to 64 at most.
    const std::vector<QImage> thumbnails = asked.thumbnails(7);
    ASSERT_EQ(thumbnails.size(), 3u);
    EXPECT_EQ(thumbnails[0].size(), QSize(64, 64));
    EXPECT_EQ(thumbnails[1].size(), QSize(64, 16));
    EXPECT_EQ(thumbnails[2].size(), QSize(16, 64));
    EXPECT_EQ(thumbnails[0].pixel(10, 10), fixtureRgb(fixturePixel(1, 7, 0, 0, 0)));
    EXPECT_EQ(programDir.readText("Episode1.gfm"), before);

    // Chosen: the key goes into the file by the document's rules, and the look shows it at once.
    fake.codeImageAnswers = {CodeImage{7, 1, std::nullopt}};
    maps().setImageAction()->trigger();
    const std::string set = programDir.readText("Episode1.gfm");
    EXPECT_NE(set.find("[Plane 0 Images]\r\n1=7,1\r\n2=1,1\r\n"), std::string::npos) << set;
    EXPECT_EQ(window->session().codeImages().of(0, 1), (CodeImage{7, 1, std::nullopt}));
    EXPECT_TRUE(maps().clearImageAction()->isEnabled());  // the row stays chosen
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("&Undo Set Image of plane 0 code 1"));
    window->gameImagesAction()->trigger();
    waitForDrawing();
    // Cell (0, 0) is floor (outlined, its row chosen): image 1 of group 7, 8 x 2, whose pixel
    // (8 * 8 / 16, 8 * 2 / 16) is at (8, 8).
    EXPECT_EQ(shown().pixel(8, 8), fixtureRgb(fixturePixel(1, 7, 1, 4, 1)));

    // Undone: the key is gone and the floor has its symbol again; redone: back.
    window->undoAction()->trigger();
    EXPECT_FALSE(window->session().codeImages().of(0, 1));
    EXPECT_EQ(programDir.readText("Episode1.gfm").find("1=7,1"), std::string::npos);
    waitForDrawing();
    EXPECT_EQ(shown().pixel(8, 8), kFloorBlue);
    EXPECT_EQ(window->redoAction()->text(), QStringLiteral("&Redo Set Image of plane 0 code 1"));
    window->redoAction()->trigger();
    EXPECT_EQ(programDir.readText("Episode1.gfm"), set);

    // Cleared: the wall's key goes; undone, it comes back.
    chooseLegendRow(maps(), 0, 2);
    ASSERT_TRUE(maps().clearImageAction()->isEnabled());
    maps().clearImageAction()->trigger();
    EXPECT_EQ(programDir.readText("Episode1.gfm").find("2=1,1"), std::string::npos);
    EXPECT_FALSE(window->session().codeImages().of(0, 2));
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("&Undo Clear Image of plane 0 code 2"));
    window->undoAction()->trigger();
    EXPECT_EQ(programDir.readText("Episode1.gfm"), set);
    EXPECT_TRUE(fake.messages.empty());
}

}  // namespace
}  // namespace gf::test

namespace gf::test {
namespace {

// A pencil stroke in the images look: its cells are drawn with their images while the button is
// down, only they are painted again, and the drawing after the step is the one a worker makes.
TEST_F(MapsLookTest, APencilStrokeInTheImagesLookDrawsItsCellsWithTheirImages) {
    window->gameImagesAction()->trigger();
    waitForDrawing();
    window->editMapsAction()->trigger();
    maps().tools().setBrushCode(0, 2);  // the wall, image 1 of group 1
    const int side = canvas().cellSide();
    ASSERT_EQ(side, 16);
    const auto centre = [side](int x, int y) { return QPoint(x * side + side / 2, y * side + side / 2); };
    const auto wallCells = [&](const QImage& image, int cy, int fromX, int toX) {
        int wrong = 0;
        for (int cx = fromX; cx <= toX; ++cx)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    wrong += image.pixel(cx * side + x, cy * side + y) != fixtureRgb(fixturePixel(1, 1, 1, 4 * x / side, 4 * y / side));
        return wrong;
    };
    const int redraws = canvas().redraws();
    const int cellsBefore = canvas().cellRedraws();
    QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(20, 30));
    QTest::mouseMove(&canvas(), centre(22, 30));
    QApplication::processEvents();
    EXPECT_EQ(wallCells(canvas().image(), 30, 20, 22), 0);
    EXPECT_EQ(canvas().cellRedraws() - cellsBefore, 3);
    EXPECT_EQ(canvas().redraws(), redraws);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, centre(22, 30));
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("&Undo Pencil 3 cells"));
    // The step keeps the drawing the stroke made: no worker, no whole redraw.
    EXPECT_FALSE(maps().drawingPending());
    EXPECT_EQ(canvas().redraws(), redraws);
    waitForDrawing();
    EXPECT_EQ(wallCells(shown(), 30, 20, 22), 0);
    EXPECT_EQ(wrongImagePixels(shown(), 16), 0);

    window->undoAction()->trigger();
    waitForDrawing();
    EXPECT_GT(wallCells(shown(), 30, 20, 22), 0);  // floor again
}

}  // namespace
}  // namespace gf::test
