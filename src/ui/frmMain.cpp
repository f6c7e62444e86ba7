// The main window's controls, menus, enabling rules, panel choice and error report.
#include "ui/frmMain.h"

#include <new>

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "gamedata/ProgramContext.h"
#include "ui/frmMainLayout.h"

namespace gf {

namespace {

// Place holds twips and Pixels() divides each by 15, dropping any remainder: kLstMap {120, 240,
// 1935, 6690} becomes 8, 16, 129, 446.
void PlaceWidget(QWidget* widget, const layout::Place& place) { widget->setGeometry(place.Pixels()); }

QAction* AddCommand(QMenu* menu, const layout::Command& command) {
    QAction* action = menu->addAction(QString::fromUtf8(command.caption));
    if (command.shortcut[0] != '\0') action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    return action;
}

}  // namespace

// ownServices_ is declared before services_ in the class and so is set first; services_ may then
// point into it. The constructor loads no data: Form_Load does that and must be called before the
// window is shown.
frmMain::frmMain(UiServices* services, QWidget* parent)
    : QMainWindow(parent),
      ownServices_(services ? nullptr : MakeQtUiServices()),
      services_(services ? services : ownServices_.get()) {
    setWindowTitle(QString::fromStdString(Program().Title));
    BuildPanels();
    BuildMenus();
    // Nothing moves or grows with the window, so the window keeps its designed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies the fixed size now rather than when the window is first shown.
    layout()->activate();
    // Failed saves of the settings file are reported by a message box of this window.
    previousIniReporter_ = SetIniSaveErrorReporter([this](const std::string& title, const std::string& text) {
        ShowMessage({title, text, MessageIcon::Stop, MessageButtons::Ok});
    });
}

// The reporter set in the constructor captures this window, so the previous one goes back first; a
// save failure reported from here on no longer reaches a window being destroyed. Form_Unload does
// nothing if closeEvent already ran it.
frmMain::~frmMain() {
    SetIniSaveErrorReporter(previousIniReporter_);
    Form_Unload();
}

void frmMain::BuildPanels() {
    auto* client = new QWidget(this);
    // 9255 x 7320 twips, which is 617 x 488 pixels.
    client->setFixedSize(layout::kClientWidth / layout::kTwipsPerPixel,
                         layout::kClientHeight / layout::kTwipsPerPixel);
    setCentralWidget(client);

    QFont plainFont = font();
    plainFont.setBold(false);
    QFont captionFont = font();
    captionFont.setBold(true);
    // The frames lie on top of each other in one rectangle, so exactly one may be visible. Frame 0
    // matches the starting value of CurrentFrame; mnuViewFrame_Click keeps the two in step
    // afterwards.
    for (int i = 0; i < 3; ++i) {
        fra[i] = new QGroupBox(QString::fromUtf8(layout::kFrameCaptions[i]), client);
        fra[i]->setFont(captionFont);
        PlaceWidget(fra[i], layout::kFrame);
        fra[i]->setVisible(i == 0);
    }

    lstMap = std::make_unique<QtListBox>(fra[0]);
    PlaceWidget(lstMap->Widget(), layout::kLstMap);
    // No scaling is needed: 6720 twips are 448 pixels, the width and height of picMapSurface.
    picMap = new PictureBox(PictureBox::Scaling::None, fra[0]);
    PlaceWidget(picMap, layout::kPicMap);

    lstGroup = std::make_unique<QtListBox>(fra[1]);
    PlaceWidget(lstGroup->Widget(), layout::kLstGroup);
    lstImage = std::make_unique<QtListBox>(fra[1]);
    PlaceWidget(lstImage->Widget(), layout::kLstImage);
    pic = new PictureBox(PictureBox::Scaling::FitWhole, fra[1]);
    pic->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PlaceWidget(pic, layout::kPic);
    lbl = new QLabel(QString::fromUtf8(layout::kCodesCaption), fra[1]);
    PlaceWidget(lbl, layout::kLbl);
    txt = new QPlainTextEdit(fra[1]);
    txt->setReadOnly(true);
    // A fixed-pitch font lines the codes up in columns.
    QFont fixed(QStringLiteral("DejaVu Sans Mono"), 9);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    // Qt silently substitutes another font when the named one is missing. QFontInfo describes the
    // font really found, so a proportional substitute is noticed here and replaced by the system's
    // fixed font.
    if (!QFontInfo(fixed).fixedPitch()) {
        fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(9);
    }
    fixed.setBold(false);
    txt->setFont(fixed);
    // Narrow margins let the 90 codes fit the box without a scroll bar.
    txt->document()->setDocumentMargin(1);
    PlaceWidget(txt, layout::kTxt);

    lstSound = std::make_unique<QtListBox>(fra[2]);
    PlaceWidget(lstSound->Widget(), layout::kLstSound);

    // Only the frame captions are bold: the controls inside take the window's plain font.
    for (QWidget* widget : {static_cast<QWidget*>(lstMap->Widget()), static_cast<QWidget*>(picMap),
                            static_cast<QWidget*>(lstGroup->Widget()), static_cast<QWidget*>(lstImage->Widget()),
                            static_cast<QWidget*>(pic), static_cast<QWidget*>(lbl),
                            static_cast<QWidget*>(lstSound->Widget())})
        widget->setFont(plainFont);

    // Gives the lists the same error reporting as the menu commands. lstSound gets it too, though
    // it has no OnClick here: its selection is read only when a sound is exported.
    const auto asCommand = [this](const std::function<void()>& handler) { RunCommand(handler); };
    lstMap->OnClick = [this] { lstMap_Click(); };
    lstGroup->OnClick = [this] { lstGroup_Click(); };
    lstImage->OnClick = [this] { lstImage_Click(); };
    for (QtListBox* list : {lstMap.get(), lstGroup.get(), lstImage.get(), lstSound.get()})
        list->RunUserCommand = asCommand;
}

void frmMain::BuildMenus() {
    mnuFile = menuBar()->addMenu(QString::fromUtf8(layout::kFileMenu));
    mnuFileOpen = AddCommand(mnuFile, layout::kFileOpen);
    mnuFile->addSeparator();
    mnuFileExport = AddCommand(mnuFile, layout::kFileExport);
    mnuFileExportAll = AddCommand(mnuFile, layout::kFileExportAll);
    mnuFile->addSeparator();
    mnuFileExit = AddCommand(mnuFile, layout::kFileExit);

    mnuView = menuBar()->addMenu(QString::fromUtf8(layout::kViewMenu));
    for (int i = 0; i < 3; ++i) {
        mnuViewEpisode[i] = AddCommand(mnuView, layout::kViewEpisode[i]);
        mnuViewEpisode[i]->setCheckable(true);
        // Only episode 1 can be chosen at first; OpenGameFolder enables the other two according to
        // what the folder holds.
        mnuViewEpisode[i]->setEnabled(i == 0);
    }
    mnuView->addSeparator();
    for (int i = 0; i < 3; ++i) {
        mnuViewFrame[i] = AddCommand(mnuView, layout::kViewFrame[i]);
        mnuViewFrame[i]->setCheckable(true);
    }

    OnTriggered(mnuFileOpen, [this] { mnuFileOpen_Click(); });
    OnTriggered(mnuFileExport, [this] { mnuFileExport_Click(); });
    OnTriggered(mnuFileExportAll, [this] { mnuFileExportAll_Click(); });
    OnTriggered(mnuFileExit, [this] { mnuFileExit_Click(); });
    for (int i = 0; i < 3; ++i) {
        OnViewTriggered(mnuViewEpisode[i], [this, i] { mnuViewEpisode_Click(i); });
        OnViewTriggered(mnuViewFrame[i], [this, i] { mnuViewFrame_Click(i); });
    }
}

// Passing this as the context object ends the connection with the window, so the captured pointer
// can't be used after it. The handler is captured by value because the parameter is gone when the
// action fires.
void frmMain::OnTriggered(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
}

void frmMain::OnViewTriggered(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
        // EnableControls disables the menu's own action, not the commands in it, so their
        // shortcuts still fire and the state has to be tested here.
        if (!mnuView->menuAction()->isEnabled()) {
            // The toolkit has already flipped the check mark; put it back.
            action->setChecked(!action->isChecked());
            return;
        }
        RunCommand(handler);
    });
}

