// A bounded forward reader over bytes in memory: every read is checked against the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "base/RuntimeError.h"

namespace gf {

// Reads forward through [data, data + size). A read that would pass the end raises an error of
// kind pastEnd (error 62 unless told otherwise) naming the data (name: a sound, a file), what was
// being read and the byte offset; nothing is read outside. Bytes at offsets, zero past the end of
// a short file, are ByteSource's (the same end check, rangeInside).
class ByteReader {
public:
    // base: where data starts in the whole file, so that messages give offsets in the file.
    ByteReader(const uint8_t* data, size_t size, std::string name, size_t base = 0,
               ErrorKind pastEnd = ErrorKind::CutShort)
        : data_(data), size_(size), name_(std::move(name)), base_(base), pastEnd_(pastEnd) {}

    const std::string& name() const { return name_; }
    size_t offset() const { return offset_; }
    size_t fileOffset() const { return base_ + offset_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - offset_; }
    bool atEnd() const { return offset_ == size_; }

    uint8_t u8(const char* what) { return *take(1, what); }
    uint8_t peek(const char* what) const {
        if (atEnd()) raisePastEnd(1, what);
        return data_[offset_];
    }
    uint16_t u16le(const char* what);
    uint32_t u24le(const char* what);
    uint32_t u32le(const char* what);
    uint16_t u16be(const char* what);
    uint32_t u32be(const char* what);

    // The next count bytes, which stay valid as long as the data; the reader moves past them.
    const uint8_t* take(size_t count, const char* what);
    void skip(size_t count, const char* what) { take(count, what); }

    // A reader over the next count bytes alone (a chunk or block body); this one moves past them.
    ByteReader sub(size_t count, const char* what);

    // The error for a read of count bytes at the current offset.
    [[noreturn]] void raisePastEnd(size_t count, const char* what) const;

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    std::string name_;
    size_t base_;
    ErrorKind pastEnd_;
};

}  // namespace gf
