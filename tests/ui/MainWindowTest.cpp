// The main window as created: layout, menus, enabling, panel choice and the error report.
#include <array>

#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeWidget>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using WindowLayoutTest = WindowTest;

// Takes the controls from the panels' own accessors. The window is shown first because Qt settles
// the sizes of widgets only when the layout runs.
TEST_F(WindowLayoutTest, ControlsBelongToTheirPanelsUnderTheirNames) {
    MainWindow& w = create();
    // The window opens at the size that shows the whole map at zoom 1, and can grow from there,
    // or shrink to fit a small screen.
    showWindow();
    EXPECT_EQ(w.size(), w.defaultSize());
    // The viewport is measured rather than the scroll area, whose size can include a frame and
    // scroll bars. A map is 64 cells a side, so 448 pixels make 7 pixels a cell at zoom 1; a
    // smaller viewport would cut the map off.
    EXPECT_EQ(w.mapsPanel()->mapArea()->viewport()->size(), QSize(448, 448));
    EXPECT_LT(w.minimumSizeHint().width(), w.defaultSize().width());
    EXPECT_LT(w.minimumSizeHint().height(), w.defaultSize().height());
    EXPECT_NE(w.minimumSize(), w.maximumSize());

    const MapsPanel& maps = *w.mapsPanel();
    const ImagesPanel& images = *w.imagesPanel();
    const SoundsPanel& sounds = *w.soundsPanel();
    const struct {
        const char* name;  // the widget's role, also its object name
        QWidget* widget;
        QWidget* panel;
    } cases[] = {
        {"mapList", maps.mapList().widget(), w.mapsPanel()},
        {"mapArea", maps.mapArea(), w.mapsPanel()},
        {"legendFilter", maps.legendFilter(), w.mapsPanel()},
        {"mapLegend", maps.legend(), w.mapsPanel()},
        {"zoomLabel", maps.zoomLabel(), w.mapsPanel()},
        {"zoomFitButton", maps.zoomFitButton(), w.mapsPanel()},
        {"cellInfo", maps.cellInfo(), w.mapsPanel()},
        {"groupList", images.groupList().widget(), w.imagesPanel()},
        {"imageList", images.imageList().widget(), w.imagesPanel()},
        {"picture", images.picture(), w.imagesPanel()},
        {"codesLabel", images.codesLabel(), w.imagesPanel()},
        {"codesView", images.codesView(), w.imagesPanel()},
        {"soundList", sounds.soundList().widget(), w.soundsPanel()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.panel->isAncestorOf(c.widget)) << c.name;
        EXPECT_EQ(c.widget->objectName().toStdString(), c.name);
    }

    // Every panel covers the same rectangle; they are listed in the order of the View menu.
    EXPECT_EQ(w.panels(), (std::array<Panel*, 3>{w.mapsPanel(), w.imagesPanel(), w.soundsPanel()}));
    showWindow();
    for (int i = 0; i < layout::kPanelCount; ++i) {
        w.panelActions()[i]->trigger();
        const Panel* panel = w.panels()[i];
        // For i = 0 the Maps panel is compared with itself; the check counts for 1 and 2.
        // geometry() is relative to the parent, so equal rectangles mean the same place only
        // together with the parent check below.
        EXPECT_EQ(panel->geometry(), w.mapsPanel()->geometry()) << panel->title().toStdString();
        EXPECT_EQ(panel->parentWidget(), w.centralWidget());
    }
    EXPECT_EQ(w.size(), w.defaultSize());
    EXPECT_EQ(maps.mapPicture()->objectName().toStdString(), "mapPicture");
}

TEST_F(WindowLayoutTest, CaptionsAndFonts) {
    MainWindow& w = create();
    EXPECT_EQ(w.windowTitle().toStdString(), "Gloamfell Extractor");
    EXPECT_EQ(w.panels()[0]->title().toStdString(), "Maps");
    EXPECT_EQ(w.panels()[1]->title().toStdString(), "Walls/Sprites");
    EXPECT_EQ(w.panels()[2]->title().toStdString(), "Sounds");
    EXPECT_EQ(w.imagesPanel()->codesLabel()->text().toStdString(), "Codes of unknown meaning");
    for (const Panel* panel : w.panels()) EXPECT_TRUE(panel->font().bold());
    // Qt hands a parent's font down to its children, so the bold of a panel reaches the controls
    // inside unless they set their own weight. These lines fail if a control loses that.
    EXPECT_FALSE(w.imagesPanel()->groupList().widget()->font().bold());
    EXPECT_FALSE(w.imagesPanel()->codesLabel()->font().bold());
    EXPECT_FALSE(w.imagesPanel()->codesView()->font().bold());
    EXPECT_TRUE(QFontInfo(w.imagesPanel()->codesView()->font()).fixedPitch());
    EXPECT_TRUE(w.imagesPanel()->codesView()->isReadOnly());
}

