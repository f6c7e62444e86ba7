// The in-memory list box and the selected-item helper.
#include "gamedata/ListBox.h"

#include "gamedata/RuntimeError.h"

namespace gf {

namespace {

// With a count of 0 every index is refused, and -1 is refused at any count, so callers that accept
// -1 must test for it first.
void CheckIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw RuntimeError(ErrSubscriptOutOfRange,
                           "list item " + std::to_string(index) + " does not exist (the list has " +
                               std::to_string(count) + " items)");
}

}  // namespace

int32_t SelectedItemData(const ListBox& list) {
    const int index = list.ListIndex();
    // Tested here so that the error speaks of a missing selection, not of item -1.
    if (index < 0) throw RuntimeError(ErrSubscriptOutOfRange, "no item of the list is selected");
    return list.ItemData(index);
}

void MemoryListBox::Clear() {
    items_.clear();
    // Set directly, not through Select, so OnClick does not run.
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
    // Stored before the handler runs, so SelectedItemData called from OnClick sees the new item; a
    // bad index has already thrown and left the old selection.
    selected_ = index;
    // Selecting the current item again reruns the handler; an empty std::function would throw if
    // called.
    if (index != -1 && OnClick) OnClick();
}

std::vector<std::string> ItemTexts(const ListBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.ItemText(i));
    return texts;
}

std::vector<int32_t> ItemDataValues(const ListBox& list) {
    std::vector<int32_t> data;
    for (int i = 0; i < list.Count(); ++i) data.push_back(list.ItemData(i));
    return data;
}

}  // namespace gf
