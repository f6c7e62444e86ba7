// The list boxes of the window as the core sees them, and a plain in-memory one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gf {

// A list of text items, each with a 32-bit item data. Selecting an item from code runs the
// same selection handler as a click.
class ListBox {
public:
    virtual ~ListBox() = default;

    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text, int32_t itemData = 0) = 0;
    virtual int Count() const = 0;
    virtual std::string ItemText(int index) const = 0;
    // Raises error 9 when index is not an item.
    virtual int32_t ItemData(int index) const = 0;
    // The selected position, or -1 when nothing is selected.
    virtual int ListIndex() const = 0;
    // Selects index (or nothing, for -1) and runs the selection handler for an item.
    virtual void Select(int index) = 0;
};

// Item data of the selected item; error 9 when nothing is selected.
int32_t SelectedItemData(const ListBox& list);

// Every item's text, and every item's data, in list order.
std::vector<std::string> ItemTexts(const ListBox& list);
std::vector<int32_t> ItemDataValues(const ListBox& list);

class MemoryListBox : public ListBox {
public:
    std::function<void()> OnClick;  // the selection handler

    void Clear() override;
    void AddItem(const std::string& text, int32_t itemData = 0) override;
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string ItemText(int index) const override;
    int32_t ItemData(int index) const override;
    int ListIndex() const override { return selected_; }
    void Select(int index) override;

    std::vector<std::string> Texts() const { return ItemTexts(*this); }

private:
    struct Item {
        std::string text;
        int32_t data;
    };
    std::vector<Item> items_;
    int selected_ = -1;
};

}  // namespace gf