TEST_F(WindowLayoutTest, MenusAsDesigned) {
    MainWindow& w = create();
    EXPECT_EQ(w.fileMenu()->title().toStdString(), "&File");
    EXPECT_EQ(w.viewMenu()->title().toStdString(), "&View");
    EXPECT_EQ(w.editMenu()->title().toStdString(), "&Edit");
    // File, Edit, View, Help: each with an access key of its own.
    const QList<QAction*> bar = w.menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0], w.fileMenu()->menuAction());
    EXPECT_EQ(bar[1], w.editMenu()->menuAction());
    EXPECT_EQ(bar[2], w.viewMenu()->menuAction());
    EXPECT_EQ(bar[3], w.helpMenu()->menuAction());

    // Separators become "-", so the grouping is compared along with the order, and the ampersands
    // stay in, so a changed access key fails as well. A submenu such as Open Recent counts as its
    // caption alone; its entries are not listed.
    const auto captions = [](QMenu* menu) {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    };
    EXPECT_EQ(captions(w.fileMenu()), (std::vector<std::string>{"&Open", "Open &Recent", "-",
                                                             "Save as &New Game Folder...", "Re&vert All Edits", "-",
                                                             "&Export", "Export &All",
                                                             "Save Map &Image...", "-", "&Unpack for Editing...",
                                                             "&Pack into a New Game Folder...", "Save Edits as &Mod Package...",
                                                             "Appl&y Mod Package...", "-", "E&xit"}));
    // A new caption needs an access key that is free in its menu, which KeyboardTest checks. In
    // Gam&e Images, g is held by Grid, a by Actual Size and m by Maps, which leaves e.
    EXPECT_EQ(captions(w.viewMenu()),
              (std::vector<std::string>{"Episode &1", "Episode &2", "Episode &3", "-", "&Maps", "&Walls/Sprites",
                                        "&Sounds", "-", "Plane &0 Only", "P&lane 1 Only", "&Both Planes", "&Grid", "Gam&e Images",
                                        "-", "Zoom &In", "Zoom &Out", "&Actual Size", "Zoom to &Fit", "-",
                                        "Wal&k From Here", "-", "&Palette"}));
    // Undo and Redo are bare here because no step exists yet; with one, the step's name follows,
    // as in "&Undo Pencil 6 cells".
    EXPECT_EQ(captions(w.editMenu()),
              (std::vector<std::string>{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "&Find...",
                                        "Replace C&odes...", "-", "&Edit Maps", "Add E&mpty Map", "Add Cop&y of Map",
                                        "Remove &Last Map"}));

    // An empty QKeySequence states that the command has no shortcut, so giving it one means
    // changing its row. The keys listed must stay distinct: Qt treats a shortcut shared by two
    // active commands as ambiguous and triggers neither. Ctrl+0 is Actual Size, for instance,
    // while plane 0 has Ctrl+Alt+0.
    const struct {
        QAction* action;
        QKeySequence shortcut;
    } shortcuts[] = {
        {w.openAction(), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.exportAction(), QKeySequence()},
        {w.exportAllAction(), QKeySequence()},
        {w.unpackAction(), QKeySequence()},
        {w.packAction(), QKeySequence()},
        {w.exitAction(), QKeySequence()},
        {w.episodeActions()[0], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1)},
        {w.episodeActions()[1], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2)},
        {w.episodeActions()[2], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3)},
        {w.panelActions()[0], QKeySequence(Qt::CTRL | Qt::Key_M)},
        {w.panelActions()[1], QKeySequence(Qt::CTRL | Qt::Key_W)},
        {w.panelActions()[2], QKeySequence(Qt::CTRL | Qt::Key_D)},
        {w.saveMapImageAction(), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {w.saveGameAction(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {w.revertAction(), QKeySequence()},
        {w.planeActions()[0], QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0)},
        {w.planeActions()[1], QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)},
        {w.planeActions()[2], QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)},
        {w.gridAction(), QKeySequence(Qt::CTRL | Qt::Key_G)},
        {w.zoomInAction(), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {w.zoomOutAction(), QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {w.actualSizeAction(), QKeySequence(Qt::CTRL | Qt::Key_0)},
        {w.zoomToFitAction(), QKeySequence(Qt::CTRL | Qt::Key_9)},
        {w.findAction(), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {w.cutAction(), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {w.copyAction(), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {w.pasteAction(), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {w.deleteAction(), QKeySequence(Qt::Key_Delete)},
        {w.replaceCodesAction(), QKeySequence(Qt::CTRL | Qt::Key_H)},
        {w.editMapsAction(), QKeySequence(Qt::CTRL | Qt::Key_E)},
        {w.addMapAction(), QKeySequence()},
        {w.addMapCopyAction(), QKeySequence()},
        {w.removeLastMapAction(), QKeySequence()},
    };
    for (const auto& s : shortcuts) EXPECT_EQ(s.action->shortcut(), s.shortcut) << s.action->text().toStdString();

    // As created: episodes 2 and 3 disabled, no check marks, the Maps panel on show.
    EXPECT_TRUE(w.episodeActions()[0]->isEnabled());
    EXPECT_FALSE(w.episodeActions()[1]->isEnabled());
    EXPECT_FALSE(w.episodeActions()[2]->isEnabled());
    for (QAction* a : w.episodeActions()) EXPECT_TRUE(a->isCheckable() && !a->isChecked());
    // No panel entry is checked yet although panel 0 is current: the mark comes with starting on a
    // game folder, after which ViewCommandsDoNothingWhileTheViewMenuIsDisabled finds entry 0
    // checked.
    for (QAction* a : w.panelActions()) EXPECT_TRUE(a->isCheckable() && !a->isChecked());
    EXPECT_EQ(w.currentPanel(), 0);
    // The window has not been shown, so isVisible() would be false for every panel.
    // isVisibleTo(&w) tells whether the panel would show once the window does.
    EXPECT_TRUE(w.panels()[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.panels()[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.panels()[2]->isVisibleTo(&w));
}

// Hovering a menu entry sends its status tip to the window through the menu bar, an empty one
// for the entries without; the status bar's message outlasts the hovering.
TEST_F(WindowLayoutTest, HoveringTheMenusKeepsTheStatusMessage) {
    MainWindow& w = startOn();
    w.showStatus("IMG.2 lists no image group.");
    const auto message = [&] { return w.statusBar()->currentMessage().toStdString(); };
    // Sends the entry's own tip, as hovering does. QMainWindow by default puts the text of such an
    // event in the status bar, where an empty text would wipe the message.
    w.exportAction()->showStatusText(w.menuBar());
    EXPECT_EQ(message(), "IMG.2 lists no image group.");
    // The event goes to the menu bar, not the window: Qt passes a status tip up the parent chain,
    // and that is the path a real hover takes.
    QStatusTipEvent tip(QStringLiteral("Saves the item shown"));
    QCoreApplication::sendEvent(w.menuBar(), &tip);
    EXPECT_EQ(message(), "Saves the item shown");
    // Braces are needed: with parentheses the line would declare a function taking a function that
    // returns QString, not an event.
    QStatusTipEvent gone{QString()};
    QCoreApplication::sendEvent(w.menuBar(), &gone);
    EXPECT_EQ(message(), "IMG.2 lists no image group.");
    // A message given while a tip shows is the newer one: the tip's end leaves it.
    QCoreApplication::sendEvent(w.menuBar(), &tip);
    // The tip is on show when this message arrives, so the text kept for the tip's end must be
    // replaced too; otherwise the IMG.2 line would come back.
    w.showStatus("6 files written to /tmp/out");
    QCoreApplication::sendEvent(w.menuBar(), &gone);
    EXPECT_EQ(message(), "6 files written to /tmp/out");
}

TEST_F(WindowLayoutTest, PanelChoiceMovesCheckAndVisibilityAndExportsFollow) {
    MainWindow& w = startOn();
    // From panel 0 this order makes the changes 0 to 1, 1 to 2, 2 to 0, 0 to 2 and 2 to 1. After
    // each, exactly one mark and one visible panel must remain.
    for (int index : {1, 2, 0, 2, 1}) {
        w.panelActions()[index]->trigger();
        EXPECT_EQ(w.currentPanel(), index);
        EXPECT_EQ(w.exportAction()->isEnabled(), index != 0) << index;
        EXPECT_TRUE(w.exportAllAction()->isEnabled()) << index;  // the Maps panel exports all its maps
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.panelActions()[i]->isChecked(), i == index) << index << " " << i;
            EXPECT_EQ(w.panels()[i]->isVisibleTo(&w), i == index) << index << " " << i;
        }
    }
}

TEST_F(WindowLayoutTest, DisablingTheControlsEmptiesThePanelsAndEnablingDoesNot) {
    MainWindow& w = startOn();
    const QString codes = w.imagesPanel()->codesView()->toPlainText();
    ASSERT_FALSE(codes.isEmpty());

    // The controls are on already: enabling them a second time must not clear what the panels
    // show.
    w.setControlsEnabled(true);
    EXPECT_EQ(w.mapsPanel()->mapList().count(), 2);
    EXPECT_TRUE(w.imagesPanel()->picture()->hasImage());
    EXPECT_TRUE(w.mapsPanel()->mapPicture()->hasImage());

    const Bytes bitmap = w.imagesPanel()->currentBitmap();
    w.setControlsEnabled(false);
    expectDisabledAndEmpty();
    // The codes text and the bitmap kept for export stay.
    EXPECT_EQ(w.imagesPanel()->codesView()->toPlainText(), codes);
    EXPECT_EQ(w.imagesPanel()->currentBitmap(), bitmap);
}

TEST_F(WindowLayoutTest, ViewCommandsDoNothingWhileTheViewMenuIsDisabled) {
    // The folder holds every episode, so a missing episode 2 cannot be the reason its command does
    // nothing; only the disabling can.
    MainWindow& w = startOn(GameFolderOptions::allEpisodes());
    w.setControlsEnabled(false);

    // What a shortcut would do: trigger the commands.
    w.panelActions()[1]->trigger();
    w.episodeActions()[1]->trigger();

    EXPECT_EQ(w.currentPanel(), 0);
    EXPECT_EQ(w.episode().number, 1);
    // A checkable action flips its own mark when triggered, apart from what its handler does. The
    // marks are therefore checked besides the state: one that moved alone would show a choice that
    // was never made.
    EXPECT_FALSE(w.panelActions()[1]->isChecked());
    EXPECT_TRUE(w.panelActions()[0]->isChecked());
    EXPECT_FALSE(w.episodeActions()[1]->isChecked());
    EXPECT_TRUE(w.episodeActions()[0]->isChecked());
}

TEST_F(WindowLayoutTest, ShowErrorReportsOnlyAPendingError) {
    create();
    window->showError(0, "nothing");
    EXPECT_TRUE(fake.messages.empty());

    window->showError(RuntimeError(ErrorKind::NotFound, "/games/gloamfell/GAME.PAL not found."));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.title, "Error");
    // The number comes from the kind, the description is the error's own text: NotFound gives 53,
    // and Device gives 75 in the next test. The line break is \r\n, so a bare \n would fail the
    // comparison.
    EXPECT_EQ(fake.messages[0].request.text, "Error: 53\r\nDescription: /games/gloamfell/GAME.PAL not found.");
    EXPECT_EQ(fake.messages[0].request.icon, MessageIcon::Stop);
    EXPECT_EQ(fake.messages[0].request.buttons, MessageButtons::Ok);
}

// runCommand turns an exception into a message instead of letting it leave a Qt event handler,
// which Qt does not support. Each call here must return for the next to run.
TEST_F(WindowLayoutTest, RunCommandReportsEveryFailureAndReturns) {
    create();
    window->runCommand([] { throw RuntimeError(ErrorKind::Device, "Path/File access error: x"); });
    window->runCommand([] { throw std::runtime_error("boom"); });
    window->runCommand([] {});
    // Three commands, two messages: the one that throws nothing adds none. A RuntimeError keeps
    // its number and text, while the std::runtime_error becomes 51 with "Internal error: " before
    // its what().
    EXPECT_EQ(fake.messageTexts(), (std::vector<std::string>{"Error: 75\r\nDescription: Path/File access error: x",
                                                              "Error: 51\r\nDescription: Internal error: boom"}));
}

}  // namespace
}  // namespace gf::test
