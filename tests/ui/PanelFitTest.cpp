// Tests that the panels' controls each have a place of their own inside their panel at every
// window size, in the order the window shows them, and that the group list shows its longest
// names whole without scrolling sideways.
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "fixtures/LegendMap.h"
#include "gamedata/SoundArchive.h"
#include "ui/WaveformView.h"

namespace gf::test {
namespace {

// A widget's rectangle in the coordinates of one of its ancestors.
QRect rectIn(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The controls of a panel, each of which must be seen whole and apart from the others.
std::vector<QWidget*> controlsOf(const MainWindow& w, int panel) {
    const MapsPanel& maps = *w.mapsPanel();
    const ImagesPanel& images = *w.imagesPanel();
    const SoundsPanel& sounds = *w.soundsPanel();
    switch (panel) {
        case layout::kMapsPanel:
            return {maps.mapList().widget(), maps.mapArea(), maps.legendFilter(), maps.legend(),
                    maps.zoomLabel(),         maps.zoomFitButton(), maps.cellInfo()};
        case layout::kImagesPanel:
            return {images.groupList().widget(), images.imageList().widget(), images.picture(),
                    images.codesLabel(),         images.codesView(),          images.detailsLabel(),
                    images.zoomOutButton(),      images.zoomInButton(),       images.zoomFitButton(),
                    images.zoomLabel()};
        default:
            return {sounds.soundList().widget(), sounds.playButton(), sounds.stopButton(), sounds.statusLabel(),
                    sounds.detailsTable(),       sounds.waveform()};
    }
}

class PanelFitTest : public WindowTest {
protected:
    // IMG.1 with every group from 1 to 511, each of one 1 x 1 image.
    void writeEveryGroup() {
        std::vector<demo::GroupSpec> groups;
        for (int g = 1; g <= 511; ++g) {
            demo::GroupSpec group;
            group.number = g;
            demo::ImageSpec image;
            image.width = image.height = 1;
            image.pixels = {static_cast<uint8_t>(g)};
            group.images = {image};
            groups.push_back(group);
        }
        gameDir.write("IMG.1", demo::buildImageArchive(groups));
    }

    // Every control of every panel lies inside the panel's frame, has room of its own and is
    // seen; so does every other widget of the panel that is not scrolled content.
    void expectEveryControlInItsPlace() {
        MainWindow& w = *window;
        for (int p = 0; p < layout::kPanelCount; ++p) {
            w.panelActions()[p]->trigger();
            QApplication::processEvents();
            Panel* panel = w.panels()[p];
            const QRect inside = panel->contentsRect();
            const std::vector<QWidget*> controls = controlsOf(w, p);
            for (size_t i = 0; i < controls.size(); ++i) {
                const QRect at = rectIn(controls[i], panel);
                SCOPED_TRACE(panel->title().toStdString() + " / " + controls[i]->objectName().toStdString());
                EXPECT_TRUE(controls[i]->isVisible());
                EXPECT_GE(at.width(), 16);
                EXPECT_GE(at.height(), 12);
                EXPECT_TRUE(inside.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(at.intersects(rectIn(controls[j], panel))) << controls[j]->objectName().toStdString();
            }
            std::vector<QWidget*> scrolled;
            for (QAbstractScrollArea* area : panel->findChildren<QAbstractScrollArea*>()) scrolled.push_back(area->viewport());
            for (QWidget* widget : panel->findChildren<QWidget*>()) {
                if (!widget->isVisible()) continue;
                if (std::any_of(scrolled.begin(), scrolled.end(), [&](QWidget* v) { return v->isAncestorOf(widget); }))
                    continue;
                EXPECT_TRUE(inside.contains(rectIn(widget, panel)))
                    << panel->title().toStdString() << " / " << widget->metaObject()->className();
            }
        }
    }
};

TEST_F(PanelFitTest, AtTheDefaultSizeTheMapIsShownWholeWithTheListLeftAndTheLegendRight) {
    MainWindow& w = startOn();
    showWindow();
    const MapsPanel& maps = *w.mapsPanel();
    // Pixel for pixel at zoom 1: no frame eats into the 448 x 448, and no scroll bar is needed.
    EXPECT_EQ(maps.zoom(), 1);
    EXPECT_EQ(maps.mapArea()->viewport()->size(), QSize(448, 448));
    EXPECT_EQ(maps.mapPicture()->geometry(), QRect(0, 0, 448, 448));
    EXPECT_FALSE(maps.mapArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(maps.mapArea()->verticalScrollBar()->isVisible());

    const QRect list = rectIn(maps.mapList().widget(), w.mapsPanel());
    const QRect map = rectIn(maps.mapArea(), w.mapsPanel());
    const QRect legend = rectIn(maps.legend(), w.mapsPanel());
    const QRect cell = rectIn(maps.cellInfo(), w.mapsPanel());
    const QRect filter = rectIn(maps.legendFilter(), w.mapsPanel());
    const QRect zoom = rectIn(maps.zoomLabel(), w.mapsPanel());
    const QRect fit = rectIn(maps.zoomFitButton(), w.mapsPanel());
    EXPECT_LT(list.right(), map.left());
    EXPECT_LT(map.right(), legend.left());
    EXPECT_EQ(list.top(), map.top());
    // The legend's column, top to bottom: its filter, the legend, the zoom with Zoom to Fit
    // beside it, the selected cell.
    EXPECT_EQ(filter.top(), map.top());
    EXPECT_EQ(filter.left(), legend.left());
    EXPECT_LT(filter.bottom(), legend.top());
    EXPECT_LT(legend.bottom(), zoom.top());
    EXPECT_EQ(zoom.left(), legend.left());
    EXPECT_LT(zoom.right(), fit.left());
    EXPECT_LE(fit.right(), legend.right());
    EXPECT_LT(std::max(zoom.bottom(), fit.bottom()), cell.top());
    EXPECT_EQ(cell.left(), legend.left());
    EXPECT_GE(legend.width(), 200);
    EXPECT_GE(legend.height(), 250);
}

TEST_F(PanelFitTest, OtherPanelsShowTheirControlsInReadingOrder) {
    MainWindow& w = startOn();
    showWindow();
    w.panelActions()[layout::kImagesPanel]->trigger();
    const ImagesPanel& images = *w.imagesPanel();
    const auto at = [&](QWidget* widget) { return rectIn(widget, w.imagesPanel()); };
    // The lists side by side, then the picture; under it the codes, the details and the zoom.
    EXPECT_LT(at(images.groupList().widget()).right(), at(images.imageList().widget()).left());
    EXPECT_LT(at(images.imageList().widget()).right(), at(images.picture()).left());
    EXPECT_LT(at(images.picture()).bottom(), at(images.codesLabel()).top());
    EXPECT_LT(at(images.codesLabel()).bottom(), at(images.codesView()).top() + 4);
    EXPECT_LT(at(images.codesView()).bottom(), at(images.detailsLabel()).top());
    EXPECT_LT(at(images.detailsLabel()).bottom(), at(images.zoomOutButton()).top());
    EXPECT_LT(at(images.zoomOutButton()).right(), at(images.zoomInButton()).left());
    EXPECT_LT(at(images.zoomInButton()).right(), at(images.zoomFitButton()).left());
    EXPECT_LT(at(images.zoomFitButton()).right(), at(images.zoomLabel()).left());
    for (QWidget* below : std::vector<QWidget*>{images.codesLabel(), images.codesView(), images.detailsLabel(),
                                                images.zoomOutButton()})
        EXPECT_EQ(at(below).left(), at(images.picture()).left()) << below->objectName().toStdString();
    // The codes box holds the 90 codes without scrolling.
    EXPECT_FALSE(images.codesView()->verticalScrollBar()->isVisible());

    w.panelActions()[layout::kSoundsPanel]->trigger();
    const SoundsPanel& sounds = *w.soundsPanel();
    const auto on = [&](QWidget* widget) { return rectIn(widget, w.soundsPanel()); };
    EXPECT_LT(on(sounds.soundList().widget()).right(), on(sounds.playButton()).left());
    EXPECT_LT(on(sounds.playButton()).right(), on(sounds.stopButton()).left());
    EXPECT_LT(on(sounds.stopButton()).right(), on(sounds.statusLabel()).left());
    EXPECT_LT(on(sounds.playButton()).bottom(), on(sounds.detailsTable()).top());
    EXPECT_LT(on(sounds.detailsTable()).bottom(), on(sounds.waveform()).top());
    EXPECT_EQ(on(sounds.detailsTable()).left(), on(sounds.playButton()).left());
    EXPECT_EQ(on(sounds.waveform()).width(), on(sounds.detailsTable()).width());
}

TEST_F(PanelFitTest, EveryControlHasItsOwnPlaceInsideItsPanelAtEverySize) {
    MainWindow& w = startOn();
    showWindow();
    const QSize smallest = w.minimumSizeHint();
    EXPECT_LT(smallest.width(), w.defaultSize().width());
    EXPECT_LT(smallest.height(), w.defaultSize().height());
    for (const QSize& size : {smallest, QSize(1024, 768), QSize(1280, 900), QSize(1920, 1080), QSize(2560, 1440),
                              QSize(smallest.width(), 1440), QSize(2560, smallest.height())}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        w.resize(size);
        QApplication::processEvents();
        ASSERT_EQ(w.size(), size);
        expectEveryControlInItsPlace();
        // From the default size on, the map is never shown smaller than at zoom 1.
        const QSize viewport = w.mapsPanel()->mapArea()->viewport()->size();
        if (size.width() >= w.defaultSize().width()) {
            EXPECT_GE(viewport.width(), 448);
        }
        if (size.height() >= w.defaultSize().height()) {
            EXPECT_GE(viewport.height(), 448);
        }
    }
}

TEST_F(PanelFitTest, TheGroupListShowsGroup511WholeWithoutScrollingSideways) {
    writeGameFolder(gameDir);
    writeEveryGroup();
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    w.panelActions()[layout::kImagesPanel]->trigger();
    QListWidget* groups = w.imagesPanel()->groupList().widget();
    ASSERT_EQ(groups->count(), 511);
    groups->scrollToBottom();
    QApplication::processEvents();

    EXPECT_TRUE(groups->verticalScrollBar()->isVisible());
    EXPECT_EQ(groups->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(groups->horizontalScrollBar()->isVisible());
    // The text of the widest row fits the visible part of the list with the item's margins.
    const QListWidgetItem* last = groups->item(510);
    ASSERT_EQ(last->text().toStdString(), "Group 511");
    const int margin = groups->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, groups) + 1;
    const int textWidth = QFontMetrics(groups->font()).horizontalAdvance(last->text());
    EXPECT_LE(textWidth + 2 * margin, groups->viewport()->width())
        << textWidth << " + margins in " << groups->viewport()->width();
    // The font is still a readable one.
    EXPECT_GE(QFontInfo(groups->font()).pointSizeF(), 6.0);
}

// The legend map of the fixtures with a long name for the locked door.
constexpr const char* kLongName = "Door, locked, opens with the key from the cellar";

TEST_F(PanelFitTest, AWiderWindowShowsTheLegendsLongNamesWhole) {
    writeGameFolder(gameDir);
    gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells()}));
    std::string symbols = kLegendMapSymbols;
    symbols.replace(symbols.find("Door, locked"), std::string("Door, locked").size(), kLongName);
    programDir.writeText("Episode1.gfm", symbols);
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    QTreeWidget* legend = w.mapsPanel()->legend();
    const QList<QTreeWidgetItem*> rows = legend->findItems(QString::fromUtf8(kLongName), Qt::MatchExactly, 2);
    ASSERT_EQ(rows.size(), 1);
    // The name's text, its swatch and a margin either side are what the column must hold.
    const int margin = legend->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend) + 1;
    const int nameWidth = QFontMetrics(legend->font()).horizontalAdvance(rows.front()->text(2)) +
                          legend->iconSize().width() + 2 * margin;
    const int defaultLegendWidth = legend->width();
    ASSERT_LT(legend->header()->sectionSize(2), nameWidth);  // cut at the default size

