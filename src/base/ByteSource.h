// Where a game-file reader's bytes come from: bytes in memory or a file opened once, read at
// offsets with every read checked against the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/ByteRange.h"
#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf {

// Random access to the bytes of one file (or of bytes standing for it). The reads of the game's
// archives come in two kinds: directory values that read as 0 past the end of a short file, as
// a binary read past the end does, and payloads (pixels, sound entries) that are read whole or
// not at all. Both are checked here, against size(), and nowhere else.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // What the messages call the bytes: the file's path.
    const std::string& name() const { return name_; }
    uint64_t size() const { return size_; }

    // True when the length bytes at offset lie inside (overflow-safe).
    bool holds(int64_t offset, uint64_t length) const { return rangeInside(size_, offset, length); }

    // Reads length bytes at offset; the bytes past the end read as 0. Returns how many bytes
    // came from the source.
    size_t readZeroFilled(int64_t offset, void* dst, size_t length) const;

    // Exactly length bytes at offset, or error 62 naming the source and what was read.
    Bytes readExact(int64_t offset, size_t length, const std::string& what) const;
    // Raises the error readExact would raise, without reading.
    void requireRange(int64_t offset, uint64_t length, const std::string& what) const;
    // That error, when the range does not lie inside; nothing when it does.
    std::optional<RuntimeError> rangeError(int64_t offset, uint64_t length, const std::string& what) const;

    // Little-endian integers, zero-filled past the end.
    uint8_t u8At(int64_t offset) const;
    uint16_t u16At(int64_t offset) const;
    int16_t i16At(int64_t offset) const { return static_cast<int16_t>(u16At(offset)); }
    int32_t i32At(int64_t offset) const;

protected:
    // memory: the bytes themselves when they lie in memory, read without a call through copyInside.
    ByteSource(std::string name, uint64_t size, const uint8_t* memory = nullptr)
        : name_(std::move(name)), size_(size), memory_(memory) {}
    // Copies the length bytes at offset, which lie inside, to dst (a source without memory).
    virtual void copyInside(uint64_t offset, void* dst, size_t length) const = 0;

private:
    void copy(uint64_t offset, void* dst, size_t length) const;

    std::string name_;
    uint64_t size_;
    const uint8_t* memory_;
};

// Bytes in memory standing for a file: a view of bytes that outlive it.
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size, std::string name) : ByteSource(std::move(name), size, data) {}
    MemorySource(const Bytes& bytes, std::string name) : MemorySource(bytes.data(), bytes.size(), std::move(name)) {}

private:
    void copyInside(uint64_t, void*, size_t) const override {}  // never called: the bytes are in memory
};

}  // namespace gf
