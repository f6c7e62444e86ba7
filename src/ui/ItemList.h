// A list of text items on a QListWidget, deciding when its selection handler runs.
#pragma once

#include <functional>
#include <string>

#include <QMetaObject>

#include "gamedata/ListBox.h"

class QListWidget;
class QWidget;

namespace gf {

// The handler runs exactly once for every selection: one made from code with Select(), or one
// made by the user (click or keyboard). Qt's own moves of the current row (a list that gets the
// focus makes row 0 current without selecting it) run nothing, and neither does a click on the
// item already selected.
class ItemList : public ListBox {
public:
    // Makes the list widget as a child of parent.
    explicit ItemList(QWidget* parent);
    // The widget may outlive the list (its parent deletes it later); it then calls nothing.
    ~ItemList() override;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    QListWidget* widget() const { return list_; }

    // The selection handler.
    std::function<void()> onSelect;
    // Runs the handler for a selection the user made, as a command of its own (which reports its
    // errors); a selection made with Select() runs the handler directly, and its errors go to the
    // code that selected.
    std::function<void(const std::function<void()>&)> runUserCommand;

    void Clear() override;
    void AddItem(const std::string& text, int32_t itemData = 0) override;
    int Count() const override;
    std::string ItemText(int index) const override;
    int32_t ItemData(int index) const override;
    int ListIndex() const override;
    void Select(int index) override;

private:
    void selectionChanged();
    void checkIndex(int index) const;

    QListWidget* list_;
    QMetaObject::Connection selectionConnection_;
    int reported_ = -1;  // the selection the handler last ran for
    bool selectingFromCode_ = false;
};

}  // namespace gf
