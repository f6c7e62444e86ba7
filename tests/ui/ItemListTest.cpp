// The list adapter: the selection handler runs once per selection, never for Qt's own moves.
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "gamedata/RuntimeError.h"
#include "ui/ItemList.h"

namespace gf::test {
namespace {

class ItemListTest : public ::testing::Test {
protected:
    QWidget host;
    ItemList list{&host};
    int runs = 0;
    int userCommands = 0;

    void SetUp() override {
        host.resize(200, 300);
        list.widget()->setGeometry(0, 0, 200, 300);
        list.onSelect = [this] { ++runs; };
        list.runUserCommand = [this](const std::function<void()>& handler) {
            ++userCommands;
            handler();
        };
        for (int i = 0; i < 4; ++i) list.AddItem("Item " + std::to_string(i), 10 * i);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
};

TEST_F(ItemListTest, ItemsKeepTheirTextAndData) {
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ItemText(2), "Item 2");
    EXPECT_EQ(list.ItemData(3), 30);
    EXPECT_EQ(list.ListIndex(), -1);
    for (int bad : {-1, 4}) {
        try {
            list.ItemData(bad);
            ADD_FAILURE() << bad;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), ErrSubscriptOutOfRange);
        }
        EXPECT_THROW(list.ItemText(bad), RuntimeError);
    }
}

TEST_F(ItemListTest, SelectFromCodeRunsTheHandlerOnceEachTime) {
    list.Select(2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.ListIndex(), 2);
    list.Select(2);  // selecting again from code runs it again
    EXPECT_EQ(runs, 2);
    list.Select(0);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(userCommands, 0);  // code selections are not user commands

    list.Select(-1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.ListIndex(), -1);

    EXPECT_THROW(list.Select(4), RuntimeError);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ItemListTest, UserClicksAndKeysRunTheHandlerOncePerSelection) {
    clickRow(list.widget(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(userCommands, 1);
    EXPECT_EQ(list.ListIndex(), 1);

    clickRow(list.widget(), 1);  // the item already selected: no new selection
    EXPECT_EQ(runs, 1);

    list.widget()->setFocus();
    QTest::keyClick(list.widget(), Qt::Key_Down);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list.ListIndex(), 2);
    QTest::keyClick(list.widget(), Qt::Key_End);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(list.ListIndex(), 3);
    QTest::keyClick(list.widget(), Qt::Key_Down);  // nowhere further to go
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(userCommands, 3);
}

TEST_F(ItemListTest, FocusAloneSelectsNothingAndRunsNothing) {
    QListWidget other(&host);
    other.setGeometry(0, 0, 10, 10);
    other.show();
    other.setFocus();
    list.widget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ItemListTest, ClearRunsNothingAndForgetsTheSelection) {
    list.Select(1);
    list.Clear();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ListIndex(), -1);

    list.AddItem("again", 7);
    clickRow(list.widget(), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(SelectedItemData(list), 7);
}

TEST_F(ItemListTest, HandlerErrorsGoToTheCodeThatSelectedOrToTheUserCommand) {
    list.onSelect = [] { throw RuntimeError(53, "gone"); };
    EXPECT_THROW(list.Select(1), RuntimeError);

    std::string reported;
    list.runUserCommand = [&reported](const std::function<void()>& handler) {
        try {
            handler();
        } catch (const RuntimeError& e) {
            reported = e.Description();
        }
    };
    clickRow(list.widget(), 2);
    EXPECT_EQ(reported, "gone");
    EXPECT_EQ(list.ListIndex(), 2);
}

}  // namespace
}  // namespace gf::test