    for (const QSize& size : {QSize(1920, 1080), QSize(2560, 1440)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        w.resize(size);
        QApplication::processEvents();
        EXPECT_GE(legend->header()->sectionSize(2), nameWidth);
        // The map takes the rest, and stays left of the legend.
        const QRect map(w.mapsPanel()->mapArea()->mapTo(w.mapsPanel(), QPoint(0, 0)), w.mapsPanel()->mapArea()->size());
        EXPECT_LT(map.right(), legend->mapTo(w.mapsPanel(), QPoint(0, 0)).x());
        EXPECT_GT(map.width(), legend->width());
    }
    // Wide enough, and no wider: beyond the name at most the room of a scroll bar the legend
    // does not need and a few pixels.
    const int scrollBar = legend->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, legend);
    EXPECT_LE(legend->header()->sectionSize(2), nameWidth + scrollBar + 3 * margin + 4);
    w.resize(w.defaultSize());
    QApplication::processEvents();
    EXPECT_EQ(legend->width(), defaultLegendWidth);
}

TEST_F(PanelFitTest, AtTheDefaultSizeTheDemosLegendShowsEveryNameButTheLongestWhole) {
    demo::writeDemoGame(gameDir.path());
    demo::writeDemoSymbols(programDir.path());
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    ASSERT_EQ(w.size(), w.defaultSize());
    QTreeWidget* legend = w.mapsPanel()->legend();
    const QFontMetrics metrics(legend->font());
    const int margin = legend->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, legend) + 1;
    const int room = legend->header()->sectionSize(2) - legend->iconSize().width() - 2 * margin;
    // Every map of the first episode, each with its own walls and things.
    for (int map = 0; map < w.mapsPanel()->mapList().widget()->count(); ++map) {
        w.mapsPanel()->mapList().widget()->setCurrentRow(map);
        QApplication::processEvents();
        ASSERT_GT(legend->topLevelItemCount(), 0);
        for (int row = 0; row < legend->topLevelItemCount(); ++row) {
            const QString name = legend->topLevelItem(row)->text(2);
            if (name == QStringLiteral("Door, locked, opens with the key")) continue;
            EXPECT_LE(metrics.horizontalAdvance(name), room) << "map " << map << ": " << name.toStdString();
        }
    }
}

