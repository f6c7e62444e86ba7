// Message boxes on QMessageBox, with a least width from their title.
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStringList>

namespace gf {

namespace {

// A title bar's icon, its three buttons and the margins around its text take about this much
// beside the title at the usual desktop themes.
constexpr int kTitleBarRoom = 160;

}  // namespace

namespace {

// The label breaks its lines at spaces: only a path wider than the box on its own would be cut.
QString elideLine(const QString& line, const QFontMetrics& metrics, int width) {
    QString result;
    for (qsizetype i = 0; i < line.size();) {
        qsizetype end = i;
        const bool space = line[i].isSpace();
        while (end < line.size() && line[end].isSpace() == space) ++end;
        const QString run = line.mid(i, end - i);
        const bool path = !space && (run.contains(QLatin1Char('/')) || run.contains(QLatin1Char('\\')));
        result += path && metrics.horizontalAdvance(run) > width ? metrics.elidedText(run, Qt::ElideMiddle, width) : run;
        i = end;
    }
    return result;
}

}  // namespace

QString elideLongPaths(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = elideLine(line, metrics, width);
    return lines.join(QLatin1Char('\n'));
}

int messageBoxWidthForTitle(const QString& title) {
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarRoom;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const MessageRequest& request, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons) {
    // The texts use CR LF line breaks; a Qt label wants a bare LF.
    QString text = QString::fromStdString(request.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = QString::fromStdString(request.title);
    const QString shown = elideLongPaths(text, QFontMetrics(QApplication::font()), kMessageTextWidth);
    auto box = std::make_unique<QMessageBox>(icon, title, shown, buttons, owner);
    QString details = QString::fromStdString(request.details);
    details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // What was elided is there to read whole, and to copy.
    if (shown != text) details = details.isEmpty() ? text : text + QStringLiteral("\n\n") + details;
    if (!details.isEmpty()) box->setDetailedText(details);
    // The box fixes its own size from its layout when shown, over any minimum width: a spacer
    // across the layout's columns is what widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(messageBoxWidthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

}  // namespace gf
