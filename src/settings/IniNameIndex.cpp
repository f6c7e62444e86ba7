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
    for (const Slot& slot : old) {
        if (slot.number == kEmpty) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].number != kEmpty) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void IniNameIndex::add(uint32_t number, uint32_t hash) {
    if (2 * (count_ + 1) > slots_.size()) grow(slots_.empty() ? 16 : 2 * slots_.size());
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].number != kEmpty) i = (i + 1) & mask;
    slots_[i] = Slot{number, hash};
    ++count_;
}

void IniNameIndex::remove(uint32_t number, uint32_t hash) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].number != kEmpty && slots_[i].number != number) i = (i + 1) & mask;
    if (slots_[i].number == kEmpty) return;
    // Moves later entries of the probe run back into the gap, so that every entry stays
    // reachable from its home slot without tombstones.
    for (size_t j = (i + 1) & mask; slots_[j].number != kEmpty; j = (j + 1) & mask) {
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