// The order of the handlers matters: std::bad_alloc derives from std::exception and would be
// reported as an internal error if it came after it. Whatever the command changed before it threw
// stays changed.
void frmMain::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const RuntimeError& error) {
        ShowError(error);
    } catch (const std::bad_alloc&) {
        ShowError(7, "Out of memory");
    } catch (const std::exception& error) {
        ShowError(51, std::string("Internal error: ") + error.what());
    }
}

void frmMain::mnuFileExit_Click() { close(); }

// Both the Exit command, through close(), and the window's own close button arrive here. The
// window object may live on afterwards, with SettingsIni already released.
void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// Enabling turns both export commands on whatever panel is showing, so OpenGameFolder calls
// mnuViewFrame_Click afterwards to set them for the panel. Disabling goes on to empty the pictures
// and lists, so no item of an earlier folder or episode can be selected.
void frmMain::EnableControls(bool Enabled) {
    for (QGroupBox* frame : fra) frame->setEnabled(Enabled);
    mnuFileExport->setEnabled(Enabled);
    mnuFileExportAll->setEnabled(Enabled);
    mnuView->menuAction()->setEnabled(Enabled);
    if (Enabled) return;
    picMap->ClearImage();
    pic->ClearImage();
    lstMap->Clear();
    lstGroup->Clear();
    lstImage->Clear();
    lstSound->Clear();
}

// Choosing the panel already on show makes Qt clear its check mark; setting all three marks again
// puts it back. setChecked does not emit triggered, so this does not call itself.
void frmMain::mnuViewFrame_Click(int Index) {
    CurrentFrame = Index;
    // Maps are viewed, not exported.
    mnuFileExport->setEnabled(CurrentFrame != 0);
    mnuFileExportAll->setEnabled(CurrentFrame != 0);
    for (int i = 0; i < 3; ++i) {
        mnuViewFrame[i]->setChecked(i == Index);
        fra[i]->setVisible(i == Index);
    }
}

// Number 7 with "Out of memory" shows "Error: 7", then "Description: Out of memory" on the next
// line.
void frmMain::ShowError(int number, const std::string& description) {
    if (number == 0) return;
    ShowMessage({"Error", "Error: " + std::to_string(number) + "\r\n" + "Description: " + description,
                 MessageIcon::Stop, MessageButtons::Ok});
}

void frmMain::ShowMessage(const MessageRequest& request) { services_->ShowMessage(this, request); }

// Copies what DrawMap last left in picMapSurface to the screen; drawing on the surface alone
// changes nothing visible.
void frmMain::ShowMapSurface() { picMap->SetImage(BitmapToQImage(picMapSurface)); }

}  // namespace gf
