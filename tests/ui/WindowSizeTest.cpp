// The window's size: the default, what grows with a larger window, and the settings keys that
// remember a size the user chose.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "ui/WaveformView.h"

namespace gf::test {
namespace {

using WindowSizeTest = WindowTest;

// A control's rectangle in its panel.
QRect placeInPanel(const QWidget* control) {
    const QWidget* panel = control;
    while (panel != nullptr && qobject_cast<const Panel*>(panel) == nullptr) panel = panel->parentWidget();
    return QRect(control->mapTo(panel, QPoint(0, 0)), control->size());
}

// The controls whose place the window's size changes, with their rectangles to be filled in.
std::vector<std::pair<QWidget*, QRect>> controlPlaces(const MainWindow& w) {
    const MapsPanel& maps = *w.mapsPanel();
    const ImagesPanel& images = *w.imagesPanel();
    const SoundsPanel& sounds = *w.soundsPanel();
    return {{maps.mapList().widget(), {}},   {maps.mapArea(), {}},          {maps.legend(), {}},
            {maps.cellInfo(), {}},           {images.groupList().widget(), {}}, {images.imageList().widget(), {}},
            {images.picture(), {}},          {images.codesLabel(), {}},     {images.codesView(), {}},
            {sounds.soundList().widget(), {}}, {sounds.detailsTable(), {}},  {sounds.waveform(), {}},
            {maps.legendFilter(), {}},       {maps.zoomLabel(), {}},        {maps.zoomFitButton(), {}}};
}

// Every panel once on show, so that each has been laid out at the window's size now.
void visitPanels(MainWindow& w) {
    for (QAction* action : w.panelActions()) {
        action->trigger();
        QApplication::processEvents();
    }
    w.panelActions()[layout::kMapsPanel]->trigger();
}

TEST_F(WindowSizeTest, GrowingGivesTheMapAndThePictureTheRoom) {
    MainWindow& w = startOn();
    showWindow();
    visitPanels(w);
    auto before = controlPlaces(w);
    for (auto& [widget, rect] : before) rect = placeInPanel(widget);
    const QRect panelBefore = w.mapsPanel()->geometry();

    const QSize extra(200, 120);
    w.resize(w.defaultSize() + extra);
    QApplication::processEvents();
    visitPanels(w);
    EXPECT_EQ(w.mapsPanel()->geometry(), QRect(panelBefore.topLeft(), panelBefore.size() + extra));
    for (const Panel* panel : w.panels()) EXPECT_EQ(panel->geometry(), w.mapsPanel()->geometry());

    // The legend's column takes a share of the width until its names show whole (none when they
    // do already), the map the rest.
    const int x = extra.width(), y = extra.height();
    const int g = w.mapsPanel()->legend()->width() - before[2].second.width();
    EXPECT_GE(g, 0);
    EXPECT_LT(g, x / 2);
    const int m = x - g;
    // How each control moved (dx, dy) and grew (dw, dh), in the order of controlPlaces.
    const std::vector<std::array<int, 4>> change = {
        {0, 0, 0, y},  // map list: taller
        {0, 0, m, y},  // map area: the room the legend leaves
        {m, 0, g, y},  // legend: right, taller
        {m, y, g, 0},  // selected cell: right and down
        {0, 0, 0, y},  // group list
        {0, 0, 0, y},  // image list
        {0, 0, x, y},  // picture: all the room
        {0, y, 0, 0},  // codes label: down
        {0, y, 0, 0},  // codes view: down
        {0, 0, 0, y},  // sound list
        {0, 0, x, 0},  // sound details: wider
        {0, 0, x, y},  // waveform: all the room
        {m, 0, g, 0},  // legend filter: right
        {m, y, g, 0},  // zoom level: right and down
        {m + g, y, 0, 0},  // Zoom to Fit: right and down
    };
    for (size_t i = 0; i < before.size(); ++i) {
        const QRect was = before[i].second;
        const QRect want(was.x() + change[i][0], was.y() + change[i][1], was.width() + change[i][2],
                         was.height() + change[i][3]);
        EXPECT_EQ(placeInPanel(before[i].first), want) << before[i].first->objectName().toStdString();
    }
    EXPECT_EQ(w.mapsPanel()->mapArea()->viewport()->size(), QSize(448 + m, 448 + y));

    // Back at the default size, everything is where it was.
    w.resize(w.defaultSize());
    QApplication::processEvents();
    visitPanels(w);
    for (const auto& [widget, rect] : before) EXPECT_EQ(placeInPanel(widget), rect) << widget->objectName().toStdString();
    // Smaller than the default, down to what the controls need.
    w.resize(w.defaultSize() - QSize(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(w.size(), w.defaultSize() - QSize(100, 100));
    w.resize(QSize(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(w.size(), w.minimumSizeHint());
}

TEST_F(WindowSizeTest, TheMapSitsInTheMiddleOfItsAreaAndThePictureShowsA255By128ImageWhole) {
    MainWindow& w = startOn();
    showWindow();
    // At the default size the picture box holds the largest image of the game at 1x.
    w.panelActions()[layout::kImagesPanel]->trigger();
    QApplication::processEvents();
    const QRect box = w.imagesPanel()->picture()->contentsRect();
    EXPECT_GE(box.width(), 255);
    EXPECT_GE(box.height(), 128);
    // In a larger window the map is in the middle of the room its area gains.
    w.panelActions()[layout::kMapsPanel]->trigger();
    w.resize(w.defaultSize() + QSize(300, 200));
    QApplication::processEvents();
    const QWidget* viewport = w.mapsPanel()->mapArea()->viewport();
    const QRect map(w.mapsPanel()->mapPicture()->mapTo(viewport, QPoint(0, 0)), w.mapsPanel()->mapPicture()->size());
    ASSERT_EQ(map.size(), QSize(448, 448));
    EXPECT_LE(std::abs(map.left() - (viewport->width() - map.right() - 1)), 1);
    EXPECT_LE(std::abs(map.top() - (viewport->height() - map.bottom() - 1)), 1);
    EXPECT_GT(map.left(), 0);
}

TEST_F(WindowSizeTest, DraggingAHandleGivesAListMoreWidthAndTheMapLess) {
    MainWindow& w = startOn();
    showWindow();
    MapsPanel& maps = *w.mapsPanel();
    const int listWidth = maps.mapList().widget()->width();
    const int legendWidth = maps.legend()->width();
    // The handle between the list and the map, dragged 60 pixels to the right.
    QSplitterHandle* handle = maps.columns()->handle(1);
    const QPoint from = handle->rect().center();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(60, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(60, 0), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(maps.mapList().widget()->width(), listWidth + 60);
    EXPECT_EQ(maps.mapArea()->width(), 448 - 60);
    EXPECT_EQ(maps.legend()->width(), legendWidth);
    // The map scrolls in what is left of it.
    EXPECT_TRUE(maps.mapArea()->horizontalScrollBar()->isVisible());

    // A wider window keeps the list as the user made it and gives the map the room (all of it
    // that the legend's column does not take for its names).
    w.resize(w.defaultSize() + QSize(100, 0));
    QApplication::processEvents();
    EXPECT_EQ(maps.mapList().widget()->width(), listWidth + 60);
    const int legendShare = maps.legend()->width() - legendWidth;
    EXPECT_GE(legendShare, 0);
    EXPECT_EQ(maps.mapArea()->width(), 448 - 60 + 100 - legendShare);
}

TEST_F(WindowSizeTest, SettingsKeepOnlyTheFolderUntilTheUserChangesTheSize) {
    startOn();
    showWindow();
    window->move(40, 30);  // moving alone is not a change of size
    window.reset();
    EXPECT_EQ(settingsFileText(), settingsText(gameDir.path()));
}

TEST_F(WindowSizeTest, AChangedSizeIsStoredUnderItsOwnKeysAndComesBack) {
    MainWindow& w = startOn();
    showWindow();
    const int legendWidth = w.mapsPanel()->legend()->width();
    const QSize chosen = w.defaultSize() + QSize(150, 90);
    w.resize(chosen);
    QApplication::processEvents();
    EXPECT_TRUE(w.sizeChangedByUser());
    const QRect geometry = w.geometry();
    window.reset();

    const std::string text = settingsFileText();
    EXPECT_EQ(text.rfind(settingsText(gameDir.path()), 0), 0u) << text;  // OpenPath first, untouched
    for (const std::string& line :
         {std::string("[Window]"), "Left=" + std::to_string(geometry.x()), "Top=" + std::to_string(geometry.y()),
          "Width=" + std::to_string(chosen.width()), "Height=" + std::to_string(chosen.height()), std::string("Maximized=0")})
        EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << line << " in " << text;

    MainWindow& again = start();
    showWindow();
    EXPECT_EQ(again.size(), chosen);
    // The map has the room the legend's column leaves it.
    EXPECT_EQ(again.mapsPanel()->mapArea()->width(), 448 + 150 - (again.mapsPanel()->legend()->width() - legendWidth));
    EXPECT_EQ(again.gameFolder(), gameDir.path());
}

TEST_F(WindowSizeTest, TheWindowComesBackWhereItWasLeft) {
    MainWindow& w = startOn();
    showWindow();
    w.move(120, 90);
    w.resize(w.defaultSize() + QSize(40, 30));
    QApplication::processEvents();
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    window.reset();

    // Once and again: a place that moved by the frame's width at each start would show here.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        MainWindow& again = this->start();
        showWindow();
        EXPECT_EQ(again.frameGeometry(), frame);
        EXPECT_EQ(again.geometry(), client);
        window.reset();
    }
}

TEST_F(WindowSizeTest, AStoredSizeBelowTheSmallestGrowsToIt) {
    writeGameFolder(gameDir);
    programDir.writeText(settingsName(), settingsText(gameDir.path()) +
                                             "[Window]\r\nLeft=0\r\nTop=0\r\nWidth=300\r\nHeight=200\r\nMaximized=0\r\n");
    MainWindow& w = start();
    showWindow();
    EXPECT_EQ(w.size(), w.minimumSizeHint());
}

}  // namespace
}  // namespace gf::test
