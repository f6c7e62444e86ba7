// The bounded forward reader over bytes in memory.
#include "base/ByteReader.h"

#include "base/ByteRange.h"

#include "base/RuntimeError.h"

namespace gf {

// Turns bytes at a moving offset into integers and sub-readers. The fixed-width reads and sub all
// go through take, which checks the whole length before it moves offset_, so a read that fails
// leaves the position where it was. take hands out a pointer into the caller's data, not a copy.
const uint8_t* ByteReader::take(size_t count, const char* what) {
    if (!rangeInside(size_, offset_, count)) raisePastEnd(count, what);
    const uint8_t* at = data_ + offset_;
    offset_ += count;
    return at;
}

uint16_t ByteReader::u16le(const char* what) {
    const uint8_t* b = take(2, what);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t ByteReader::u24le(const char* what) {
    const uint8_t* b = take(3, what);
    // The bytes 01 02 03 give 0x030201, and the top byte stays 0.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16);
}

uint32_t ByteReader::u32le(const char* what) {
    const uint8_t* b = take(4, what);
    // Each byte is widened to unsigned before the shift, because a plain byte becomes a signed int
    // and 0x80 shifted by 24 would reach its sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t ByteReader::u16be(const char* what) {
    const uint8_t* b = take(2, what);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t ByteReader::u32be(const char* what) {
    const uint8_t* b = take(4, what);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

ByteReader ByteReader::sub(size_t count, const char* what) {
    // Kept before take moves offset_: with base_ 100 and offset_ 20 the new reader's base is 120,
    // so its messages still count from the file's start.
    const size_t start = offset_;
    const uint8_t* at = take(count, what);
    return ByteReader(at, count, name_, base_ + start, pastEnd_);
}

void ByteReader::raisePastEnd(size_t count, const char* what) const {
    throw RuntimeError(pastEnd_, name_ + ": " + what + " at byte " + std::to_string(base_ + offset_) +
                                                  " runs past the end (" + std::to_string(count) +
                                                  (count == 1 ? " byte" : " bytes") + " needed, " +
                                                  std::to_string(size_ - offset_) + " left).");
}

}  // namespace gf
