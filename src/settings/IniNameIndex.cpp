// The open-addressing name table of INI sections and keys.
#include "settings/IniNameIndex.h"

#include <functional>

namespace gf {

uint32_t IniNameIndex::hashOf(std::string_view name) {
    const uint64_t h = std::hash<std::string_view>{}(name);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void IniNameIndex::clear() {
    slots_.clear();
    count_ = 0;
}

void IniNameIndex::reserve(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) grow(size);
}

void IniNameIndex::grow(size_t slotCount) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slotCount, Slot{});
    const size_t mask = slotCount - 1;
    // Every name is held once, so a moved slot needs no name comparison.
    for (const Slot& slot : old) {
        if (slot.entry.count == 0) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].entry.count != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void IniNameIndex::removeSlot(size_t i) {
    const size_t mask = slots_.size() - 1;
    // Moves later slots of the probe run back into the gap, so that every name stays reachable
    // from its home slot without tombstones.
    for (size_t j = (i + 1) & mask; slots_[j].entry.count != 0; j = (j + 1) & mask) {
        const size_t home = slots_[j].hash & mask;
        const bool homeInGap = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (homeInGap) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --count_;
}

}  // namespace gf
