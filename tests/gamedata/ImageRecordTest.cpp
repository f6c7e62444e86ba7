// The pixels of one image record cut from an archive's bytes, and the records whose pixels lie outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "fixtures/RaisedError.h"
#include "gamedata/ImageArchive.h"

namespace gf {
namespace {

// Five bytes before a record of 3 x 2 pixels stored column by column: (0,0) (0,1), (1,0) (1,1), ...
// Its pixels start at byte 15.
Bytes archiveWithRecord() {
    Bytes bytes = {9, 9, 9, 9, 9, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t b : {11, 21, 12, 22, 13, 23}) bytes.push_back(b);
    return bytes;
}

TEST(ImageOfRecord, TheColumnsBecomeRowsTopRowFirst) {
    const IndexedImage image = imageOfRecord(archiveWithRecord(), ImageEntry{15, 3, 2, 0, 0}, "IMG.1");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (Bytes{11, 12, 13, 21, 22, 23}));
}

TEST(ImageOfRecord, PixelsOutsideTheArchiveAreError62NamingIt) {
    const Bytes archive = archiveWithRecord();
    struct Case {
        int32_t dataOffset;
        uint8_t width, height;
    };
    const Case cases[] = {
        {15, 3, 3},                                  // one column too many
        {16, 3, 2},                                  // the last pixel one byte past the end
        {-1, 1, 1},                                  // before the start
        {std::numeric_limits<int32_t>::max(), 1, 1},  // far past the end
    };
    for (const Case& c : cases) {
        const std::string error =
            test::errorOf([&] { imageOfRecord(archive, ImageEntry{c.dataOffset, c.width, c.height, 0, 0}, "IMG.2"); });
        EXPECT_EQ(error.rfind("error 62: ", 0), 0u) << c.dataOffset << ": " << error;
        EXPECT_NE(error.find("IMG.2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace gf
