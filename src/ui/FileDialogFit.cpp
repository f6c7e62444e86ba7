// Widths of the file dialogs' detail columns from the texts they show in the dialog's font.
#include "ui/FileDialogFit.h"

#include <algorithm>
#include <array>
#include <memory>

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

namespace gf {

namespace {

enum DetailColumn { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kDetailColumns };

// What a cell adds to its text: the focus frame's margin and a pixel either side, and the gap
// the style leaves before the next column.
int cellMargins(const QTreeView& view) {
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 4;
}

// The widest size and date texts the model writes, in the locale it writes them in: sizes just
// under each unit, and a late day and time of every month, whose names differ in width.
int widestSizeText(const QFontMetrics& metrics) {
    const QLocale locale = QLocale::system();
    int widest = 0;
    for (const qint64 bytes : {qint64(1023), qint64(1023) * 1024 + 1000, (qint64(1023) * 1024 + 1000) * 1024,
                               ((qint64(1023) * 1024 + 1000) * 1024) * 1024})
        widest = std::max(widest, metrics.horizontalAdvance(locale.formattedDataSize(bytes)));
    return widest;
}

int widestDateText(const QFontMetrics& metrics) {
    const QLocale locale = QLocale::system();
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime late(QDate(2027, month, 28), QTime(23, 58, 58));
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(late, QLocale::ShortFormat)));
    }
    return widest;
}

class DetailFit {
public:
    DetailFit(QFileDialog& dialog, QTreeView& view) : dialog_(dialog), view_(view) {
        const QFontMetrics metrics(view.font());
        const int margins = cellMargins(view);
        least_[kSizeColumn] = widestSizeText(metrics) + margins;
        least_[kDateColumn] = widestDateText(metrics) + margins;
    }

    // Before the first showing: the detail columns at their least, and the dialog as wide as
    // the view then needs, names at the width they have.
    void openWide() {
        QHeaderView& header = *view_.header();
        for (int column = kSizeColumn; column < kDetailColumns; ++column)
            header.resizeSection(column, std::max({least_[column], header.sectionSizeHint(column), header.sectionSize(column)}));
        const int lines = 24 * QFontMetrics(dialog_.font()).lineSpacing();
        dialog_.resize(dialog_.width(), std::min(screenRoom().height(), std::max(dialog_.height(), lines)));
        growToColumns();
    }

    // After a folder loaded: every detail column at least as wide as the widest text it can show,
    // never narrower than before; the names take what is left of the view, at least what they
    // had. The widths come from those texts, not from the rows: measuring a folder of thousands of
    // names row by row takes seconds, while the user types a path.
    void fitLoaded() {
        QHeaderView& header = *view_.header();
        int details = 0;
        for (int column = kSizeColumn; column < kDetailColumns; ++column) {
            header.resizeSection(column, std::max(least_[column], header.sectionSize(column)));
            details += header.sectionSize(column);
        }
        const int names = header.sectionSize(kNameColumn);
        header.resizeSection(kNameColumn, std::max(names, view_.viewport()->width() - details));
        growToColumns();
    }

private:
    // Wider by what the view lacks for every column beside its scroll bar, as far as the screen
    // has room; the layout is settled first, also before the dialog is shown.
    void growToColumns() {
        if (QLayout* layout = dialog_.layout()) layout->activate();
        const QHeaderView& header = *view_.header();
        int columns = 0;
        for (int column = 0; column < kDetailColumns; ++column) columns += header.sectionSize(column);
        const int scrollBar = view_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view_);
        const int lacking = columns + 2 * view_.frameWidth() + scrollBar - view_.width();
        if (lacking <= 0) return;
        dialog_.resize(std::min(screenRoom().width(), dialog_.width() + lacking), dialog_.height());
    }

    QRect screenRoom() const {
        const QScreen* screen = dialog_.screen();
        return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    }

    QFileDialog& dialog_;
    QTreeView& view_;
    std::array<int, kDetailColumns> least_{};
};

}  // namespace

void fitFileDialog(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr || view->header()->count() < kDetailColumns) return;
    auto fit = std::make_shared<DetailFit>(dialog, *view);
    fit->openWide();
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [fit] { fit->fitLoaded(); });
}

}  // namespace gf
