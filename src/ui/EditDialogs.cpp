// The edits' small windows on the toolkit's dialogs.
#include "ui/EditDialogs.h"

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/FileDialogFit.h"
#include "ui/MessageBox.h"
#include "ui/QtImage.h"
#include "ui/SaveDialog.h"
#include "ui/WindowFocus.h"

namespace gf {

namespace {

// The pictures are drawn this many times larger, and a large one smaller to fit this side.
constexpr int kPictureZoom = 2;
constexpr int kLargestPictureSide = 320;
// The text box holds 12 lines of 50 characters: the 90 code bytes as ten lines of nine.
constexpr int kTextColumns = 50;
constexpr int kTextLines = 12;

// The label belongs to parent. It keeps at least 96 x 96, so a tiny picture or the "(none)" of an
// empty image still gets a visible frame.
QLabel* pictureLabel(const RgbImage& image, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumSize(96, 96);
    const QImage shown = toQImage(image);
    if (shown.isNull()) {
        label->setText(QStringLiteral("(none)"));
        return label;
    }
    const int side = std::max(shown.width(), shown.height());
    // The zoom is a whole number from 1 to kPictureZoom. A side of 100 gives 320 / 100 = 3, held
    // to 2, and is shown as 200; a side of 200 gives 1 and stays as it is; a side of 400 gives 0,
    // raised to 1, and is reduced below.
    const int zoom = std::max(1, std::min(kPictureZoom, kLargestPictureSide / std::max(1, side)));
    // The fast transformation repeats whole pixels, so an enlarged picture keeps hard edges and
    // its exact colours.
    QImage scaled = shown.scaled(shown.width() * zoom, shown.height() * zoom, Qt::KeepAspectRatio,
                                 Qt::FastTransformation);
    // Reached only with zoom 1, as zoom 2 needs a side of at most 160. The picture is fitted into
    // the square with its proportions kept, 640 x 400 becoming 320 x 200, and smoothed, since
    // dropping pixels would lose detail.
    if (side * zoom > kLargestPictureSide)
        scaled = shown.scaled(kLargestPictureSide, kLargestPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(QPixmap::fromImage(scaled));
    return label;
}

}  // namespace

std::string askOpenFileName(QWidget* owner, const std::string& filter, const std::string& title,
                            const std::string& initialDir) {
    QFileDialog dialog(owner);
    // Set before the other properties, as Qt asks for this option; the dialog is then an ordinary
    // Qt widget that the calls below can work on.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    takeFocusWhenShown(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : nameFiltersOf(filter)) filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    dialog.setWindowTitle(QString::fromStdString(title));
    // An empty initialDir leaves the dialog at the folder it picks itself.
    if (!initialDir.empty()) dialog.setDirectory(QString::fromStdString(initialDir));
    fitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Qt gives paths with forward slashes; on Windows they become backslashes here, and elsewhere
    // the path is unchanged.
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
}

UnsavedChoice askUnsavedEdits(QWidget* owner, const MessageRequest& request) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(
        owner, request, QMessageBox::Warning, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    // Escape and closing the box count as Cancel, so neither can discard edits.
    box->setEscapeButton(QMessageBox::Cancel);
    takeFocusWhenShown(*box);
    switch (box->exec()) {
    case QMessageBox::Save:
        return UnsavedChoice::Save;
    case QMessageBox::Discard:
        return UnsavedChoice::Discard;
    // Whatever is not plainly Save or Discard ends as Cancel, the answer that decides nothing
    // about the edits.
    default:
        return UnsavedChoice::Cancel;
    }
}

// Lays out a grid of two columns: captions in row 0, pictures in row 1, then the text and the
// buttons across both. Closing the window or pressing Escape rejects the dialog and gives false,
// the same as Cancel.
bool askAcceptPicture(QWidget* owner, const PictureRequest& request) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("pictureDialog"));
    dialog.setWindowTitle(QString::fromStdString(request.title));
    takeFocusWhenShown(dialog);
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Now"), &dialog), 0, 0, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("In the game's colours"), &dialog), 0, 1, Qt::AlignCenter);
    layout->addWidget(pictureLabel(request.before, &dialog), 1, 0);
    layout->addWidget(pictureLabel(request.after, &dialog), 1, 1);
    auto* text = new QLabel(QString::fromStdString(request.text), &dialog);
    text->setObjectName(QStringLiteral("pictureText"));
    text->setWordWrap(true);
    layout->addWidget(text, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons, 3, 0, 1, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

// An empty text accepted with OK comes back as an empty string, while cancelling gives nullopt, so
// a caller can tell the two apart. The text is returned as typed, unchecked, with its lines
// separated by a single line feed.
std::optional<std::string> askText(QWidget* owner, const TextRequest& request) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("textDialog"));
    dialog.setWindowTitle(QString::fromStdString(request.title));
    takeFocusWhenShown(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QString::fromStdString(request.label), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    // A fixed-pitch box that wraps at blanks: 90 code bytes show as lines of equal columns.
    auto* edit = new QPlainTextEdit(QString::fromStdString(request.text), &dialog);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    edit->setFont(fixed);
    // Tab moves on to the buttons instead of putting a tab character into the text.
    edit->setTabChangesFocus(true);
    const QFontMetrics metrics(fixed);
    edit->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * kTextColumns + 32,
                         metrics.lineSpacing() * kTextLines + 16);
    // The stretch gives the box the extra height when the dialog is enlarged.
    layout->addWidget(edit, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->toPlainText().toStdString();
}

// The items are added in the order of request.choices, so the index returned is an index into that
// list.
std::optional<int> askChoice(QWidget* owner, const ChoiceRequest& request) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    takeFocusWhenShown(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromStdString(request.label), &dialog));
    auto* box = new QComboBox(&dialog);
    for (const std::string& choice : request.choices) box->addItem(QString::fromStdString(choice));
    // Adding the first item has already made it current, so this is needed to start on another
    // one.
    box->setCurrentIndex(request.current);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // With no choices the index is -1 even after OK, and that is returned as nothing chosen.
    if (dialog.exec() != QDialog::Accepted || box->currentIndex() < 0) return std::nullopt;
    return box->currentIndex();
}

}  // namespace gf
