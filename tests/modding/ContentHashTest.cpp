// The fingerprint of a file: the same values as the manifests of earlier runs hold, however the
// bytes come.
#include <gtest/gtest.h>

#include "modding/ContentHash.h"

namespace gf {
namespace {

Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// Around the 32-byte blocks and the 8-byte words of the tail; the values are those the
// manifests written so far hold for these bytes.
struct Known {
    size_t size;
    const char* hash;
};
const Known kKnown[] = {{0, "cb9186f67c531eb0"},   {1, "84992b986ca1b9f4"},   {31, "2f09e41040d8a6cb"},
                        {32, "7025a11318a281af"},  {33, "fb34886f5d195e9d"},  {100, "f318f9c7fe53dec7"},
                        {1000, "409a6b7d74205b28"}};

TEST(ContentHash, KeepsTheValuesOfEarlierManifests) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.size);
        const ContentHash h = hashBytes(pattern(k.size));
        EXPECT_EQ(h.size, k.size);
        EXPECT_EQ(hashText(h.hash), k.hash);
    }
}

TEST(ContentHash, PiecesGiveTheHashOfTheWhole) {
    for (const Known& k : kKnown) {
        const Bytes bytes = pattern(k.size);
        for (size_t piece : {size_t{1}, size_t{5}, size_t{8}, size_t{31}, size_t{32}, size_t{33}, size_t{100}}) {
            SCOPED_TRACE(std::to_string(k.size) + " bytes in pieces of " + std::to_string(piece));
            ContentHasher hasher;
            for (size_t at = 0; at < bytes.size(); at += piece)
                hasher.add(bytes.data() + at, std::min(piece, bytes.size() - at));
            hasher.add(bytes.data(), 0);  // an empty piece changes nothing
            const ContentHash h = hasher.finish();
            EXPECT_EQ(h.size, k.size);
            EXPECT_EQ(hashText(h.hash), k.hash);
        }
    }
}

}  // namespace
}  // namespace gf
