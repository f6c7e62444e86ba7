// Message boxes on QMessageBox, with a least width from their title.
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace gf {

namespace {

// A title bar's icon, its three buttons and the margins around its text take about this much
// beside the title at the usual desktop themes.
constexpr int kTitleBarRoom = 160;

}  // namespace

int messageBoxWidthForTitle(const QString& title) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarRoom;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons) {
    // The texts use CR LF line breaks; a Qt label wants a bare LF.
    QString text = QString::fromStdString(request.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = QString::fromStdString(request.title);
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, owner);
    if (!request.details.empty()) {
        QString details = QString::fromStdString(request.details);
        details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box->setDetailedText(details);
    }
    // The box fixes its own size from its layout when shown, over any minimum width: a spacer
    // across the layout's columns is what widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(messageBoxWidthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

}  // namespace gf
