// The real user-interface services on Qt.
#include "ui/UiServices.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/EditDialogs.h"
#include "ui/ExportDialogs.h"
#include "ui/FolderDialog.h"
#include "ui/MessageBox.h"
#include "ui/ReplaceCodesDialog.h"
#include "ui/SaveDialog.h"
#include "ui/WindowFocus.h"

namespace gf {

namespace {

// Carries out the window's requests to the user with Qt, and supplies the answers used where an
// implementation of UiServices leaves a request alone. QtUiServices builds message boxes and
// yes/no questions itself through makeMessageBox and passes the other dialogs on to free
// functions. The base class versions further down open no window, so code driven through them does
// not wait for a person. Callers get the Qt version from makeQtUiServices and see only the
// interface.
constexpr int kProgramIconSize = 64;

// The toolkit's "Show Details..." and "Hide Details..." have no access key: they get D, which
// no other button of a message has.
void giveDetailsAccessKey(QAbstractButton& button) {
    QString text = button.text();
    // Makes a repeated call harmless: a text that already has its access key is left as it is, so
    // "Show &Details..." does not gain a second ampersand.
    if (text.contains(QLatin1Char('&'))) return;
    const qsizetype at = text.indexOf(QStringLiteral("Details"));
    if (at < 0) return;
    button.setText(text.insert(at, QLatin1Char('&')));
}

// The details button of box, once it has details; the toolkit names it anew at every click.
void keepDetailsAccessKey(QMessageBox& box) {
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        if (!button->text().contains(QStringLiteral("Details"))) continue;
        // Sets the key for the text the button has now; the connection below does the same again
        // after each click.
        giveDetailsAccessKey(*button);
        // Queued: the toolkit's own handler of the click names the button after this one has run.
        QObject::connect(
            button, &QPushButton::clicked, button, [button] { giveDetailsAccessKey(*button); }, Qt::QueuedConnection);
    }
}

class SilentProgress : public ProgressWindow {
public:
    bool update(size_t, size_t, const std::string&) override { return true; }
    bool updateSeconds(uint64_t, uint64_t) override { return true; }
};

// The gf:: in the forwarding methods is needed: without it the name would find the member itself
// and not the free function of the same name.
class QtUiServices : public UiServices {
public:
    void showMessage(QWidget* owner, const MessageRequest& request) override {
        // Only Stop maps to a stock icon. Program starts with none and gets the owner's window
        // icon below, so without an owner the box stays without an icon.
        const QMessageBox::Icon icon =
            request.icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
        const std::unique_ptr<QMessageBox> box = makeMessageBox(owner, request, icon, QMessageBox::Ok);
        if (request.icon == MessageIcon::Program && owner != nullptr)
            box->setIconPixmap(owner->windowIcon().pixmap(kProgramIconSize));
        // The toolkit creates the details button only for a box that has detailed text, so there
        // is nothing to find before that text is set.
        if (!box->detailedText().isEmpty()) keepDetailsAccessKey(*box);
        // Has to come before exec(), which returns only when the box has been closed.
        takeFocusWhenShown(*box);
        box->exec();
    }

    std::string askSaveFileName(QWidget* owner, const std::string& filter, const std::string& title,
                                const std::string& initialDir, const std::string& defaultExt,
                                const std::string& fileName, std::string& selectedFilter) override {
        return gf::askSaveFileName(owner, filter, title, initialDir, defaultExt, fileName, selectedFilter);
    }

    std::string askFolder(const std::string& startFolder, QWidget* owner, const std::string& title,
                          bool allowNewFolders) override {
        return gf::askFolder(startFolder, owner, title, allowNewFolders);
    }

    // Override cursors form a stack: each call pushes one and restorePointer pops one. A missing
    // restore would leave the wait cursor on over the whole application.
    void setBusyPointer() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void restorePointer() override { QApplication::restoreOverrideCursor(); }
    // Runs whatever events are waiting, not just paints, so input and timer handlers may run, and
    // change state, before this returns.
    void letWindowRepaint() override { QCoreApplication::processEvents(); }

