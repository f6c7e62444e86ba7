// Finding things on the Maps panel: Edit > Find across the episode, the legend's sorting and
// filter, the zoom level and Zoom to Fit.
#include <algorithm>
#include <filesystem>

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "fixtures/LegendMap.h"
#include "ui/FindWindow.h"

namespace gf::test {
namespace {

// Episode 1 of the fixture game with three maps: the legend map, the fixture's map 1 (plane 0
// (x + 2y + 2) mod 8, plane 1 code 2 on the diagonal) and the legend map again; the legend map's
// symbols beside the program. The window started and shown.
class MapsFindTest : public WindowTest {
protected:
    void SetUp() override {
        writeGameFolder(gameDir);
        gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells(), fixtureMaps(1)[1], legendMapCells()}));
        programDir.writeText("Episode1.gfm", kLegendMapSymbols);
        rememberFolder(gameDir.path());
        start();
        showWindow();
    }

    MapsPanel& maps() const { return *window->mapsPanel(); }
    FindWindow& openFind() const {
        window->findAction()->trigger();
        EXPECT_NE(window->findWindow(), nullptr);
        return *window->findWindow();
    }
    // Edit > Find, then a search for text on plane.
    FindWindow& find(int plane, const QString& text) const {
        FindWindow& f = openFind();
        f.planeChoice()->setCurrentIndex(plane);
        f.codeText()->setText(text);
        QTest::mouseClick(f.findButton(), Qt::LeftButton);
        return f;
    }
    static std::vector<std::string> column(const QTreeWidget* tree, int columnIndex) {
        std::vector<std::string> texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden()) texts.push_back(tree->topLevelItem(i)->text(columnIndex).toStdString());
        return texts;
    }
    static std::vector<std::string> children(const QTreeWidgetItem* item) {
        std::vector<std::string> texts;
        for (int i = 0; i < item->childCount(); ++i) texts.push_back(item->child(i)->text(0).toStdString());
        return texts;
    }
    void clickHeader(int section) const {
        QHeaderView* header = maps().legend()->header();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(MapsFindTest, EditFindOpensAWindowThatDoesNotBlock) {
    EXPECT_TRUE(window->editMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(window->findAction()->isEnabled());
    EXPECT_EQ(window->findWindow(), nullptr);
    FindWindow& f = openFind();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.windowTitle().toStdString(), "Find");
    EXPECT_EQ(f.planeChoice()->count(), 2);
    EXPECT_EQ(f.planeChoice()->itemText(1).toStdString(), "Plane 1");
    // The empty box's hint shows whole beside its clear button.
    QLineEdit* box = f.codeText();
    const int hint = box->fontMetrics().horizontalAdvance(box->placeholderText());
    EXPECT_GE(box->width(), hint + 2 * box->style()->pixelMetric(QStyle::PM_SmallIconSize)) << hint;
    // The same window comes back the next time.
    window->findAction()->trigger();
    EXPECT_EQ(window->findWindow(), &f);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MapsFindTest, FindIsOffWithoutAGameFolder) {
    window.reset();
    programDir.writeText(settingsName(), "");
    start();
    EXPECT_FALSE(window->findAction()->isEnabled());
    EXPECT_FALSE(window->editMenu()->menuAction()->isEnabled());
}

TEST_F(MapsFindTest, ListsEveryMapAndCellWithTheCountPerMap) {
    FindWindow& f = find(1, QStringLiteral("key"));
    const QTreeWidget* results = f.results();
    EXPECT_EQ(column(results, 0), (std::vector<std::string>{"Map 0", "Map 2"}));
    EXPECT_EQ(column(results, 1), (std::vector<std::string>{"3 cells", "3 cells"}));
    EXPECT_EQ(children(results->topLevelItem(0)),
              (std::vector<std::string>{"Map 0 (1, 1)", "Map 0 (2, 2)", "Map 0 (40, 7)"}));
    EXPECT_EQ(children(results->topLevelItem(1)),
              (std::vector<std::string>{"Map 2 (1, 1)", "Map 2 (2, 2)", "Map 2 (40, 7)"}));
    EXPECT_EQ(f.summary()->text().toStdString(), "6 cells on 2 maps.");

    // Plane-1 code 2 lies on the diagonal of map 1 alone.
    find(1, QStringLiteral("2"));
    ASSERT_EQ(results->topLevelItemCount(), 1);
    EXPECT_EQ(results->topLevelItem(0)->text(1).toStdString(), "64 cells");
    EXPECT_EQ(results->topLevelItem(0)->child(63)->text(0).toStdString(), "Map 1 (63, 63)");
    EXPECT_EQ(f.summary()->text().toStdString(), "64 cells on 1 map.");

    // A door: one cell.
    find(1, QStringLiteral("0x09"));
    EXPECT_EQ(column(results, 1), (std::vector<std::string>{"1 cell", "1 cell"}));
}

TEST_F(MapsFindTest, ResultsFollowEditsUndoAndRedo) {
    // Plane-1 code 2 lies on the diagonal of map 1 alone; a cell of it painted on map 2.
    FindWindow& f = find(1, QStringLiteral("2"));
    const QTreeWidget* results = f.results();
    f.codeText()->setText(QStringLiteral("typed, not searched"));
    GameEdits edits;
    MapCellTable cells = legendMapCells();
    cells[5 * kMapSide + 9] = static_cast<uint16_t>((cells[5 * kMapSide + 9] & 0xFF) | (2 << 8));
    edits.maps[{1, 2}] = std::make_shared<const MapCellTable>(cells);
    window->applyEdit("Pencil 1 cell", edits);
    EXPECT_EQ(column(results, 0), (std::vector<std::string>{"Map 1", "Map 2"}));
    EXPECT_EQ(children(results->topLevelItem(1)), (std::vector<std::string>{"Map 2 (9, 5)"}));
    EXPECT_EQ(f.summary()->text().toStdString(), "65 cells on 2 maps.");
    window->undoEdit();
    EXPECT_EQ(column(results, 0), (std::vector<std::string>{"Map 1"}));
    window->redoEdit();
    EXPECT_EQ(column(results, 0), (std::vector<std::string>{"Map 1", "Map 2"}));
}

TEST_F(MapsFindTest, ChoosingAResultShowsTheMapWithTheCellSelected) {
    window->panelActions()[layout::kImagesPanel]->trigger();
    FindWindow& f = find(1, QStringLiteral("Key"));
    QTreeWidget* results = f.results();
    results->setCurrentItem(results->topLevelItem(1)->child(2));  // Map 2 (40, 7)
    EXPECT_EQ(window->currentPanel(), layout::kMapsPanel);
    EXPECT_EQ(maps().mapList().selectedIndex(), 2);
    ASSERT_TRUE(maps().selectedCell().has_value());
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{40, 7}));
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(),
              "x 40, y 7 | plane 0: 1 (0x01) Floor | plane 1: 5 (0x05) Key");

    // The keys step through the results; a map's row shows its first cell.
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Up);
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{2, 2}));
    results->setCurrentItem(results->topLevelItem(0));
    EXPECT_EQ(maps().mapList().selectedIndex(), 0);
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{1, 1}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(MapsFindTest, AFoundCellIsScrolledIntoTheMiddleOfTheArea) {
    maps().setZoom(6);
    FindWindow& f = find(0, QStringLiteral("200"));  // (63, 63) of maps 0 and 2
    f.results()->setCurrentItem(f.results()->topLevelItem(1)->child(0));
    EXPECT_EQ(maps().mapList().selectedIndex(), 2);
    const QRect cell = maps().mapPicture()->cellArea({63, 63});
    const QRect seen(maps().mapPicture()->mapFrom(maps().mapArea()->viewport(), QPoint(0, 0)),
                     maps().mapArea()->viewport()->size());
    EXPECT_TRUE(seen.intersects(cell));

    // One that can be: its middle is the middle of the area, whichever way the map was scrolled.
    for (const int from : {0, 100000}) {
        maps().mapArea()->horizontalScrollBar()->setValue(from);
        maps().mapArea()->verticalScrollBar()->setValue(from);
        FindWindow& keys = find(1, QStringLiteral("Key"));
        keys.results()->setCurrentItem(keys.results()->topLevelItem(0)->child(2));  // Map 0 (40, 7)
        const QPoint middle = maps().mapPicture()->cellArea({40, 7}).center();
        const QSize room = maps().mapArea()->viewport()->size();
        EXPECT_NEAR(middle.x() - maps().mapArea()->horizontalScrollBar()->value(), room.width() / 2, 1) << from;
        EXPECT_NEAR(middle.y() - maps().mapArea()->verticalScrollBar()->value(), room.height() / 2, 1) << from;
    }
}