TEST_F(PanelFitTest, UnknownCodesHaveAFramedSwatchInTheLegend) {
    writeGameFolder(gameDir);
    gameDir.write("MAP.1", demo::buildMapArchive({legendMapCells()}));
    programDir.writeText("Episode1.gfm", kLegendMapSymbols);
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    QTreeWidget* legend = w.mapsPanel()->legend();
    const QList<QTreeWidgetItem*> unknown = legend->findItems(QStringLiteral("Unknown"), Qt::MatchExactly, 2);
    ASSERT_EQ(unknown.size(), 2);  // codes 200 and 255
    const QSize side = legend->iconSize();
    const QImage swatch = unknown.front()->icon(2).pixmap(side).toImage();
    ASSERT_EQ(swatch.size(), side);
    const QRgb white = kUnknownWhite & 0xFFFFFF;
    // White inside, and a border around it that is not: it shows on the list's white.
    EXPECT_EQ(swatch.pixel(side.width() / 2, side.height() / 2) & 0xFFFFFF, white);
    for (const QPoint& edge : {QPoint(0, 0), QPoint(side.width() - 1, 0), QPoint(0, side.height() - 1),
                               QPoint(side.width() / 2, side.height() - 1)}) {
        const QColor colour(swatch.pixel(edge));
        EXPECT_LT(colour.lightness(), 200) << edge.x() << "," << edge.y();
    }
}

