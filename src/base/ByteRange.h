// The one end check of every bounded read: does a range lie inside data of a given size.
#pragma once

#include <cstdint>

namespace gf {

// True when the length bytes at offset lie inside size bytes. Written so that no sum can wrap:
// an offset or a length near the largest value is simply outside.
constexpr bool rangeInside(uint64_t size, uint64_t offset, uint64_t length) {
    return offset <= size && length <= size - offset;
}

// The same for a signed offset, as file offsets read from data are: a negative one is outside.
constexpr bool rangeInside(uint64_t size, int64_t offset, uint64_t length) {
    return offset >= 0 && rangeInside(size, static_cast<uint64_t>(offset), length);
}

}  // namespace gf