TEST_F(MapsFindTest, NothingFoundAndMistakesAreSaidInTheWindow) {
    const struct {
        int plane;
        const char* text;
        const char* summary;
    } cases[] = {
        {0, "0x10", "No map holds it."},
        {1, "Lava", "Error 9: no code of plane 1 is named \"Lava\"."},
        {0, "Key", "Error 9: no code of plane 0 is named \"Key\"."},
        {0, "300", "Error 9: code 300: a code is a number from 0 to 255 (0x00 to 0xFF)."},
        {1, "", "Error 9: a search needs a code or a name."},
    };
    for (const auto& c : cases) {
        FindWindow& f = find(c.plane, QString::fromUtf8(c.text));
        EXPECT_EQ(f.results()->topLevelItemCount(), 0) << c.text;
        EXPECT_EQ(f.summary()->text().toStdString(), c.summary);
    }
    EXPECT_TRUE(fake.messages.empty());
    // An archive gone since the folder was opened: its error, and the maps on show stay.
    std::filesystem::remove(gameDir.file("MAP.1"));
    FindWindow& f = find(1, QStringLiteral("Key"));
    EXPECT_EQ(f.summary()->text().toStdString(), "Error 53: " + gameDir.file("MAP.1") + " not found.");
    EXPECT_TRUE(maps().hasMap());
}

