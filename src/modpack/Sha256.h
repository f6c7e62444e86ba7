// SHA-256 of bytes, whole or a piece at a time, through libcrypto; written as 64 hex digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/FileSystem.h"

namespace gf {

inline constexpr size_t kSha256TextSize = 64;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(const uint8_t* data, size_t size);
    // The digest as 64 lower-case hexadecimal digits; the hasher is done then.
    std::string finishText();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

std::string sha256Text(const uint8_t* data, size_t size);
inline std::string sha256Text(const Bytes& bytes) { return sha256Text(bytes.data(), bytes.size()); }

// The size and SHA-256 of a file, read a piece at a time.
struct FileDigest {
    uint64_t size = 0;
    std::string sha256;
};
FileDigest fileDigest(const std::string& path);

// Whether text is 64 lower-case hexadecimal digits.
bool isSha256Text(const std::string& text);

}  // namespace gf
