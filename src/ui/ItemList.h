// A list of text items on a QListWidget, deciding when its selection handler runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QMetaObject>

#include "gamedata/ListItem.h"

class QListWidget;
class QWidget;

namespace gf {

// The handler runs exactly once for every selection: one made from code with select(), or one
// made by the user (click or keyboard). Filling or emptying the list runs nothing, nor do Qt's own
// moves of the current row (a list that gets the focus makes row 0 current without selecting it)
// or a click on the item already selected.
class ItemList {
public:
    // Makes the list widget as a child of parent.
    explicit ItemList(QWidget* parent);
    // The widget may outlive the list (its parent deletes it later); it then calls nothing.
    ~ItemList();
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    QListWidget* widget() const { return list_; }

    // The selection handler.
    std::function<void()> onSelect;
    // Runs the handler for a selection the user made, as a command of its own (which reports its
    // errors); a selection made with select() runs the handler directly, and its errors go to the
    // code that selected.
    std::function<void(const std::function<void()>&)> runUserCommand;

    // The width the list takes to show text whole in one row beside a vertical scroll bar.
    int widthFor(const QString& text) const;

    // Replaces the items, in order, with nothing selected.
    void setItems(const ListItems& items);
    void clear();

    int count() const;
    // Item index; error 9 when there is no such item.
    ListItem item(int index) const;
    // Every item, in list order.
    ListItems items() const;

    // The selected position, or -1 when nothing is selected.
    int selectedIndex() const;
    // The data of the selected item; error 9 when nothing is selected.
    int32_t selectedData() const;
    // Selects index (or nothing, for -1) and runs the handler for an item.
    void select(int index);

private:
    void selectionChanged();
    void checkIndex(int index) const;

    QListWidget* list_;
    QMetaObject::Connection selectionConnection_;
    int reported_ = -1;  // the selection the handler last ran for
    bool selectingFromCode_ = false;
};

}  // namespace gf
