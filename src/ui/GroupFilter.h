// What the Walls/Sprites group list says of each group beside its name, and its filter box's rule.
#pragma once

#include <string>

namespace gf {

// What the list knows of a group without reading its pixels.
struct GroupSummary {
    int group = 0;
    int imageCount = 0;
    int firstWidth = 0;  // of the first image; 0 when the group has none
    int firstHeight = 0;
};

// "3 × 64×64": the image count and the first image's size ("0 images" for an empty group).
std::string groupSummaryText(const GroupSummary& summary);

// Whether a group passes the filter text: an empty filter passes every group; a number passes the
// groups whose number starts with it ("5" passes 5, 50 to 59 and 500 to 511); a size W×H (x, X
// or ×, spaces allowed) passes the groups whose first image has that size; any other text passes
// the groups whose shown line ("Group 12 · 3 × 64×64") holds it, regardless of case and spaces.
bool groupPassesFilter(const GroupSummary& summary, const std::string& filter);

}  // namespace gf