TEST_F(PanelFitTest, TheSoundListShowsTheLongestEntryNameWhole) {
    writeGameFolder(gameDir);
    // The bank as the directory's last entry: "InstBank 159", the longest name there can be.
    std::vector<std::pair<int, Bytes>> entries = fixtureSoundEntries();
    entries.push_back({kSoundEntryCount - 1, fixtureSoundEntry(kFixtureSoundInstrumentBank)});
    gameDir.write("SND.DAT", demo::buildSoundArchive(entries));
    rememberFolder(gameDir.path());
    MainWindow& w = start();
    showWindow();
    w.panelActions()[layout::kSoundsPanel]->trigger();
    QListWidget* sounds = w.soundsPanel()->soundList().widget();
    const QList<QListWidgetItem*> longest = sounds->findItems(QStringLiteral("InstBank 159"), Qt::MatchExactly);
    ASSERT_EQ(longest.size(), 1);
    const int margin = sounds->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sounds) + 1;
    const int textWidth = QFontMetrics(sounds->font()).horizontalAdvance(longest.front()->text());
    const int room = sounds->viewport()->width() -
                     sounds->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sounds);  // room for a scroll bar too
    EXPECT_LE(textWidth + 2 * margin, room) << textWidth << " + margins in " << room;
    EXPECT_EQ(sounds->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace gf::test
