// IniPriorities: the random priorities that keep the key trees of an INI document balanced.
#pragma once

#include <cstdint>

namespace gf {

// A small generator of tree priorities (splitmix64). Each one starts from a seed drawn from its
// thread's source, which is seeded once from the system's random device: opening a document then
// costs no read of the device, which took longer than loading a small settings file, and the
// priorities stay unknown to whoever writes a file, so that no order of its lines unbalances a tree.
class IniPriorities {
public:
    IniPriorities();

    uint32_t operator()() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t bits = state_;
        bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
        bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((bits ^ (bits >> 31)) >> 32);
    }

private:
    uint64_t state_;
};

}  // namespace gf
