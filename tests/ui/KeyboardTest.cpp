// The window without a mouse: every menu command has an access key of its own in its menu, and
// Tab reaches every control of the panel on show.
#include <set>

#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using KeyboardTest = WindowTest;

// The access key of a caption ("E&xit": 'x'), lower case; 0 for none. "&&" is a plain '&'.
QChar accessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

// Every command of menu and of the menus under it must have an access key no other command of
// its own menu has.
void expectUniqueAccessKeys(const QMenu* menu, std::set<std::string>& menusSeen) {
    const std::string menuName = menu->title().toStdString();
    menusSeen.insert(menuName);
    std::map<QChar, QString> taken;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QChar key = accessKey(action->text());
        EXPECT_FALSE(key.isNull()) << menuName << ": " << action->text().toStdString() << " has no access key";
        if (key.isNull()) continue;
        const auto [at, isNew] = taken.emplace(key, action->text());
        EXPECT_TRUE(isNew) << menuName << ": " << action->text().toStdString() << " and "
                           << at->second.toStdString() << " share " << QString(key).toStdString();
        if (action->menu() != nullptr) expectUniqueAccessKeys(action->menu(), menusSeen);
    }
}

TEST_F(KeyboardTest, EveryMenuCommandHasAnAccessKeyOfItsOwnInItsMenu) {
    MainWindow& w = startOn();
    std::set<std::string> menusSeen;
    std::map<QChar, QString> menusTaken;
    for (const QAction* top : w.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr) << top->text().toStdString();
        const QChar key = accessKey(top->text());
        EXPECT_FALSE(key.isNull()) << top->text().toStdString();
        EXPECT_TRUE(menusTaken.emplace(key, top->text()).second) << top->text().toStdString();
        expectUniqueAccessKeys(top->menu(), menusSeen);
    }
    // The walk saw the menus there are.
    for (const char* menu : {"&File", "&View", "&Help"}) EXPECT_EQ(menusSeen.count(menu), 1u) << menu;
}

TEST_F(KeyboardTest, AccessKeysOfTheCommandsThatHadNone) {
    MainWindow& w = startOn();
    EXPECT_EQ(w.exportAllAction()->text().toStdString(), "Export &All");
    // Plane 1 Only no longer shares P with Palette, nor 1 with Episode 1.
    EXPECT_EQ(accessKey(w.planeActions()[1]->text()), QLatin1Char('l'));
    EXPECT_EQ(accessKey(w.paletteAction()->text()), QLatin1Char('p'));
}

// The widgets Tab visits from the focus now, once round the window.
std::vector<QWidget*> tabRound(MainWindow& w) {
    std::vector<QWidget*> seen;
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == first) break;
        seen.push_back(now);
    }
    (void)w;
    return seen;
}

TEST_F(KeyboardTest, TabReachesEveryControlOfThePanelOnShow) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The Stop button only takes part while a sound plays: it is not enabled now.
    const std::vector<std::vector<QWidget*>> controls = {
        {w.mapsPanel()->mapList().widget(), w.mapsPanel()->mapPicture(), w.mapsPanel()->legendFilter(),
         w.mapsPanel()->legend(), w.mapsPanel()->zoomFitButton()},
        {w.imagesPanel()->groupList().widget(), w.imagesPanel()->imageList().widget(), w.imagesPanel()->picture(),
         w.imagesPanel()->codesView(),
         w.imagesPanel()->zoomInButton(), w.imagesPanel()->zoomFitButton()},
        {w.soundsPanel()->soundList().widget(), w.soundsPanel()->playButton(), w.soundsPanel()->detailsTable()},
    };
    for (int p = 0; p < layout::kPanelCount; ++p) {
        w.panelActions()[p]->trigger();
        controls[static_cast<size_t>(p)].front()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const std::vector<QWidget*> round = tabRound(w);
        for (QWidget* control : controls[static_cast<size_t>(p)]) {
            if (control == controls[static_cast<size_t>(p)].front()) continue;
            EXPECT_NE(std::find(round.begin(), round.end(), control), round.end())
                << w.panels()[p]->title().toStdString() << " / " << control->objectName().toStdString();
        }
        // Tab stays among what is on show.
        for (QWidget* visited : round) EXPECT_TRUE(visited->isVisible()) << visited->objectName().toStdString();
    }
}

TEST_F(KeyboardTest, TheMapTakesArrowKeysWithoutAClickFirst) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.mapsPanel()->mapList().widget()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.mapsPanel()->mapPicture());
    QTest::keyClick(w.mapsPanel()->mapPicture(), Qt::Key_Right);
    EXPECT_TRUE(w.mapsPanel()->selectedCell().has_value());
}

// The map with the focus has a ring in the highlight colour along the edge of its area, laid over
// the area: the map's own pixels stay as drawn.
TEST_F(KeyboardTest, TheMapShowsItHasTheFocusWithoutChangingItsPixels) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    MapCanvas* map = w.mapsPanel()->mapPicture();
    QWidget* area = w.mapsPanel()->mapArea()->viewport();
    w.mapsPanel()->mapList().widget()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage drawn = map->grab().toImage();
    const QImage unfocused = area->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), map);
    const QImage focused = area->grab().toImage();
    const QRgb highlight = area->palette().color(QPalette::Highlight).rgb();
    const QPoint corners[] = {{0, 0}, {1, 1}, {area->width() - 1, 0}, {0, area->height() - 2},
                              {area->width() - 1, area->height() - 1}};
    for (const QPoint& at : corners) {
        EXPECT_EQ(focused.pixel(at), highlight) << at.x() << "," << at.y();
        EXPECT_NE(unfocused.pixel(at), highlight) << at.x() << "," << at.y();
    }
    const QRect inside = area->rect().adjusted(2, 2, -2, -2);
    EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
    EXPECT_EQ(map->grab().toImage(), drawn);
    // Tab on takes the ring away again.
    QTest::keyClick(map, Qt::Key_Tab);
    EXPECT_EQ(area->grab().toImage(), unfocused);
}

}  // namespace
}  // namespace gf::test
