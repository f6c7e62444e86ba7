// Little-endian integers in byte buffers: every file format of the game and the bitmap files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gf {

inline uint16_t readLe16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

inline uint32_t readLe32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline void writeLe16(uint8_t* b, uint32_t v) {
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}

inline void writeLe32(uint8_t* b, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace gf
