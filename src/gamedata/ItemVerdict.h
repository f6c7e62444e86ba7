// What every user of a game file makes of one of its items: readable, or damaged and why.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/RuntimeError.h"

namespace gf {

// The one judgement of an item (a group of images, a map list, a map, a sound entry, a palette)
// that the viewer, the exports, unpack, pack and the info command all take as it is. A damaged
// item carries the error that reading it raises, with its number and description.
struct ItemVerdict {
    std::optional<RuntimeError> damage;  // none: readable
    std::string note;                    // of a readable item: what it lacks that reads as 0

    bool readable() const { return !damage.has_value(); }
    static ItemVerdict damaged(RuntimeError error) { return {std::move(error), {}}; }
};

// "readable", "readable (NOTE)" or "error N: DESCRIPTION".
std::string verdictText(const ItemVerdict& verdict);

}  // namespace gf
