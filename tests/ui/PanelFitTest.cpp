// Tests that the panels' controls lie inside their frames and that the group list shows its
// longest names whole without scrolling sideways.
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include "WindowFixture.h"

namespace gf::test {
namespace {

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
};

TEST_F(PanelFitTest, EveryControlLiesInsideItsPanelsFrame) {
    MainWindow& w = startOn();
    showWindow();
    for (int p = 0; p < layout::kPanelCount; ++p) {
        w.panelActions()[p]->trigger();
        Panel* panel = w.panels()[p];
        const QRect inside = panel->contentsRect();
        for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(panel->title().toStdString() + " / " + control->objectName().toStdString());
            const QRect at = control->geometry();
            EXPECT_GE(at.top(), inside.top());
            EXPECT_LE(at.bottom(), inside.bottom());
            EXPECT_GE(at.left(), inside.left());
            EXPECT_LE(at.right(), inside.right());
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

}  // namespace
}  // namespace gf::test
