// The fingerprint that tells an edited file from the one unpack wrote: its size and a 64-bit hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ByteSink.h"
#include "base/ByteSource.h"
#include "base/FileSystem.h"

namespace gf {

struct ContentHash {
    uint64_t size = 0;
    uint64_t hash = 0;  // a 64-bit hash of the bytes (hashBytes)
    bool operator==(const ContentHash& other) const { return size == other.size && hash == other.hash; }
    bool operator!=(const ContentHash& other) const { return !(*this == other); }
};

ContentHash hashBytes(const uint8_t* data, size_t size);
inline ContentHash hashBytes(const Bytes& bytes) { return hashBytes(bytes.data(), bytes.size()); }

// hashBytes over bytes that come a piece at a time (a game file copied through a small buffer):
// the pieces added in order give the hash of the bytes whole, however they are cut.
class ContentHasher {
public:
    ContentHasher();
    void add(const uint8_t* data, size_t size);
    ContentHash finish() const;

private:
    uint64_t lanes_[4];
    uint8_t pending_[32];   // the start of a block not yet whole
    size_t pendingSize_ = 0;
    uint64_t size_ = 0;
};

// Copies source into sink a piece at a time and returns the fingerprint of what it copied: a file
// of any size costs the piece, not the file.
ContentHash copyPiecewise(const ByteSource& source, ByteSink& sink);

// The hash as 16 lower-case hexadecimal digits, and back (false for anything else).
std::string hashText(uint64_t hash);
bool parseHashText(const std::string& text, uint64_t& hash);

}  // namespace gf
