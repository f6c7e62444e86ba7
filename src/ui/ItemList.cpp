// The list of items over QListWidget.
#include "ui/ItemList.h"

#include <QItemSelectionModel>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QSignalBlocker>

#include "base/RuntimeError.h"

namespace gf {

// Wraps a QListWidget so that a newly chosen row reaches the onSelect callback. A user's choice
// arrives through itemSelectionChanged and selectionChanged(), while select() mutes that path with
// selectingFromCode_ and calls onSelect itself. Both paths record the row in reported_, -1 for
// none, which stops a repeated signal from reporting it twice.
ItemList::ItemList(QWidget* parent) : list_(new QListWidget(parent)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection changes, not current-row changes: the focus alone moves the current row.
    selectionConnection_ = QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                                            [this] { selectionChanged(); });
}

// The widget belongs to its Qt parent and can outlive this object, whose address the connected
// lambda holds.
ItemList::~ItemList() { QObject::disconnect(selectionConnection_); }

void ItemList::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw RuntimeError(ErrorKind::BadValue,
                           "list item " + std::to_string(index) + " does not exist (the list has " +
                               std::to_string(count()) + " items)");
}

int ItemList::widthFor(const QString& text) const {
    // Polishing can change the font and style, so it has to come before measuring.
    list_->ensurePolished();
    const QStyle* style = list_->style();
    // A row's text keeps a margin on either side, and its glyphs may reach a pixel beyond their
    // advance; the scroll bar and the frame come beside it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 2;
    // With a text of 150, a margin of 4, a frame of 1 and a scroll bar of 16 this gives 150 + 8 +
    // 2 + 16 = 176.
    return QFontMetrics(list_->font()).horizontalAdvance(text) + 2 * margin + 2 * list_->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
}

void ItemList::setItems(const ListItems& items) {
    clear();
    for (const ListItem& entry : items) {
        auto* row = new QListWidgetItem(QString::fromStdString(entry.text));
        row->setData(Qt::UserRole, entry.data);
        list_->addItem(row);
    }
}

void ItemList::clear() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    // Without this, a user choosing row 0 of a refilled list would go unreported if row 0 was the
    // last one reported.
    reported_ = -1;
}

int ItemList::count() const { return list_->count(); }

ListItem ItemList::item(int index) const {
    checkIndex(index);
    const QListWidgetItem* row = list_->item(index);
    return {row->text().toStdString(), row->data(Qt::UserRole).toInt()};
}

ListItems ItemList::items() const {
    ListItems all;
    for (int i = 0; i < count(); ++i) all.push_back(item(i));
    return all;
}

int ItemList::selectedIndex() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int32_t ItemList::selectedData() const {
    const int index = selectedIndex();
    if (index < 0) throw RuntimeError(ErrorKind::BadValue, "no item of the list is selected");
    return item(index).data;
}

void ItemList::select(int index) {
    if (index != -1) checkIndex(index);
    selectingFromCode_ = true;
    if (index == -1) {
        list_->clearSelection();
    } else {
        list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(index));
    }
    selectingFromCode_ = false;
    reported_ = index;
    // Runs even when the row was already selected, and what onSelect throws reaches the caller.
    if (index != -1 && onSelect) onSelect();
}

void ItemList::selectionChanged() {
    if (selectingFromCode_) return;
    const int index = selectedIndex();
    if (index == reported_) return;
    // Deselection is recorded too, so choosing row 2, nothing, then row 2 again reports row 2
    // twice.
    reported_ = index;
    if (index == -1 || !onSelect) return;
    if (runUserCommand) {
        // This call is outside the try below, so runUserCommand has to contain exceptions itself.
        runUserCommand(onSelect);
        return;
    }
    // Nothing may be thrown through the toolkit's signal delivery.
    try {
        onSelect();
    } catch (...) {
    }
}

}  // namespace gf
