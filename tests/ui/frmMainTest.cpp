// The main window as created: layout, menus, enabling, panel choice and the error report.
#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "WindowFixture.h"

namespace gf::test {
namespace {

using WindowLayoutTest = WindowTest;

TEST_F(WindowLayoutTest, ControlsSitWhereDesigned) {
    // The window is constructed directly and not through Start, so no folder is opened and the
    // layout is seen as the constructor leaves it.
    window = std::make_unique<frmMain>(&fake);
    frmMain& w = *window;
    EXPECT_EQ(w.centralWidget()->size(), QSize(617, 488));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // a fixed-size window

    // Positions are relative to the parent. The three frames share one rectangle because only one
    // is visible at a time, and the lists at 8, 16 do not collide because each sits in its own
    // frame.
    const struct {
        const char* name;
        QWidget* widget;
        QRect place;
    } cases[] = {
        {"fra(0)", w.fra[0], {8, 8, 601, 473}},
        {"fra(1)", w.fra[1], {8, 8, 601, 473}},
        {"fra(2)", w.fra[2], {8, 8, 601, 473}},
        {"lstMap", w.lstMap->Widget(), {8, 16, 129, 446}},
        {"picMap", w.picMap, {144, 16, 448, 448}},
        {"lstGroup", w.lstGroup->Widget(), {8, 16, 81, 446}},
        {"lstImage", w.lstImage->Widget(), {96, 16, 41, 446}},
        {"pic", w.pic, {144, 16, 321, 113}},
        {"lbl", w.lbl, {144, 160, 185, 21}},
        {"txt", w.txt, {144, 176, 321, 173}},
        {"lstSound", w.lstSound->Widget(), {8, 16, 89, 446}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.widget->geometry(), c.place) << c.name;

    // Geometry alone would not notice a control placed in the wrong frame, so the parents are
    // checked as well.
    EXPECT_EQ(w.lstMap->Widget()->parentWidget(), w.fra[0]);
    EXPECT_EQ(w.lstImage->Widget()->parentWidget(), w.fra[1]);
    EXPECT_EQ(w.lstSound->Widget()->parentWidget(), w.fra[2]);
    // The map is shown pixel for pixel: no frame eats into its 448 x 448.
    EXPECT_EQ(w.picMap->contentsRect().size(), QSize(448, 448));
}

TEST_F(WindowLayoutTest, CaptionsAndFonts) {
    window = std::make_unique<frmMain>(&fake);
    frmMain& w = *window;
    // The bare title. The version is added only once the program has started, as the start-up
    // tests expect " - 1.0.0" after it.
    EXPECT_EQ(w.windowTitle().toStdString(), "Gloamfell Extractor");
    EXPECT_EQ(w.fra[0]->title().toStdString(), "Maps");
    EXPECT_EQ(w.fra[1]->title().toStdString(), "Walls/Sprites");
    EXPECT_EQ(w.fra[2]->title().toStdString(), "Sounds");
    EXPECT_EQ(w.lbl->text().toStdString(), "Codes of unknown meaning");
    // Qt passes a parent's font on to its children, so the bold of the frames would reach the
    // controls inside unless they are given a font of their own.
    for (QGroupBox* frame : w.fra) EXPECT_TRUE(frame->font().bold());
    EXPECT_FALSE(w.lstGroup->Widget()->font().bold());
    EXPECT_FALSE(w.lbl->font().bold());
    EXPECT_FALSE(w.txt->font().bold());
    // QFontInfo describes the font actually found on the system, while QFont only holds the one
    // requested. This fails if the request falls back to a proportional font.
    EXPECT_TRUE(QFontInfo(w.txt->font()).fixedPitch());
    EXPECT_TRUE(w.txt->isReadOnly());
}

TEST_F(WindowLayoutTest, MenusAsDesigned) {
    window = std::make_unique<frmMain>(&fake);
    frmMain& w = *window;
    EXPECT_EQ(w.mnuFile->title().toStdString(), "&File");
    EXPECT_EQ(w.mnuView->title().toStdString(), "&View");

    // Lists the entries in menu order with "-" for a separator, so a moved entry or a lost
    // separator fails the comparison too.
    const auto captions = [](QMenu* menu) {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    };
    EXPECT_EQ(captions(w.mnuFile), (std::vector<std::string>{"&Open", "-", "&Export", "Export All", "-", "E&xit"}));
    EXPECT_EQ(captions(w.mnuView), (std::vector<std::string>{"Episode &1", "Episode &2", "Episode &3", "-",
                                                             "&Maps", "&Walls/Sprites", "&Sounds"}));

    // An empty QKeySequence states that the command has no shortcut, so one added by accident is
    // caught.
    const struct {
        QAction* action;
        QKeySequence shortcut;
    } shortcuts[] = {
        {w.mnuFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.mnuFileExport, QKeySequence()},
        {w.mnuFileExportAll, QKeySequence()},
        {w.mnuFileExit, QKeySequence()},
        {w.mnuViewEpisode[0], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1)},
        {w.mnuViewEpisode[1], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2)},
        {w.mnuViewEpisode[2], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3)},
        {w.mnuViewFrame[0], QKeySequence(Qt::CTRL | Qt::Key_M)},
        {w.mnuViewFrame[1], QKeySequence(Qt::CTRL | Qt::Key_W)},
        {w.mnuViewFrame[2], QKeySequence(Qt::CTRL | Qt::Key_D)},
    };
    for (const auto& s : shortcuts) EXPECT_EQ(s.action->shortcut(), s.shortcut) << s.action->text().toStdString();

