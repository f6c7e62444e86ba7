// One item of a list the window shows: its text and the number it stands for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gf {

struct ListItem {
    std::string text;
    int32_t data = 0;  // a group or sound entry number, or the item's position

    bool operator==(const ListItem& other) const { return text == other.text && data == other.data; }
};

using ListItems = std::vector<ListItem>;

}  // namespace gf