TEST_F(MapsFindTest, ResultsOfAnotherEpisodeAreForgotten) {
    FindWindow& f = find(1, QStringLiteral("Key"));
    ASSERT_EQ(f.results()->topLevelItemCount(), 2);
    window->episodeActions()[0]->trigger();  // the episode is read anew
    EXPECT_EQ(f.results()->topLevelItemCount(), 0);
    EXPECT_TRUE(f.summary()->text().isEmpty());
}

TEST_F(MapsFindTest, AnotherEpisodeIsSearchedWithItsOwnNames) {
    window.reset();
    writeGameFolder(gameDir, GameFolderOptions::allEpisodes());
    programDir.writeText("Episode2.gfm", "[Plane 1]\r\n3=L," + std::string(49, 'E') + ",Lamp\r\n");
    start();
    showWindow();
    FindWindow& f = openFind();
    window->episodeActions()[1]->trigger();
    f.planeChoice()->setCurrentIndex(1);
    QAbstractItemModel* offered = f.codeText()->completer()->model();
    ASSERT_EQ(offered->rowCount(), 1);
    EXPECT_EQ(offered->index(0, 0).data().toString().toStdString(), "Lamp");
    // Episode 2 has three maps; plane-1 code 3 lies on the diagonal of map 2.
    find(1, QStringLiteral("lamp"));
    ASSERT_EQ(f.results()->topLevelItemCount(), 1);
    EXPECT_EQ(f.results()->topLevelItem(0)->text(0).toStdString(), "Map 2");
    EXPECT_EQ(f.results()->topLevelItem(0)->text(1).toStdString(), "64 cells");
    f.results()->setCurrentItem(f.results()->topLevelItem(0)->child(5));
    EXPECT_EQ(maps().mapList().selectedIndex(), 2);
    EXPECT_EQ(*maps().selectedCell(), (MapCellPos{5, 5}));
}

