// How far the readers of each game file reach in it: what unpack holds in memory.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/ByteSource.h"
#include "gamedata/ReaderReach.h"

namespace gf {
namespace {

// Little-endian value v at offset `at` of bytes, grown as needed.
void put(Bytes& bytes, size_t at, uint32_t v, int width) {
    if (bytes.size() < at + static_cast<size_t>(width)) bytes.resize(at + static_cast<size_t>(width));
    for (int k = 0; k < width; ++k) bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

TEST(ReaderReach, EachGameFileIsReadAsFarAsItsReadersGoAndNoFurther) {
    // IMG: the tables end at 2048 + 512 * 90 = 48128; group 3 at 50000 with 2 records of at most
    // 10 + 255 * 255 = 65035 bytes each reaches 180070; group 7 at 60000 with 1 record, 125035.
    Bytes img(200000, 0);
    put(img, 4 * 3, 50000, 4);
    img[2048 + 90 * 3 + 2] = 2;
    put(img, 4 * 7, 60000, 4);
    img[2048 + 90 * 7 + 2] = 1;
    Bytes noGroups(100000, 0);
    // MAP: the count, then maps of 8192 bytes from 514: 3 maps end at 25090.
    Bytes map(30000, 0);
    put(map, 0, 3, 2);
    Bytes negativeMap(30000, 0);
    put(negativeMap, 0, 0xFFFF, 2);
    struct Case {
        const char* name;
        Bytes bytes;
        uint64_t reach;
    };
    const Case cases[] = {
        {"IMG.1", img, 180070},
        {"IMG.2", Bytes(img.begin(), img.begin() + 150000), 150000},  // never past the end
        {"IMG.3", noGroups, 48128},
        {"MAP.1", map, 25090},
        {"MAP.2", negativeMap, 514},  // a count below 1 lists no map
        {"GAME.PAL", Bytes(5000, 1), 1156 + 768},
        {"UIF.DAT", Bytes(5000, 1), 0},
        {"SND.DAT", Bytes(5000, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readerReach(c.name, MemorySource(c.bytes, c.name)), c.reach);
    }
}

}  // namespace
}  // namespace gf
