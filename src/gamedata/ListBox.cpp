// The in-memory list box and the selected-item helper.
#include "gamedata/ListBox.h"

#include "gamedata/RuntimeError.h"

namespace gf {

namespace {

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "list item " + std::to_string(index) + " does not exist (the list has " +
                               std::to_string(count) + " items)");
}

}  // namespace

int32_t SelectedItemData(const ListBox& list) {
    const int index = list.ListIndex();
    if (index < 0) throw RuntimeError(ErrSubscriptOutOfRange, "no item of the list is selected");
    return list.ItemData(index);
}

void MemoryListBox::Clear() {
    items_.clear();
    selected_ = -1;
}

void MemoryListBox::AddItem(const std::string& text, int32_t itemData) {
    items_.push_back({text, itemData});
}

std::string MemoryListBox::ItemText(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].text;
}

int32_t MemoryListBox::ItemData(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].data;
}

void MemoryListBox::Select(int index) {
    if (index != -1) CheckIndex(index, Count());
    selected_ = index;
    if (index != -1 && OnClick) OnClick();
}

std::vector<std::string> MemoryListBox::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (const Item& item : items_) texts.push_back(item.text);
    return texts;
}

}  // namespace gf
