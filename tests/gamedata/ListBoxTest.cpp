// Tests of the in-memory list box: items, selection and when the selection handler runs.
#include "gamedata/ListBox.h"

#include <gtest/gtest.h>

#include "fixtures/RaisedError.h"

namespace gf {
namespace {

using test::RaisedBy;

// Drives a MemoryListBox through its calls and counts what reaches the OnClick handler. Select
// stores the position before it runs the handler, so a handler that reads ListIndex() already sees
// the new choice. Selecting -1, adding items and clearing run no handler. A position outside the
// items raises ErrSubscriptOutOfRange and leaves the selection as it was.
TEST(MemoryListBoxTest, HandlerRunsOncePerSelectionOfAnItem) {
    MemoryListBox list;
    std::vector<int> seen;
    list.OnClick = [&] { seen.push_back(list.ListIndex()); };
    list.AddItem("a", 10);
    list.AddItem("b", 20);
    list.Select(1);
    list.Select(1);  // selecting again is another selection
    list.Select(0);
    list.Select(-1);  // nothing selected: no handler
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(list.ListIndex(), -1);
    list.AddItem("c", 30);  // adding items selects nothing
    list.Clear();
    EXPECT_EQ(seen.size(), 3u);
}

TEST(MemoryListBoxTest, ItemsKeepTheirOrderAndData) {
    MemoryListBox list;
    list.AddItem("Group 1", 1);
    list.AddItem("Group 7", 7);
    list.Select(1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"Group 1", "Group 7"}));
    EXPECT_EQ(list.ItemText(1), "Group 7");
    EXPECT_EQ(SelectedItemData(list), 7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST(MemoryListBoxTest, BadPositionsAreSubscriptErrorsAndRunNoHandler) {
    MemoryListBox list;
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    list.AddItem("only", 5);
    // With one item, 1 is the first position past the end and -2 the first one below the -1 that
    // Select accepts.
    for (int index : {-2, 1, 100}) {
        EXPECT_EQ(RaisedBy([&] { list.Select(index); })->Number(), ErrSubscriptOutOfRange) << index;
        EXPECT_EQ(RaisedBy([&] { list.ItemData(index); })->Number(), ErrSubscriptOutOfRange) << index;
        EXPECT_EQ(RaisedBy([&] { list.ItemText(index); })->Number(), ErrSubscriptOutOfRange) << index;
    }
    // Nothing is selected, so there is no item to take data from, and the call fails like a bad
    // position.
    EXPECT_EQ(RaisedBy([&] { SelectedItemData(list); })->Number(), ErrSubscriptOutOfRange);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

}  // namespace
}  // namespace gf
