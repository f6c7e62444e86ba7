// A multiply-rotate hash over four lanes of 64-bit words: one pass at memory speed over the
// thousands of files a pack looks at and the game's archives, where a byte-serial hash would wait
// on every multiply. It tells an edited file from the one unpack wrote, nothing more.
#include "modding/ContentHash.h"

#include <algorithm>
#include <cstring>

namespace gf {

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

uint64_t mix(uint64_t lane, uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;  // the machine's order: fingerprints are compared on the machine that wrote them
}

}  // namespace

ContentHasher::ContentHasher() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1}, pending_{} {}

void ContentHasher::add(const uint8_t* data, size_t size) {
    size_ += size;
    if (size == 0) return;
    if (pendingSize_ > 0) {
        const size_t n = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, data, n);
        pendingSize_ += n;
        data += n;
        size -= n;
        if (pendingSize_ < sizeof pending_) return;
        for (int k = 0; k < 4; ++k) lanes_[k] = mix(lanes_[k], word(pending_ + 8 * static_cast<size_t>(k)));
        pendingSize_ = 0;
    }
    // The lanes in locals: stores to the members could alias the bytes and stall every block.
    uint64_t lanes[4] = {lanes_[0], lanes_[1], lanes_[2], lanes_[3]};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) lanes[k] = mix(lanes[k], word(data + i + 8 * static_cast<size_t>(k)));
    for (int k = 0; k < 4; ++k) lanes_[k] = lanes[k];
    if (size > i) std::memcpy(pending_, data + i, size - i);
    pendingSize_ = size - i;
}

ContentHash ContentHasher::finish() const {
    uint64_t hash = rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18);
    for (int k = 0; k < 4; ++k) hash = (hash ^ mix(0, lanes_[k])) * kPrime1 + kPrime2;
    size_t i = 0;
    for (; i + 8 <= pendingSize_; i += 8) hash = rotl(hash ^ mix(0, word(pending_ + i)), 27) * kPrime1 + kPrime2;
    for (; i < pendingSize_; ++i) hash = rotl(hash ^ (pending_[i] * kPrime2), 11) * kPrime1;
    hash ^= size_;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return {size_, hash};
}

ContentHash hashBytes(const uint8_t* data, size_t size) {
    ContentHasher hasher;
    hasher.add(data, size);
    return hasher.finish();
}

std::string hashText(uint64_t hash) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = digits[hash & 15];
    return text;
}

bool parseHashText(const std::string& text, uint64_t& hash) {
    if (text.size() != 16) return false;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    hash = value;
    return true;
}

ContentHash copyPiecewise(const ByteSource& source, ByteSink& sink) {
    ContentHasher hasher;
    Bytes piece(static_cast<size_t>(std::min<uint64_t>(source.size(), uint64_t{1} << 20)));
    for (uint64_t at = 0; at < source.size();) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(piece.size(), source.size() - at));
        source.readZeroFilled(static_cast<int64_t>(at), piece.data(), n);
        hasher.add(piece.data(), n);
        sink.write(piece.data(), n);
        at += n;
    }
    return hasher.finish();
}

}  // namespace gf
