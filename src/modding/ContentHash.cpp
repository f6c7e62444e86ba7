// FNV-1a over eight interleaved lanes: one pass at memory speed over the thousands of files a pack
// looks at, where a plain byte-serial hash would wait on every multiply.
#include "modding/ContentHash.h"

namespace gf {

namespace {
constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;
}  // namespace

ContentHash hashBytes(const uint8_t* data, size_t size) {
    uint64_t lanes[8];
    for (int k = 0; k < 8; ++k) lanes[k] = kOffsetBasis + static_cast<uint64_t>(k);
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        for (int k = 0; k < 8; ++k) lanes[k] = (lanes[k] ^ data[i + static_cast<size_t>(k)]) * kPrime;
    uint64_t hash = kOffsetBasis;
    for (; i < size; ++i) hash = (hash ^ data[i]) * kPrime;
    for (int k = 0; k < 8; ++k)
        for (int b = 0; b < 8; ++b) hash = (hash ^ ((lanes[k] >> (8 * b)) & 0xFF)) * kPrime;
    return {size, hash};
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

}  // namespace gf
