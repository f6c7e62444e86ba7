// Seeding the priorities of INI key trees.
#include "settings/IniPriorities.h"

#include <random>

namespace gf {

namespace {

// The seeds of one thread's documents. Kept per thread, so that documents made on several threads
// at once share nothing; the device is read once a thread, on its first document.
uint64_t nextSeed() {
    thread_local std::mt19937_64 source = [] {
        std::random_device device;
        const uint64_t high = device();
        return std::mt19937_64((high << 32) ^ device());
    }();
    return source();
}

}  // namespace

IniPriorities::IniPriorities() : state_(nextSeed()) {}

}  // namespace gf
