// The group list's summary texts and which groups its filter box lets through.
#include <gtest/gtest.h>

#include "ui/GroupFilter.h"

namespace gf::test {
namespace {

// Checks the two texts-and-numbers rules behind the group list: how a group is summed up, and
// which filters let it through. The filter test runs each row of one table against the same five
// groups.
TEST(GroupSummaryText, CountAndFirstImageSize) {
    EXPECT_EQ(groupSummaryText({12, 3, 64, 64}), "3 \u00d7 64\u00d764");
    EXPECT_EQ(groupSummaryText({511, 255, 255, 1}), "255 \u00d7 255\u00d71");
    EXPECT_EQ(groupSummaryText({4, 0, 0, 0}), "0 images");
}

TEST(GroupPassesFilter, NumbersSizesAndText) {
    // The fields are group number, image count, then width and height of the first image. The
    // numbers 5, 57 and 511 share a first digit, and 57 and 12 share a size, so a filter can match
    // several groups.
    const GroupSummary g5{5, 2, 16, 16}, g57{57, 1, 64, 64}, g511{511, 3, 64, 32}, g12{12, 3, 64, 64},
        empty{7, 0, 0, 0};
    struct Case {
        const char* filter;
        bool g5, g57, g511, g12, empty;
    };
    const Case cases[] = {
        {"", true, true, true, true, true},
        {"   ", true, true, true, true, true},
        {"5", true, true, true, false, false},    // the first digits of the number
        {" 57 ", false, true, false, false, false},
        {"51", false, false, true, false, false},
        {"64x64", false, true, false, true, false},
        {"64 X 64", false, true, false, true, false},
        {"64\u00d732", false, false, true, false, false},
        {"16x", true, false, false, false, false},  // text: "16×" begins "16×16"
        {"group 1", false, false, false, true, false},
        {"IMAGES", false, false, false, false, true},
        {"0 x 0", false, false, false, false, false},  // an empty group has no first image
        {"Wall", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Adds the filter to a failure's output, as the five checks below look alike for every
        // row.
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(groupPassesFilter(g5, c.filter), c.g5);
        EXPECT_EQ(groupPassesFilter(g57, c.filter), c.g57);
        EXPECT_EQ(groupPassesFilter(g511, c.filter), c.g511);
        EXPECT_EQ(groupPassesFilter(g12, c.filter), c.g12);
        EXPECT_EQ(groupPassesFilter(empty, c.filter), c.empty);
    }
}

}  // namespace
}  // namespace gf::test
