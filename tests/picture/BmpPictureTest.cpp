// Bitmap files from paint programs: 8-bit with their colour table, 24- and 32-bit, either way up,
// and the ones refused.
#include <gtest/gtest.h>

#include "base/LittleEndian.h"
#include "fixtures/RaisedError.h"
#include "picture/BmpPicture.h"

namespace gf {
namespace {

// A bitmap file of width x height at bits per pixel, rows as given (already padded to 4 bytes),
// height negative for top-down; colours: the table of an 8-bit file (blue, green, red, 0).
Bytes bitmap(int32_t width, int32_t height, uint16_t bits, const Bytes& rows, const Bytes& colours = {}) {
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    writeLe32(&file[10], static_cast<uint32_t>(54 + colours.size()));
    writeLe32(&file[14], 40);
    writeLe32(&file[18], static_cast<uint32_t>(width));
    writeLe32(&file[22], static_cast<uint32_t>(height));
    writeLe16(&file[26], 1);
    writeLe16(&file[28], bits);
    writeLe32(&file[46], static_cast<uint32_t>(colours.size() / 4));
    file.insert(file.end(), colours.begin(), colours.end());
    file.insert(file.end(), rows.begin(), rows.end());
    writeLe32(&file[2], static_cast<uint32_t>(file.size()));
    return file;
}

TEST(BmpPicture, EightBitKeepsItsIndicesAndTableBottomRowFirst) {
    // 3 x 2, rows padded to 4: the bottom row (stored first) is 2 2 0, the top row 0 1 2.
    const Bytes colours = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
    const DecodedPicture p = decodeBitmapPicture(bitmap(3, 2, 8, {2, 2, 0, 0, 0, 1, 2, 0}, colours), "a.bmp");
    EXPECT_TRUE(p.indexed);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.pixels, (Bytes{0, 1, 2, 2, 2, 0}));
    ASSERT_EQ(p.palette.size(), 3u);
    EXPECT_EQ(p.palette[0], (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(p.palette[2], (std::array<uint8_t, 3>{0, 0, 255}));
}

TEST(BmpPicture, TwentyFourAndThirtyTwoBitsGiveRgbEitherWayUp) {
    // Top-down 2 x 1, blue-green-red per pixel, the row padded from 6 to 8 bytes.
    const DecodedPicture p24 = decodeBitmapPicture(bitmap(2, -1, 24, {1, 2, 3, 4, 5, 6, 0, 0}), "a.bmp");
    EXPECT_FALSE(p24.indexed);
    EXPECT_EQ(p24.pixels, (Bytes{3, 2, 1, 6, 5, 4}));
    const DecodedPicture p32 = decodeBitmapPicture(bitmap(1, 2, 32, {1, 2, 3, 0, 7, 8, 9, 0}), "a.bmp");
    EXPECT_EQ(p32.pixels, (Bytes{9, 8, 7, 3, 2, 1}));
}

TEST(BmpPicture, RefusesWhatItDoesNotReadNamingTheFile) {
    Bytes cut = bitmap(4, 4, 24, Bytes(48, 1));
    cut.resize(cut.size() - 1);
    Bytes compressed = bitmap(1, 1, 8, {0, 0, 0, 0}, {0, 0, 0, 0});
    compressed[30] = 1;
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{'P', 'K'}, "error 13: a.bmp: neither a PNG nor a bitmap file."},
        {bitmap(1, 1, 4, {0, 0, 0, 0}), "error 13: a.bmp: a bitmap of 4 bits per pixel; bitmaps of 8, 24 and 32 bits are read."},
        {compressed, "error 13: a.bmp: a compressed bitmap (compression 1); uncompressed bitmaps are read."},
        {bitmap(0, 1, 24, {}), "error 9: a.bmp: a bitmap of 0 x 1 pixels; each side is 1 to 4096."},
        {bitmap(1, 1, 8, {5, 0, 0, 0}, {0, 0, 0, 0}), "error 9: a.bmp: pixel (0, 0) is colour 5, past the colour table of 1."},
        {cut, "error 62: a.bmp: the block of rows at byte 54 runs past the end (48 bytes needed, 47 left)."},
        {Bytes{'B', 'M', 0}, "error 62: a.bmp: the file header at byte 0 runs past the end (10 bytes needed, 3 left)."},
    };
    for (const auto& [file, error] : cases) EXPECT_EQ(test::errorOf([&] { decodePicture(file, "a.bmp"); }), error);
}

}  // namespace
}  // namespace gf
