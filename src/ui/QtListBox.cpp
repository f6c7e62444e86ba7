// The list adapter over QListWidget.
#include "ui/QtListBox.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include "gamedata/RuntimeError.h"

namespace gf {

// Wraps a QListWidget whose items carry a text and an integer, and turns selection changes into
// OnClick calls. A selection made in the widget arrives through SelectionChanged, while Select
// raises selectingFromCode_ to silence that path and calls OnClick itself. Both record the index
// in reported_, so a repeated signal for the same row is not announced twice.
QtListBox::QtListBox(QWidget* parent) : list_(new QListWidget(parent)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection changes, not current-row changes: the focus alone moves the current row.
    selectionConnection_ = QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                                            [this] { SelectionChanged(); });
}

// The connected lambda holds this, and the widget is not deleted here, so the link must be cut
// before the adapter goes.
QtListBox::~QtListBox() { QObject::disconnect(selectionConnection_); }

void QtListBox::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "list item " + std::to_string(index) + " does not exist (the list has " +
                               std::to_string(Count()) + " items)");
}

void QtListBox::Clear() {
    // Without the blocker, emptying the list could report a lost selection. Resetting reported_
    // lets row 0 of a refilled list count as new.
    const QSignalBlocker blocker(list_);
    list_->clear();
    reported_ = -1;
}

void QtListBox::AddItem(const std::string& text, int32_t itemData) {
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(Qt::UserRole, itemData);
    list_->addItem(item);
}

int QtListBox::Count() const { return list_->count(); }

std::string QtListBox::ItemText(int index) const {
    CheckIndex(index);
    return list_->item(index)->text().toStdString();
}

int32_t QtListBox::ItemData(int index) const {
    CheckIndex(index);
    return list_->item(index)->data(Qt::UserRole).toInt();
}

int QtListBox::ListIndex() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QtListBox::Select(int index) {
    // -1 means no selection. Checking before the flag is raised means a bad index throws with
    // nothing changed.
    if (index != -1) CheckIndex(index);
    selectingFromCode_ = true;
    if (index == -1) {
        list_->clearSelection();
    } else {
        list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list_->scrollToItem(list_->item(index));
    }
    selectingFromCode_ = false;
    reported_ = index;
    // Called even when the row was already selected; what it throws reaches the caller of Select.
    if (index != -1 && OnClick) OnClick();
}

void QtListBox::SelectionChanged() {
    if (selectingFromCode_) return;
    const int index = ListIndex();
    if (index == reported_) return;
    reported_ = index;
    // A lost selection is recorded but not announced, so choosing the same row again afterwards
    // does call OnClick.
    if (index == -1 || !OnClick) return;
    if (RunUserCommand) {
        RunUserCommand(OnClick);
        return;
    }
    // Nothing may be thrown through the toolkit's signal delivery.
    try {
        OnClick();
    } catch (...) {
    }
}

}  // namespace gf
