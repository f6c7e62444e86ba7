// Export All's format choice and progress window on Qt's dialogs.
#include "ui/ExportDialogs.h"

#include <algorithm>
#include <climits>

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/WindowFocus.h"

namespace gf {

namespace {

// The window is brought up to date at most this often, so thousands of small files are not held
// back by drawing; a click on Cancel is seen at the next update.
constexpr qint64 kUpdateMilliseconds = 40;

class QtProgressWindow : public ProgressWindow {
public:
    QtProgressWindow(QWidget* owner, const std::string& title, size_t total)
        : dialog_(QString(), QStringLiteral("Cancel"), 0, static_cast<int>(total), owner) {
        dialog_.setObjectName(QStringLiteral("exportProgress"));
        takeFocusWhenShown(dialog_);
        dialog_.setWindowTitle(QString::fromStdString(title));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(0);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumWidth(360);
        dialog_.setLabelText(QStringLiteral("0 of %1 files").arg(total));
        dialog_.show();
        clock_.start();
    }

    bool update(size_t done, size_t total, const std::string& fileName) override {
        if (done == total || clock_.elapsed() >= kUpdateMilliseconds) {
            clock_.restart();
            dialog_.setRange(0, static_cast<int>(total));
            dialog_.setLabelText(QStringLiteral("%1 of %2 files\n%3")
                                     .arg(done)
                                     .arg(total)
                                     .arg(QString::fromStdString(fileName)));
            // A window-modal progress dialog runs the pending events here, Cancel's click among them.
            dialog_.setValue(static_cast<int>(done));
        }
        return !dialog_.wasCanceled();
    }

    bool updateSeconds(uint64_t done, uint64_t total) override {
        if (done == total || clock_.elapsed() >= kUpdateMilliseconds) {
            clock_.restart();
            dialog_.setLabelText(QStringLiteral("%1 of %2 s").arg(done).arg(total));
            // The bar counts seconds while the file is made; the last file report sets it back.
            dialog_.setRange(0, static_cast<int>(std::min<uint64_t>(total, INT_MAX)));
            dialog_.setValue(static_cast<int>(std::min(done, total)));
        }
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    QElapsedTimer clock_;
};

}  // namespace

namespace {

// A small modal question of Export All: a line of text, two choices (the first chosen at first),
// OK and Cancel. The index of the choice, or -1 when cancelled.
int askChoice(QWidget* owner, const char* objectName, const char* question, const char* first, const char* second) {
    QDialog dialog(owner);
    dialog.setObjectName(QString::fromUtf8(objectName));
    takeFocusWhenShown(dialog);
    dialog.setWindowTitle(QStringLiteral("Export All"));
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(new QLabel(QString::fromUtf8(question), &dialog));
    auto* one = new QRadioButton(QString::fromUtf8(first), &dialog);
    auto* two = new QRadioButton(QString::fromUtf8(second), &dialog);
    one->setChecked(true);
    column->addWidget(one);
    column->addWidget(two);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    one->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted) return -1;
    return two->isChecked() ? 1 : 0;
}

}  // namespace

std::optional<ImageFormat> askImageFormat(QWidget* owner) {
    const int choice = askChoice(owner, "imageFormatDialog", "Write the images as:", "&Bitmap files (*.bmp)",
                                 "&PNG files (*.png), indexed, palette in the game's order");
    if (choice < 0) return std::nullopt;
    return choice == 1 ? ImageFormat::Png : ImageFormat::Bmp;
}

std::optional<SoundFileForm> askSoundFileForm(QWidget* owner) {
    const int choice = askChoice(owner, "soundFormDialog", "Write the sound entries as:",
                                 "&Entries as stored (*.voc, *.mid, *.ibk)",
                                 "As &wave files (*.wav); the instrument bank as stored");
    if (choice < 0) return std::nullopt;
    return choice == 1 ? SoundFileForm::Wave : SoundFileForm::Stored;
}

std::unique_ptr<ProgressWindow> showProgressWindow(QWidget* owner, const std::string& title, size_t total) {
    return std::make_unique<QtProgressWindow>(owner, title, total);
}

}  // namespace gf