    std::optional<ImageFormat> askImageFormat(QWidget* owner) override { return gf::askImageFormat(owner); }
    std::optional<SoundFileForm> askSoundFileForm(QWidget* owner) override { return gf::askSoundFileForm(owner); }
    std::unique_ptr<ProgressWindow> showProgress(QWidget* owner, const std::string& title, size_t total) override {
        return showProgressWindow(owner, title, total);
    }
    std::optional<ReplaceCodesChoice> askReplaceCodes(QWidget* owner, const ReplaceCodesRequest& request) override {
        return gf::askReplaceCodes(owner, request);
    }
    bool askYesNo(QWidget* owner, const MessageRequest& request) override {
        const std::unique_ptr<QMessageBox> box =
            makeMessageBox(owner, request, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        // Enter therefore answers Yes; a box closed in any way but the Yes button gives false.
        box->setDefaultButton(QMessageBox::Yes);
        return box->exec() == QMessageBox::Yes;
    }
    std::string askOpenFileName(QWidget* owner, const std::string& filter, const std::string& title,
                                const std::string& initialDir) override {
        return gf::askOpenFileName(owner, filter, title, initialDir);
    }
    UnsavedChoice askUnsavedEdits(QWidget* owner, const MessageRequest& request) override {
        return gf::askUnsavedEdits(owner, request);
    }
    bool askAcceptPicture(QWidget* owner, const PictureRequest& request) override {
        return gf::askAcceptPicture(owner, request);
    }
    std::optional<std::string> askText(QWidget* owner, const TextRequest& request) override {
        return gf::askText(owner, request);
    }
    std::optional<int> askChoice(QWidget* owner, const ChoiceRequest& request) override {
        return gf::askChoice(owner, request);
    }
    std::optional<CodeImage> askCodeImage(QWidget* owner, const CodeImageRequest& request) override {
        return gf::askCodeImage(owner, request);
    }
};

}  // namespace

// This default and the next let an export go on with a fixed form. The later defaults that ask
// something answer as if the user had cancelled or refused.
std::optional<ImageFormat> UiServices::askImageFormat(QWidget*) { return ImageFormat::Bmp; }

std::optional<SoundFileForm> UiServices::askSoundFileForm(QWidget*) { return SoundFileForm::Stored; }

// The object is never null, so a caller can report progress without testing for a window.
std::unique_ptr<ProgressWindow> UiServices::showProgress(QWidget*, const std::string&, size_t) {
    return std::make_unique<SilentProgress>();
}

bool UiServices::askYesNo(QWidget*, const MessageRequest&) { return false; }

std::optional<ReplaceCodesChoice> UiServices::askReplaceCodes(QWidget*, const ReplaceCodesRequest&) {
    return std::nullopt;
}

std::string UiServices::askOpenFileName(QWidget*, const std::string&, const std::string&, const std::string&) {
    return {};
}

UnsavedChoice UiServices::askUnsavedEdits(QWidget*, const MessageRequest&) { return UnsavedChoice::Cancel; }

bool UiServices::askAcceptPicture(QWidget*, const PictureRequest&) { return false; }

std::optional<std::string> UiServices::askText(QWidget*, const TextRequest&) { return std::nullopt; }

std::optional<int> UiServices::askChoice(QWidget*, const ChoiceRequest&) { return std::nullopt; }
std::optional<CodeImage> UiServices::askCodeImage(QWidget*, const CodeImageRequest&) { return std::nullopt; }

void UiServices::endProcess() {
    // quick_exit runs neither atexit handlers nor static destructors, so C streams still holding
    // output are flushed here first. Buffers inside C++ file streams are not covered by this.
    std::fflush(nullptr);
    std::quick_exit(0);
}

std::unique_ptr<UiServices> makeQtUiServices() { return std::make_unique<QtUiServices>(); }

}  // namespace gf
