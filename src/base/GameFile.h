// One bounded reader for a game file: every read is checked against the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "base/FileSystem.h"

namespace gf {

class GameFile {
public:
    // Opens path for reading as raw bytes. Error 53 when it is no existing file, 75 with the
    // system's reason when it exists but cannot be reached or opened.
    explicit GameFile(const std::string& path);

    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }

    // True when the len bytes at offset lie inside the file (overflow-safe).
    bool holds(int64_t offset, uint64_t len) const {
        return offset >= 0 && static_cast<uint64_t>(offset) <= size_ &&
               len <= size_ - static_cast<uint64_t>(offset);
    }

    // Reads len bytes at offset; the bytes past the end of the file read as 0, as a binary read
    // past the end does. Returns how many bytes came from the file.
    size_t readZeroFilled(int64_t offset, void* dst, size_t len);

    // Reads exactly len bytes at offset, or raises error 62 naming the file and what was read.
    void readExact(int64_t offset, void* dst, size_t len, const std::string& what);
    Bytes readExact(int64_t offset, size_t len, const std::string& what);

    // Little-endian integers, zero-filled past the end.
    uint8_t u8(int64_t offset);
    uint16_t u16(int64_t offset);
    int16_t i16(int64_t offset);
    int32_t i32(int64_t offset);

private:
    std::string path_;
    std::ifstream in_;
    uint64_t size_ = 0;
};

}  // namespace gf
