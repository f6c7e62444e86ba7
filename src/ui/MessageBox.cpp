// Message boxes on QMessageBox, with a least width from their title.
#include "ui/MessageBox.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// The shortest a path is elided to: enough to show where it begins and its file's name.
constexpr int kShortestPath = 160;

QString elideLine(const QString& line, const QFontMetrics& metrics, int width) {
    int excess = metrics.horizontalAdvance(line) - width;
    if (excess <= 0) return line;
    // The paths of the line, as runs between spaces, the widest first.
    struct Run {
        qsizetype at, length;
        int width;
    };
    std::vector<Run> runs;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !line[end].isSpace()) ++end;
        const QString run = line.mid(i, end - i);
        if (run.contains(QLatin1Char('/')) || run.contains(QLatin1Char('\\')))
            runs.push_back({i, end - i, metrics.horizontalAdvance(run)});
        i = end;
    }
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.width > b.width; });
    std::vector<std::pair<Run, QString>> elided;
    for (const Run& run : runs) {
        if (excess <= 0) break;
        if (run.width <= kShortestPath) continue;
        const int target = std::max(kShortestPath, run.width - excess);
        const QString shorter = metrics.elidedText(line.mid(run.at, run.length), Qt::ElideMiddle, target);
        excess -= run.width - metrics.horizontalAdvance(shorter);
        elided.emplace_back(run, shorter);
    }
    // Replaced from the end of the line, so the places of the earlier runs stay right.
    std::sort(elided.begin(), elided.end(), [](const auto& a, const auto& b) { return a.first.at > b.first.at; });
    QString result = line;
    for (const auto& [run, shorter] : elided) result.replace(run.at, run.length, shorter);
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
