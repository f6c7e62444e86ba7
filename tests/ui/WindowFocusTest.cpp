// Windows opened over the main window take the keyboard focus when they open and give it back to
// the main window when they close.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/ExportDialogs.h"
#include "ui/FindWindow.h"
#include "ui/PaletteView.h"
#include "ui/UiServices.h"

namespace gf::test {
namespace {

using WindowFocusTest = WindowTest;

bool becomesActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

TEST_F(WindowFocusTest, ThePaletteWindowComesToTheFrontWhenChosenAgain) {
    MainWindow& w = startOn();
    showWindow();
    w.paletteAction()->trigger();
    ASSERT_NE(w.paletteWindow(), nullptr);
    EXPECT_TRUE(becomesActive(w.paletteWindow()));
    // The user goes back to the main window; the palette stays open behind it.
    w.activateWindow();
    ASSERT_TRUE(becomesActive(&w));
    w.paletteAction()->trigger();
    EXPECT_TRUE(becomesActive(w.paletteWindow()));
}

// What a modal prompt found while it was open: whether it was the active window and where the
// keys went.
struct Seen {
    bool active = false;
    bool focusInside = false;  // the focus widget lies in the prompt
    QString focusText;         // the text of the focused button, if it is one
};

// Looks at the prompt once it is open and closes it; ok: accepts instead of closing.
void inspectPrompt(QWidget* context, Seen& seen) {
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, &seen] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (prompt == nullptr || QApplication::activeWindow() != prompt) return;  // not there yet
        timer->stop();
        seen.active = true;
        QWidget* focus = QApplication::focusWidget();
        seen.focusInside = focus != nullptr && focus->window() == prompt;
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) seen.focusText = button->text();
        if (auto* box = qobject_cast<QMessageBox*>(prompt))
            box->accept();
        else if (auto* dialog = qobject_cast<QDialog*>(prompt))
            dialog->reject();
    });
    timer->start(10);
    // Never left open, even when it does not become active.
    QTimer::singleShot(3000, context, [timer] {
        timer->stop();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
}

TEST_F(WindowFocusTest, AMessageTakesTheKeysAndGivesThemBackWhenItCloses) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(becomesActive(&w));
    const std::unique_ptr<UiServices> qt = makeQtUiServices();
    Seen seen;
    inspectPrompt(&w, seen);
    qt->showMessage(&w, {"Error", "Error: 53\r\nDescription: x not found.", MessageIcon::Stop, MessageButtons::Ok, {}});
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.focusInside);
    EXPECT_EQ(seen.focusText.remove(QLatin1Char('&')).toStdString(), "OK");
    EXPECT_TRUE(becomesActive(&w));
}

TEST_F(WindowFocusTest, ShowDetailsOfAMessageHasAnAccessKeyEitherWay) {
    MainWindow& w = startOn();
    showWindow();
    const std::unique_ptr<UiServices> qt = makeQtUiServices();
    std::vector<std::string> captions;
    QTimer::singleShot(50, &w, [&captions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (!button->text().contains(QStringLiteral("Details"))) continue;
            captions.push_back(button->text().toStdString());
            button->click();  // shows the details: the button is named again
            QApplication::processEvents();
            captions.push_back(button->text().toStdString());
        }
        box->accept();
    });
    qt->showMessage(&w, {"About", "Gloamfell Extractor", MessageIcon::None, MessageButtons::Ok, "the licences"});
    EXPECT_EQ(captions, (std::vector<std::string>{"Show &Details...", "Hide &Details..."}));
}

TEST_F(WindowFocusTest, TheImageFormatQuestionTakesTheKeysOnItsFirstChoice) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(becomesActive(&w));
    Seen seen;
    inspectPrompt(&w, seen);
    EXPECT_EQ(askImageFormat(&w), std::nullopt);  // closed: no format
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.focusInside);
    EXPECT_TRUE(seen.focusText.startsWith(QStringLiteral("&Bitmap"))) << seen.focusText.toStdString();
    EXPECT_TRUE(becomesActive(&w));
}

TEST_F(WindowFocusTest, AfterOpenAndOpenRecentTheMapListHasTheKeys) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(becomesActive(&w));
    TempDir second;
    writeGameFolder(second);
    QListWidget* maps = w.mapsPanel()->mapList().widget();
    const auto downMovesTheMap = [&] {
        EXPECT_EQ(QApplication::focusWidget(), maps);
        EXPECT_EQ(w.mapsPanel()->mapList().selectedIndex(), 0);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Down);
        EXPECT_EQ(w.mapsPanel()->mapList().selectedIndex(), 1);
    };
    // From the Sounds panel with the keys in its list, File > Open.
    w.panelActions()[layout::kSoundsPanel]->trigger();
    w.soundsPanel()->soundList().widget()->setFocus();
    fake.browseAnswers.push_back(second.path());
    w.openAction()->trigger();
    ASSERT_EQ(w.gameFolder(), second.path());
    downMovesTheMap();
    // File > Open Recent, with the keys in the legend's filter.
    w.mapsPanel()->legendFilter()->setFocus();
    w.recentMenu()->actions()[1]->trigger();
    ASSERT_EQ(w.gameFolder(), gameDir.path());
    downMovesTheMap();
}

TEST_F(WindowFocusTest, EscapeInFindGivesTheKeysBackToTheWidgetThatHadThemElseTheMap) {
    MainWindow& w = startOn();
    showWindow();
    w.activateWindow();
    ASSERT_TRUE(becomesActive(&w));
    QListWidget* maps = w.mapsPanel()->mapList().widget();
    const struct {
        const char* before;
        QWidget* focused;  // the widget with the keys when Find opens; none when null
        QWidget* expected;
    } cases[] = {
        {"the map list", maps, maps},
        {"the legend's filter", w.mapsPanel()->legendFilter(), w.mapsPanel()->legendFilter()},
        {"no widget", nullptr, w.mapsPanel()->mapPicture()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        if (c.focused != nullptr)
            c.focused->setFocus();
        else if (QWidget* focus = w.focusWidget())
            focus->clearFocus();
        ASSERT_EQ(w.focusWidget(), c.focused);
        w.findAction()->trigger();
        FindWindow* find = w.findWindow();
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(becomesActive(find));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(find->isVisible());
        EXPECT_TRUE(becomesActive(&w));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.expected; }, 2000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
}

}  // namespace
}  // namespace gf::test