TEST_F(MapsFindTest, AWindowWithoutAnEpisodeCannotSearch) {
    FindWindow& f = find(1, QStringLiteral("Key"));
    window->setControlsEnabled(false);  // as after a folder that failed to open
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(f.results()->topLevelItemCount(), 0);
    window->setControlsEnabled(true);
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(MapsFindTest, TheNamesOfThePlaneAreOffered) {
    FindWindow& f = openFind();
    const auto offered = [&f] {
        std::vector<std::string> names;
        QAbstractItemModel* model = f.codeText()->completer()->model();
        for (int i = 0; i < model->rowCount(); ++i) names.push_back(model->index(i, 0).data().toString().toStdString());
        return names;
    };
    // Defined names only, in code order: plane 0's code 7 has an empty name, plane 1's code 0 is
    // never drawn.
    EXPECT_EQ(offered(), (std::vector<std::string>{"Floor", "Wall"}));
    f.planeChoice()->setCurrentIndex(1);
    EXPECT_EQ(offered(), (std::vector<std::string>{"Key", "Door, locked"}));
}

TEST_F(MapsFindTest, TheLegendSortsByAnyColumn) {
    // The legend map: (plane, code, count) 0 0 1, 0 1 4030, 0 2 64, 0 200 1, 1 5 3, 1 9 1, 1 255 1.
    QTreeWidget* legend = maps().legend();
    EXPECT_EQ(column(legend, 1),
              (std::vector<std::string>{"0 (0x00)", "1 (0x01)", "2 (0x02)", "200 (0xC8)", "5 (0x05)", "9 (0x09)",
                                        "255 (0xFF)"}));
    clickHeader(3);  // Cells: as numbers, ties in plane-then-code order
    EXPECT_EQ(column(legend, 3), (std::vector<std::string>{"1", "1", "1", "1", "3", "64", "4030"}));
    EXPECT_EQ(column(legend, 2), (std::vector<std::string>{"Nothing", "Unknown", "Door, locked", "Unknown", "Key",
                                                           "Wall", "Floor"}));
    clickHeader(3);  // again: the other way
    EXPECT_EQ(column(legend, 3).front(), "4030");
    clickHeader(1);  // Code: as numbers, not as text
    EXPECT_EQ(column(legend, 1), (std::vector<std::string>{"0 (0x00)", "1 (0x01)", "2 (0x02)", "5 (0x05)",
                                                           "9 (0x09)", "200 (0xC8)", "255 (0xFF)"}));
    clickHeader(2);  // Name, without regard to case
    EXPECT_EQ(column(legend, 2), (std::vector<std::string>{"Door, locked", "Floor", "Key", "Nothing", "Unknown",
                                                           "Unknown", "Wall"}));
    // A row chosen after sorting still marks its own code's cells: Key, (1, 1), (2, 2), (40, 7).
    legend->setCurrentItem(legend->topLevelItem(2));
    EXPECT_EQ(maps().mapPicture()->highlightedCells(), (std::vector<int>{64 + 1, 128 + 2, 7 * 64 + 40}));
    // Another map keeps the order chosen.
    clickRow(maps().mapList().widget(), 1);
    const std::vector<std::string> names = column(legend, 2);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(MapsFindTest, TheLegendFilterKeepsTheRowsWhoseCodeOrNameHoldsIt) {
    QLineEdit* filter = maps().legendFilter();
    QTreeWidget* legend = maps().legend();
    const struct {
        const char* text;
        std::vector<std::string> codes;
    } cases[] = {
        {"un", {"200 (0xC8)", "255 (0xFF)"}},  // Unknown, in any case
        {"WALL", {"2 (0x02)"}},
        {"0x0", {"0 (0x00)", "1 (0x01)", "2 (0x02)", "5 (0x05)", "9 (0x09)"}},
        {"200", {"200 (0xC8)"}},
        {", l", {"9 (0x09)"}},
        {"lava", {}},
        {"", {"0 (0x00)", "1 (0x01)", "2 (0x02)", "200 (0xC8)", "5 (0x05)", "9 (0x09)", "255 (0xFF)"}},
    };
    for (const auto& c : cases) {
        QTest::keyClick(filter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(filter, Qt::Key_Delete);
        QTest::keyClicks(filter, QString::fromUtf8(c.text));
        EXPECT_EQ(column(legend, 1), c.codes) << c.text;
    }
    // A chosen row that the filter hides marks no cells any more.
    legend->setCurrentItem(legend->topLevelItem(4));  // Key
    EXPECT_EQ(maps().mapPicture()->highlightedCells().size(), 3u);
    filter->setText(QStringLiteral("wall"));
    EXPECT_TRUE(maps().mapPicture()->highlightedCells().empty());
    // The filter stays for the next map: map 1 has no wall by name (its codes are 0 to 7 and 2).
    filter->setText(QStringLiteral("floor"));
    clickRow(maps().mapList().widget(), 1);
    EXPECT_EQ(column(legend, 1), (std::vector<std::string>{"1 (0x01)"}));
}

TEST_F(MapsFindTest, ThePanelShowsItsZoomAndFitsTheMap) {
    QLabel* label = maps().zoomLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Zoom 1\u00D7"));
    window->zoomInAction()->trigger();
    window->zoomInAction()->trigger();
    EXPECT_EQ(label->text(), QStringLiteral("Zoom 3\u00D7"));
    // At the default size the area holds the map at 1x only.
    EXPECT_TRUE(window->zoomToFitAction()->isEnabled());
    window->zoomToFitAction()->trigger();
    EXPECT_EQ(maps().zoom(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("Zoom 1\u00D7"));
    // 460 pixels more each way for the map: 908 x 908 holds it at 2x, not 3x. The legend's column
    // takes its share of a wider window until its names show whole; that share comes on top.
    const int legendWidth = maps().legend()->width();
    window->resize(window->defaultSize() + QSize(460, 460));
    QApplication::processEvents();
    const int legendShare = maps().legend()->width() - legendWidth;
    window->resize(window->defaultSize() + QSize(460 + legendShare, 460));
    QApplication::processEvents();
    ASSERT_EQ(maps().mapArea()->viewport()->size(), QSize(908, 908));
    QTest::mouseClick(maps().zoomFitButton(), Qt::LeftButton);
    EXPECT_EQ(maps().zoom(), 2);
    EXPECT_EQ(maps().mapArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(maps().mapArea()->verticalScrollBar()->maximum(), 0);
    window->zoomInAction()->trigger();
    window->zoomToFitAction()->trigger();
    EXPECT_EQ(maps().zoom(), 2);
    // Only the width counts as much as the height: a wide, low window still fits at 1x.
    window->resize(window->defaultSize() + QSize(900, 100));
    QApplication::processEvents();
    window->zoomToFitAction()->trigger();
    EXPECT_EQ(maps().zoom(), 1);
}

TEST_F(MapsFindTest, ZoomToFitOnWallsSpritesFitsThePicture) {
    window->panelActions()[layout::kImagesPanel]->trigger();
    ImagesPanel& images = *window->imagesPanel();
    window->zoomInAction()->trigger();
    EXPECT_NE(images.zoom(), 0);
    window->zoomToFitAction()->trigger();
    EXPECT_EQ(images.zoom(), 0);  // 0: the whole factor that fits
    window->panelActions()[layout::kSoundsPanel]->trigger();
    EXPECT_FALSE(window->zoomToFitAction()->isEnabled());
}

}  // namespace
}  // namespace gf::test
