// View > Walk From Here: the walk window on the demo game, its keys, the mark on the map, the
// picture the command line writes of the same place, and edits and switches of the session.
#include <QLabel>
#include <QStatusBar>

#include "WindowFixture.h"
#include "cli/CliApp.h"
#include "cli/MapImageDecoder.h"
#include "demo/DemoGame.h"
#include "demo/DemoMaps.h"
#include "ui/WalkWindow.h"
#include "walkview/WalkMove.h"

namespace gf::test {
namespace {

// The demo game, its symbol files (which give its walls and things images) beside the program;
// the window started and shown on map 0 of episode 1.
class WalkWindowTest : public WindowTest {
protected:
    void SetUp() override {
        demo::writeDemoGame(gameDir.path());
        demo::writeDemoSymbols(programDir.path());
        rememberFolder(gameDir.path());
        start();
        showWindow();
    }

    MapsPanel& maps() const { return *window->mapsPanel(); }
    // The start cell of map 0 of episode 1: floor, with open floor north of it.
    static MapCellPos startCell() {
        const MapCellTable cells = demo::demoMaps(1)[0];
        for (int i = 0; i < kMapCellCount; ++i)
            if (cells[static_cast<size_t>(i)] >> 8 == demo::CodeStart) return {i % kMapSide, i / kMapSide};
        ADD_FAILURE() << "no start";
        return {};
    }
    WalkWindow& walkFrom(MapCellPos cell) const {
        maps().selectCell(cell);
        window->walkAction()->trigger();
        EXPECT_NE(window->walkWindow(), nullptr);
        return *window->walkWindow();
    }
    // The view the core draws of map `map` of the session from eye.
    static IndexedImage drawn(const Session& session, int map, const WalkEye& eye) {
        WalkRenderer renderer;
        return renderer.render(readWalkScene(session.game().folder, session.episode(), session.codeImages(),
                                             session.game().palette, map),
                               eye);
    }
    static RgbImage shownImage(const WalkWindow& walk) {
        const QImage image = walk.image().convertToFormat(QImage::Format_RGB32);
        RgbImage out(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) out.setPixel(x, y, image.pixel(x, y));
        return out;
    }
};

TEST_F(WalkWindowTest, WalkFromHereShowsWhatTheCommandLineWrites) {
    const MapCellPos cell = startCell();
    WalkWindow& walk = walkFrom(cell);
    EXPECT_TRUE(walk.isVisible());
    EXPECT_FALSE(walk.isModal());
    EXPECT_EQ(walk.windowTitle().toStdString(), "Walk: Map 1-00");
    EXPECT_EQ(walk.map(), 0);
    EXPECT_DOUBLE_EQ(walk.eye().x, cell.x + 0.5);
    EXPECT_DOUBLE_EQ(walk.eye().y, cell.y + 0.5);
    EXPECT_DOUBLE_EQ(walk.eye().angle, 90.0);
    EXPECT_EQ(walk.placeLabel()->text().toStdString(),
              "Cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + "), looking 90\u00B0");

    // The frame is the core's, and the window shows it through the palette.
    const IndexedImage expected = drawn(window->session(), 0, eyeAtCell(cell.x, cell.y, 90));
    ASSERT_EQ(walk.frame().width, 640);
    ASSERT_EQ(walk.frame().height, 400);
    EXPECT_EQ(walk.frame().pixels, expected.pixels);
    const RgbImage shown = shownImage(walk);
    EXPECT_TRUE(shown == toRgb(expected, window->game().palette));

    // render-view of the same place writes the same picture.
    TempDir out;
    std::ostringstream said, err;
    const int code = cli::runCli(app, {"--symbols", programDir.path(), "render-view", gameDir.path(), "1", "0",
                                       std::to_string(cell.x), std::to_string(cell.y), "90", out.file("view.png")},
                                 said, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_TRUE(decodeMapImageFile(readBigFile(out.file("view.png"))) == shown);

    // The picture is scaled into the window with its shape kept.
    const QRect area = walk.picture()->imageArea();
    EXPECT_NEAR(static_cast<double>(area.width()) / area.height(), 640.0 / 400.0, 0.02);
}

TEST_F(WalkWindowTest, KeysWalkAndTurnAndTheMapMarksTheEye) {
    const MapCellPos cell = startCell();
    WalkWindow& walk = walkFrom(cell);
    ASSERT_TRUE(maps().mapPicture()->walker().has_value());
    EXPECT_DOUBLE_EQ(maps().mapPicture()->walker()->y, cell.y + 0.5);

    struct Key {
        Qt::Key key;
        double dx, dy, turn;  // looking north: forward is -y
    };
    const Key keys[] = {
        {Qt::Key_Up, 0, -WalkWindow::kStep, 0}, {Qt::Key_W, 0, -WalkWindow::kStep, 0},
        {Qt::Key_Down, 0, WalkWindow::kStep, 0}, {Qt::Key_S, 0, WalkWindow::kStep, 0},
        {Qt::Key_Left, 0, 0, WalkWindow::kTurn}, {Qt::Key_Right, 0, 0, -WalkWindow::kTurn},
        {Qt::Key_A, 0, 0, WalkWindow::kTurn},    {Qt::Key_D, 0, 0, -WalkWindow::kTurn},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
        const WalkEye before = walk.eye();
        const std::vector<uint8_t> frameBefore = walk.frame().pixels;
        QTest::keyClick(&walk, k.key);
        EXPECT_NEAR(walk.eye().x, before.x + k.dx, 1e-9);
        EXPECT_NEAR(walk.eye().y, before.y + k.dy, 1e-9);
        EXPECT_NEAR(walk.eye().angle, std::fmod(before.angle + k.turn + 360.0, 360.0), 1e-9);
        EXPECT_NE(walk.frame().pixels, frameBefore);
        EXPECT_EQ(walk.frame().pixels, drawn(window->session(), 0, walk.eye()).pixels);
        ASSERT_TRUE(maps().mapPicture()->walker().has_value());
        EXPECT_DOUBLE_EQ(maps().mapPicture()->walker()->x, walk.eye().x);
        EXPECT_DOUBLE_EQ(maps().mapPicture()->walker()->y, walk.eye().y);
        EXPECT_DOUBLE_EQ(maps().mapPicture()->walker()->angle, walk.eye().angle);
    }

    // Walking on into the room's north wall: the eye stops where one more step would take its
    // box into a wall cell.
    for (int i = 0; i < 200; ++i) QTest::keyClick(&walk, Qt::Key_Up);
    const WalkEye stopped = walk.eye();
    QTest::keyClick(&walk, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(walk.eye().y, stopped.y);
    const MapCellTable cells = demo::demoMaps(1)[0];
    const int ahead = cells[static_cast<size_t>(static_cast<int>(stopped.y - kWalkWallMargin - WalkWindow::kStep) * kMapSide +
                                                static_cast<int>(stopped.x))] & 0xFF;
    EXPECT_TRUE(window->session().codeImages().of(0, ahead).has_value()) << "code " << ahead << " is no wall";
    EXPECT_LT(stopped.y, cell.y + 0.5);

    // Another map on show has no mark; back on the walked map, it shows again.
    maps().mapList().select(1);
    EXPECT_FALSE(maps().mapPicture()->walker().has_value());
    maps().mapList().select(0);
    EXPECT_TRUE(maps().mapPicture()->walker().has_value());
    // Closed, the walk leaves no mark.
    walk.close();
    EXPECT_FALSE(maps().mapPicture()->walker().has_value());
}

TEST_F(WalkWindowTest, EditsOfTheMapShowAtOnce) {
    const MapCellPos cell = startCell();
    WalkWindow& walk = walkFrom(cell);
    const std::vector<uint8_t> before = walk.frame().pixels;

    // A brick wall put in the cell just north of the eye fills the middle of the view.
    MapCellTable edited = window->session().originalMap(1, 0);
    edited[static_cast<size_t>((cell.y - 1) * kMapSide + cell.x)] = demo::CodeRoomWall;
    GameEdits edits;
    edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(edited);
    const Session session = window->session().withEdits(edits);
    walk.setSession(session);
    EXPECT_TRUE(walk.isVisible());
    EXPECT_NE(walk.frame().pixels, before);
    EXPECT_EQ(walk.frame().pixels, drawn(session, 0, walk.eye()).pixels);
    // The wall stands a cell ahead: a face half a cell away fills every row of the middle column.
    const uint8_t ceiling = walkColours(session.game().palette).ceiling;
    EXPECT_NE(walk.frame().pixels[320], ceiling);
    EXPECT_EQ(before[320], ceiling);
}

TEST_F(WalkWindowTest, AnEditOfTheWindowAndItsUndoShowInTheWalkAtOnce) {
    const MapCellPos cell = startCell();
    WalkWindow& walk = walkFrom(cell);
    const std::vector<uint8_t> before = walk.frame().pixels;
    MapCellTable edited = window->session().originalMap(1, 0);
    edited[static_cast<size_t>((cell.y - 1) * kMapSide + cell.x)] = demo::CodeRoomWall;
    GameEdits edits = window->session().edits();
    edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(edited);
    window->runCommand([&] { window->applyEdit("Paint 1 cell", edits); });
    EXPECT_TRUE(walk.isVisible());
    EXPECT_EQ(walk.frame().pixels, drawn(window->session(), 0, walk.eye()).pixels);
    EXPECT_NE(walk.frame().pixels, before);
    window->runCommand([&] { window->undoEdit(); });
    EXPECT_EQ(walk.frame().pixels, before);
    window->runCommand([&] { window->redoEdit(); });
    EXPECT_NE(walk.frame().pixels, before);
}

TEST_F(WalkWindowTest, AnotherEpisodeEndsTheWalk) {
    WalkWindow& walk = walkFrom(startCell());
    window->runCommand([this] { window->switchEpisode(1); });
    EXPECT_FALSE(walk.isVisible());
    EXPECT_FALSE(maps().mapPicture()->walker().has_value());
    // A walk started again is one of the new episode.
    WalkWindow& again = walkFrom({10, 10});
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.windowTitle().toStdString(), "Walk: Map 2-00");
}

TEST_F(WalkWindowTest, WithoutASelectedCellTheStatusBarSaysSo) {
    maps().selectCell(std::nullopt);
    window->walkAction()->trigger();
    EXPECT_EQ(window->walkWindow(), nullptr);
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), layout::kWalkNeedsCell);
    // The command is the map's: off on another panel.
    window->panelActions()[layout::kSoundsPanel]->trigger();
    EXPECT_FALSE(window->walkAction()->isEnabled());
    window->panelActions()[layout::kMapsPanel]->trigger();
    EXPECT_TRUE(window->walkAction()->isEnabled());
    EXPECT_EQ(window->walkAction()->shortcut().toString().toStdString(), "Ctrl+Return");
}

}  // namespace
}  // namespace gf::test
