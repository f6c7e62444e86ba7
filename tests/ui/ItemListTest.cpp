// The item list: the selection handler runs once per selection, never for Qt's own moves.
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "fixtures/RaisedError.h"
#include "base/RuntimeError.h"
#include "ui/ItemList.h"

namespace gf::test {
namespace {

// Drives an ItemList inside a real, exposed window and counts how often its two callbacks run.
// Selecting from code runs onSelect directly, so its errors reach the caller. Clicks and keys pass
// the handler through runUserCommand, which decides what becomes of an error. The two counters
// tell these paths apart, and the tests also check that filling, clearing and focusing the list
// leave both the handler and the selection alone.
class ItemListTest : public ::testing::Test {
protected:
    QWidget host;
    // Declared after host because members are constructed in order: host must exist when its
    // address is passed here.
    ItemList list{&host};
    int runs = 0;
    int userCommands = 0;

    void SetUp() override {
        host.resize(200, 300);
        list.widget()->setGeometry(0, 0, 200, 300);
        // Both callbacks are in place before setItems(), so a handler run caused by filling the
        // list would show up in runs.
        list.onSelect = [this] { ++runs; };
        list.runUserCommand = [this](const std::function<void()>& handler) {
            ++userCommands;
            // The wrapper has to call the handler itself; without this call a click would raise
            // userCommands but not runs.
            handler();
        };
        list.setItems({{"Item 0", 0}, {"Item 1", 10}, {"Item 2", 20}, {"Item 3", 30}});
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
};

TEST_F(ItemListTest, ItemsKeepTheirTextAndData) {
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(2), (ListItem{"Item 2", 20}));
    EXPECT_EQ(list.item(3).data, 30);
    EXPECT_EQ(list.selectedIndex(), -1);
    // The valid rows are 0 to 3, so -1 and 4 are the nearest wrong index on either side.
    for (int bad : {-1, 4}) EXPECT_EQ(errorNumberOf([&] { list.item(bad); }), 9) << bad;
}

TEST_F(ItemListTest, SetItemsReplacesEverythingSelectsNothingAndRunsNothing) {
    list.select(1);
    list.setItems({{"Group 1", 1}, {"Group 7", 7}});
    // The one run comes from select(1); replacing the items added none.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.items(), (ListItems{{"Group 1", 1}, {"Group 7", 7}}));
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(errorOf([&] { list.selectedData(); }), "error 9: no item of the list is selected");

    // The selection made before does not count: clicking the same row is a new selection.
    clickRow(list.widget(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.selectedData(), 7);

    list.setItems({});
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(runs, 2);
}

TEST_F(ItemListTest, SelectFromCodeRunsTheHandlerOnceEachTime) {
    list.select(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.selectedIndex(), 2);
    list.select(2);  // selecting again from code runs it again
    EXPECT_EQ(runs, 2);
    list.select(0);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(userCommands, 0);  // code selections are not user commands

    // -1 takes the selection away and is not an error, but the handler does not run for it.
    list.select(-1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.selectedIndex(), -1);

    // Row 4 is one past the end: the call throws before the handler runs and leaves the list
    // unselected.
    EXPECT_THROW(list.select(4), RuntimeError);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(ItemListTest, UserClicksAndKeysRunTheHandlerOncePerSelection) {
    clickRow(list.widget(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(userCommands, 1);
    EXPECT_EQ(list.selectedIndex(), 1);

    clickRow(list.widget(), 1);  // the item already selected: no new selection
    EXPECT_EQ(runs, 1);

    list.widget()->setFocus();
    QTest::keyClick(list.widget(), Qt::Key_Down);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.selectedIndex(), 2);
    QTest::keyClick(list.widget(), Qt::Key_End);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.selectedIndex(), 3);
    QTest::keyClick(list.widget(), Qt::Key_Down);  // nowhere further to go
    EXPECT_EQ(runs, 3);
    // Three commands for five inputs: the click on row 1, Down to row 2 and End to row 3. The
    // repeated click and the last Down changed nothing.
    EXPECT_EQ(userCommands, 3);
}

TEST_F(ItemListTest, FocusAloneSelectsNothingAndRunsNothing) {
    // Another widget takes the focus first, so that the list really gains it afterwards.
    QListWidget other(&host);
    other.setGeometry(0, 0, 10, 10);
    other.show();
    other.setFocus();
    list.widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(ItemListTest, ClearRunsNothingAndForgetsTheSelection) {
    list.select(1);
    list.clear();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selectedIndex(), -1);

    list.setItems({{"again", 7}});
    clickRow(list.widget(), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.selectedData(), 7);
}

TEST_F(ItemListTest, HandlerErrorsGoToTheCodeThatSelectedOrToTheUserCommand) {
    list.onSelect = [] { throw RuntimeError(ErrorKind::NotFound, "gone"); };
    EXPECT_THROW(list.select(1), RuntimeError);

    std::string reported;
    list.runUserCommand = [&reported](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const RuntimeError& e) {
            reported = e.description();
        }
    };
    clickRow(list.widget(), 2);
    EXPECT_EQ(reported, "gone");
    // The row stays selected even though its handler threw.
    EXPECT_EQ(list.selectedIndex(), 2);
}

}  // namespace
}  // namespace gf::test