    // As created: episodes 2 and 3 disabled, no check marks, the Maps frame on show.
    EXPECT_TRUE(w.mnuViewEpisode[0]->isEnabled());
    EXPECT_FALSE(w.mnuViewEpisode[1]->isEnabled());
    EXPECT_FALSE(w.mnuViewEpisode[2]->isEnabled());
    // Checkable but unchecked: the marks appear only when an episode or a panel is chosen, even
    // though the Maps frame is already visible.
    for (QAction* a : w.mnuViewEpisode) EXPECT_TRUE(a->isCheckable() && !a->isChecked());
    for (QAction* a : w.mnuViewFrame) EXPECT_TRUE(a->isCheckable() && !a->isChecked());
    EXPECT_EQ(w.CurrentFrame, 0);
    EXPECT_TRUE(w.fra[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.fra[1]->isVisibleTo(&w));
    EXPECT_FALSE(w.fra[2]->isVisibleTo(&w));
}

TEST_F(WindowLayoutTest, PanelChoiceMovesCheckAndVisibilityAndExportsFollow) {
    frmMain& w = StartOn();
    // The Maps panel comes in the middle, so the exports are seen going off again after being on,
    // and then on once more.
    for (int index : {1, 2, 0, 2, 1}) {
        w.mnuViewFrame[index]->trigger();
        EXPECT_EQ(w.CurrentFrame, index);
        EXPECT_EQ(w.mnuFileExport->isEnabled(), index != 0) << index;
        EXPECT_EQ(w.mnuFileExportAll->isEnabled(), index != 0) << index;
        for (int i = 0; i < 3; ++i) {
            // The inner loop looks at all three entries each time, so exactly one check mark and
            // one frame may follow the choice; a mark left on the previous panel fails.
            EXPECT_EQ(w.mnuViewFrame[i]->isChecked(), i == index) << index << " " << i;
            EXPECT_EQ(w.fra[i]->isVisibleTo(&w), i == index) << index << " " << i;
        }
    }
}

TEST_F(WindowLayoutTest, EnableControlsEmptiesOnlyWhenDisabling) {
    frmMain& w = StartOn();
    const QString codes = w.txt->toPlainText();
    // Without text at the start, the later check that the codes survive would compare two empty
    // strings.
    ASSERT_FALSE(codes.isEmpty());

    // Enabling a window that is already filled must leave its contents alone. Only the call with
    // false empties the lists and pictures.
    w.EnableControls(true);
    EXPECT_EQ(w.lstMap->Count(), 2);
    EXPECT_TRUE(w.pic->HasImage());
    EXPECT_TRUE(w.picMap->HasImage());

    const Bytes bitmap = w.CurrentBitmap;
    w.EnableControls(false);
    ExpectDisabledAndEmpty();
    // The codes text and the bitmap kept for export stay.
    EXPECT_EQ(w.txt->toPlainText(), codes);
    EXPECT_EQ(w.CurrentBitmap, bitmap);
}

TEST_F(WindowLayoutTest, ViewCommandsDoNothingWhileTheViewMenuIsDisabled) {
    // All episodes are present, so episode 2 has an enabled command of its own and only the
    // disabled View menu can hold it back.
    frmMain& w = StartOn(GameFolderOptions::AllEpisodes());
    w.EnableControls(false);

    // What a shortcut would do: trigger the commands.
    w.mnuViewFrame[1]->trigger();
    w.mnuViewEpisode[1]->trigger();

    EXPECT_EQ(w.CurrentFrame, 0);
    EXPECT_EQ(w.State.Episode, 1);
    EXPECT_FALSE(w.mnuViewFrame[1]->isChecked());
    EXPECT_TRUE(w.mnuViewFrame[0]->isChecked());
    EXPECT_FALSE(w.mnuViewEpisode[1]->isChecked());
    EXPECT_TRUE(w.mnuViewEpisode[0]->isChecked());
}

TEST_F(WindowLayoutTest, ShowErrorReportsOnlyAPendingError) {
    window = std::make_unique<frmMain>(&fake);
    // Error number 0 means that nothing is pending, so the text is ignored and no message box
    // appears.
    window->ShowError(0, "nothing");
    EXPECT_TRUE(fake.messages.empty());

    window->ShowError(RuntimeError(53, "/games/gloamfell/GAME.PAL not found."));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.Title, "Error");
    // The number and the description stand on two lines joined by a carriage return and a line
    // feed; the other tests compare against the same form.
    EXPECT_EQ(fake.messages[0].request.Text, "Error: 53\r\nDescription: /games/gloamfell/GAME.PAL not found.");
    EXPECT_EQ(fake.messages[0].request.Icon, MessageIcon::Stop);
    EXPECT_EQ(fake.messages[0].request.Buttons, MessageButtons::Ok);
}

// RunCommand must not let an exception out, or the test would end at the first call. Three calls
// give two messages, because the last command succeeds and reports nothing.
TEST_F(WindowLayoutTest, RunCommandReportsEveryFailureAndReturns) {
    window = std::make_unique<frmMain>(&fake);
    window->RunCommand([] { throw RuntimeError(75, "Path/File access error: x"); });
    // An exception without an error number of its own is reported as 51, with "Internal error: "
    // put before its text.
    window->RunCommand([] { throw std::runtime_error("boom"); });
    window->RunCommand([] {});
    EXPECT_EQ(fake.MessageTexts(), (std::vector<std::string>{"Error: 75\r\nDescription: Path/File access error: x",
                                                              "Error: 51\r\nDescription: Internal error: boom"}));
}

}  // namespace
}  // namespace gf::test
