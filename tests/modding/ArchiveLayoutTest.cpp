// The pixels of an image record of an archive's layout, and the records whose pixels lie outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "fixtures/RaisedError.h"
#include "modding/ArchiveLayout.h"

namespace gf {
namespace {

// Five bytes before a record of 3 x 2 pixels stored column by column: (0,0) (0,1), (1,0) (1,1), ...
Bytes archiveWithRecord() {
    Bytes bytes = {9, 9, 9, 9, 9, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t b : {11, 21, 12, 22, 13, 23}) bytes.push_back(b);
    return bytes;
}

TEST(ImageOfRecord, TheColumnsBecomeRowsTopRowFirst) {
    const IndexedImage image = imageOfRecord(archiveWithRecord(), ImageRecordSpan{5, 3, 2, 0, 0}, "IMG.1");
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (Bytes{11, 12, 13, 21, 22, 23}));
}

TEST(ImageOfRecord, PixelsOutsideTheArchiveAreError62NamingIt) {
    const Bytes archive = archiveWithRecord();
    struct Case {
        int64_t at;
        uint8_t width, height;
    };
    const Case cases[] = {
        {5, 3, 3},                                      // one column too many
        {6, 3, 2},                                      // the last pixel one byte past the end
        {-1, 1, 1},                                     // before the start
        {std::numeric_limits<int64_t>::max() - 4, 1, 1},  // an offset whose pixels would wrap
    };
    for (const Case& c : cases) {
        const std::string error =
            test::errorOf([&] { imageOfRecord(archive, ImageRecordSpan{c.at, c.width, c.height, 0, 0}, "IMG.2"); });
        EXPECT_EQ(error.rfind("error 62: ", 0), 0u) << c.at << ": " << error;
        EXPECT_NE(error.find("IMG.2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace gf
