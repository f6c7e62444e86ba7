// IniNameIndex: numbers of sections or keys by the hash of their names, for lookups without a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gf {

// An open-addressing table of (number, name hash) pairs with linear probing. It holds no names:
// the owner compares the names of the numbers it is offered. Several numbers may share a name.
class IniNameIndex {
public:
    static uint32_t hashOf(std::string_view name);

    bool empty() const { return count_ == 0; }
    void clear();
    // Makes room for count entries at once.
    void reserve(size_t count);
    void add(uint32_t number, uint32_t hash);
    // Removes that pair; nothing happens when it is not held.
    void remove(uint32_t number, uint32_t hash);

    // Calls visit(number) for every number held with that hash.
    template <typename Visit>
    void forEachWithHash(uint32_t hash, Visit&& visit) const {
        if (slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask; slots_[i].number != kEmpty; i = (i + 1) & mask)
            if (slots_[i].hash == hash) visit(slots_[i].number);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t number = kEmpty;
        uint32_t hash = 0;
    };
    void grow(size_t slotCount);

    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t count_ = 0;
};

}  // namespace gf
