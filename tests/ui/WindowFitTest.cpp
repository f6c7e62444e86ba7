// Tests that the window fits a small screen, at scale 1 and at scale 2 (the second run of this test
// program sets QT_SCALE_FACTOR=2): its smallest size, and every control seen whole at that size.
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using WindowFitTest = WindowTest;

// A widget's rectangle in the coordinates of one of its ancestors.
QRect rectIn(const QWidget* widget, const QWidget* ancestor) {
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The screens the window must fit, in device pixels: 1024 x 700 at scale 1, 1600 x 1000 at 2.
QSize screenInPixels(qreal scale) { return scale >= 2 ? QSize(1600, 1000) : QSize(1024, 700); }

TEST_F(WindowFitTest, AtItsSmallestSizeTheWindowFitsTheScreenAndShowsEveryControlWhole) {
    MainWindow& w = startOn();
    showWindow();
    const qreal scale = w.devicePixelRatioF();
    SCOPED_TRACE("scale " + std::to_string(scale));
    const QSize screen = screenInPixels(scale);
    const QSize smallest = w.minimumSizeHint();
    EXPECT_LE(smallest.width() * scale, screen.width());
    EXPECT_LE(smallest.height() * scale, screen.height());

    w.resize(QSize(1, 1));
    QApplication::processEvents();
    ASSERT_EQ(w.size(), smallest);
    // The bars of the window are inside it.
    const QRect inWindow = w.rect();
    for (QWidget* bar : {static_cast<QWidget*>(w.menuBar()), static_cast<QWidget*>(w.statusBar())}) {
        EXPECT_TRUE(inWindow.contains(rectIn(bar, &w))) << bar->metaObject()->className();
        EXPECT_GE(bar->height(), bar->minimumSizeHint().height()) << bar->metaObject()->className();
    }
    for (int p = 0; p < layout::kPanelCount; ++p) {
        w.panelActions()[p]->trigger();
        QApplication::processEvents();
        Panel* panel = w.panels()[p];
        SCOPED_TRACE(panel->title().toStdString());
        EXPECT_TRUE(inWindow.contains(rectIn(panel, &w)));
        const QRect inside = panel->contentsRect();
        std::vector<QWidget*> scrolled;
        for (QAbstractScrollArea* area : panel->findChildren<QAbstractScrollArea*>())
            scrolled.push_back(area->viewport());
        // Every control not scrolled inside an area: in the panel, and at least as large as it asks
        // to be at the least.
        for (QWidget* widget : panel->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow()) continue;
            if (std::any_of(scrolled.begin(), scrolled.end(), [&](QWidget* v) { return v->isAncestorOf(widget); }))
                continue;
            const std::string name =
                widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")";
            EXPECT_TRUE(inside.contains(rectIn(widget, panel))) << name;
            if (qobject_cast<QAbstractScrollArea*>(widget) == nullptr && widget->minimumSizeHint().isValid()) {
                // A minimum of its own (a narrow button) stands for the hint, as in the layouts.
                const QSize least(widget->minimumWidth() > 0 ? widget->minimumWidth() : widget->minimumSizeHint().width(),
                                  widget->minimumHeight() > 0 ? widget->minimumHeight() : widget->minimumSizeHint().height());
                EXPECT_GE(widget->width(), least.width()) << name;
                EXPECT_GE(widget->height(), least.height()) << name;
            }
        }
    }
    // What does not fit the legend scrolls into view: its last column can be reached.
    w.panelActions()[layout::kMapsPanel]->trigger();
    QApplication::processEvents();
    QTreeWidget* legend = w.mapsPanel()->legend();
    const int columnsWidth = legend->header()->length();
    if (columnsWidth > legend->viewport()->width())
        EXPECT_GE(legend->horizontalScrollBar()->maximum(), columnsWidth - legend->viewport()->width());
    // The seek slider and the Zoom to Fit button can be used.
    EXPECT_GE(w.mapsPanel()->zoomFitButton()->width(), w.mapsPanel()->zoomFitButton()->minimumSizeHint().width());
    w.panelActions()[layout::kSoundsPanel]->trigger();
    QApplication::processEvents();
    EXPECT_GE(w.soundsPanel()->positionSlider()->width(), 40);
}

TEST_F(WindowFitTest, AWindowLargerThanTheScreenIsShrunkAndMovedOntoIt) {
    MainWindow& w = startOn();
    const qreal scale = w.devicePixelRatioF();
    const QSize screen = screenInPixels(scale) / scale;
    const QRect available(QPoint(0, 0), screen - QSize(0, 40));  // a panel along the bottom
    w.move(200, 300);
    w.fitIntoScreen(available);
    EXPECT_TRUE(available.contains(w.geometry()))
        << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x" << w.height();
    EXPECT_EQ(w.size(), w.defaultSize().boundedTo(available.size()).expandedTo(w.minimumSizeHint()));
    // Its own resize is not one the user made: nothing goes to the settings for it.
    EXPECT_FALSE(w.sizeChangedByUser());
    // A window that fits stays where and as large as it is.
    const QRect before = w.geometry();
    w.fitIntoScreen(QRect(0, 0, 4000, 3000));
    EXPECT_EQ(w.geometry(), before);
}

}  // namespace
}  // namespace gf::test
