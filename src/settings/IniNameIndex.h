// IniNameIndex: the first section or key of each name, found by the name's hash without a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gf {

// An open-addressing table with linear probing and one slot per distinct name, holding the number
// of the item of that name that lookups find and how many items have the name. It holds no names:
// the owner tells whether a held number has a name (sameName(number)). The format keeps
// duplicates, and a file may repeat one name a million times; one slot for all of them keeps
// every operation as cheap as for distinct names.
class IniNameIndex {
public:
    struct Entry {
        uint32_t first;  // the item that lookups of the name find
        uint32_t count;  // the items of that name, at least 1
    };

    static uint32_t hashOf(std::string_view name);

    bool empty() const { return count_ == 0; }
    void clear();
    // Makes room for count names at once.
    void reserve(size_t count);

    // The entry of the name, or null when no item has it.
    template <typename SameName>
    Entry* find(uint32_t hash, SameName&& sameName) {
        if (slots_.empty()) return nullptr;
        const size_t i = slotOf(hash, sameName);
        return slots_[i].entry.count == 0 ? nullptr : &slots_[i].entry;
    }
    template <typename SameName>
    const Entry* find(uint32_t hash, SameName&& sameName) const {
        return const_cast<IniNameIndex*>(this)->find(hash, sameName);
    }

    // Counts item number under its name. A new name gets an entry whose first item is number; for
    // a name held already the entry is returned as it was, with one more item counted, and the
    // owner decides which item comes first. The entry is valid until the next add or remove.
    template <typename SameName>
    Entry& add(uint32_t number, uint32_t hash, SameName&& sameName) {
        if (2 * (count_ + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
        Slot& slot = slots_[slotOf(hash, sameName)];
        if (slot.entry.count == 0) {
            slot = Slot{hash, Entry{number, 0}};
            ++count_;
        }
        ++slot.entry.count;
        return slot.entry;
    }

    // Removes the name's entry, whatever its count; nothing happens when it is not held.
    template <typename SameName>
    void remove(uint32_t hash, SameName&& sameName) {
        if (slots_.empty()) return;
        const size_t i = slotOf(hash, sameName);
        if (slots_[i].entry.count != 0) removeSlot(i);
    }

private:
    struct Slot {
        uint32_t hash = 0;
        Entry entry{0, 0};  // count 0: an empty slot
    };

    // The slot holding the name, or the empty slot that ends its probe run.
    template <typename SameName>
    size_t slotOf(uint32_t hash, SameName& sameName) const {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].entry.count != 0 && !(slots_[i].hash == hash && sameName(slots_[i].entry.first)))
            i = (i + 1) & mask;
        return i;
    }
    void grow(size_t slotCount);
    void removeSlot(size_t i);

    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t count_ = 0;         // names held
};

}  // namespace gf
