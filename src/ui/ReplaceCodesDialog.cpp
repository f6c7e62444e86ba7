// The Replace Codes dialog on Qt's widgets.
#include "ui/ReplaceCodesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/WindowFocus.h"

namespace gf {

// Asks which code of a plane to replace by which, in one map or in the whole episode, and lets the
// user confirm only what the request's preview says can run. The fields open with the request's
// start values; each later change goes through showCount(), which hands the current choice() to
// the preview, shows its text and sets OK from its answer. askReplaceCodes() runs the dialog
// modally and reads choice() once more after OK.
ReplaceCodesDialog::ReplaceCodesDialog(const ReplaceCodesRequest& request, QWidget* owner)
    : QDialog(owner),
      request_(request),
      plane_(new QComboBox(this)),
      from_(new QLineEdit(this)),
      to_(new QLineEdit(this)),
      thisMap_(new QRadioButton(QStringLiteral("In &this map (%1)").arg(QString::fromStdString(request.mapName)), this)),
      everyMap_(new QRadioButton(QStringLiteral("In &every map of the episode"), this)),
      count_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("replaceCodesDialog"));
    setWindowTitle(QStringLiteral("Replace Codes"));
    plane_->addItems({QStringLiteral("Plane 0"), QStringLiteral("Plane 1")});
    // The row index doubles as the plane number in choice(), so the order of the items matters; a
    // start plane other than 1 opens as Plane 0.
    plane_->setCurrentIndex(request.start.plane == 1 ? 1 : 0);
    from_->setText(QString::fromStdString(request.start.from));
    to_->setText(QString::fromStdString(request.start.to));
    const QString codeTip = QStringLiteral("A number, 0x.. or a name");
    from_->setToolTip(codeTip);
    to_->setToolTip(codeTip);
    (request.start.everyMap ? everyMap_ : thisMap_)->setChecked(true);
    count_->setObjectName(QStringLiteral("replaceCount"));
    count_->setWordWrap(true);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    count_->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Plane:"), plane_);
    form->addRow(QStringLiteral("&Replace:"), from_);
    form->addRow(QStringLiteral("&By:"), to_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(thisMap_);
    column->addWidget(everyMap_);
    column->addWidget(count_);
    column->addWidget(buttons_);
    setMinimumWidth(340);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected after the fields are filled, so that filling them runs no previews; the
    // showCount() at the end makes the first one.
    connect(plane_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showCount(); });
    connect(from_, &QLineEdit::textChanged, this, [this] { showCount(); });
    connect(to_, &QLineEdit::textChanged, this, [this] { showCount(); });
    // One button is enough: the two exclude each other as siblings, so switching either way
    // toggles this one, and a second connection would count twice.
    connect(thisMap_, &QRadioButton::toggled, this, [this] { showCount(); });
    from_->setFocus(Qt::OtherFocusReason);
    showCount();
}

ReplaceCodesChoice ReplaceCodesDialog::choice() const {
    ReplaceCodesChoice choice;
    choice.plane = plane_->currentIndex();
    choice.from = from_->text().toStdString();
    choice.to = to_->text().toStdString();
    choice.everyMap = everyMap_->isChecked();
    return choice;
}

bool ReplaceCodesDialog::canRun() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

void ReplaceCodesDialog::showCount() {
    const ReplaceCodesPreview preview = request_.preview ? request_.preview(choice()) : ReplaceCodesPreview{};
    count_->setText(QString::fromStdString(preview.text));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(preview.runs);
}

std::optional<ReplaceCodesChoice> askReplaceCodes(QWidget* owner, const ReplaceCodesRequest& request) {
    ReplaceCodesDialog dialog(request, owner);
    takeFocusWhenShown(dialog);
    // Cancel and Escape both end here with no choice.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

}  // namespace gf
