// The list of items over QListWidget.
#include "ui/ItemList.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include "gamedata/RuntimeError.h"

namespace gf {

ItemList::ItemList(QWidget* parent) : list_(new QListWidget(parent)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection changes, not current-row changes: the focus alone moves the current row.
    selectionConnection_ = QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                                            [this] { selectionChanged(); });
}

ItemList::~ItemList() { QObject::disconnect(selectionConnection_); }

void ItemList::checkIndex(int index) const {
    if (index < 0 || index >= Count())
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "list item " + std::to_string(index) + " does not exist (the list has " +
                               std::to_string(Count()) + " items)");
}

void ItemList::Clear() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    reported_ = -1;
}

void ItemList::AddItem(const std::string& text, int32_t itemData) {
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(Qt::UserRole, itemData);
    list_->addItem(item);
}

int ItemList::Count() const { return list_->count(); }

std::string ItemList::ItemText(int index) const {
    checkIndex(index);
    return list_->item(index)->text().toStdString();
}

int32_t ItemList::ItemData(int index) const {
    checkIndex(index);
    return list_->item(index)->data(Qt::UserRole).toInt();
}

int ItemList::ListIndex() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ItemList::Select(int index) {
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
    if (index != -1 && onSelect) onSelect();
}

void ItemList::selectionChanged() {
    if (selectingFromCode_) return;
    const int index = ListIndex();
    if (index == reported_) return;
    reported_ = index;
    if (index == -1 || !onSelect) return;
    if (runUserCommand) {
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
