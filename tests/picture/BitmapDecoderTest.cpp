// Tests of the bitmap file decoder: orientation, padding, palette colours and bad input.
#include "picture/BitmapDecoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/RuntimeError.h"
#include "fixtures/RaisedError.h"
#include "picture/BitmapFile.h"

namespace gf {
namespace {

// Palette entry i has the colour red i, green 2i, blue 3i (mod 256).
Palette rampPalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(3 * i), static_cast<uint8_t>(2 * i),
                                           static_cast<uint8_t>(i), 0};
    return palette;
}

// The colour of entry i of rampPalette(), worked out from its definition.
Colour rampColour(int i) {
    // 0xFF, red, green, blue: the entry holds blue 3i, green 2i, red i
    return 0xFF000000u | (static_cast<Colour>(i & 0xFF) << 16) | (static_cast<Colour>((2 * i) & 0xFF) << 8) |
           static_cast<Colour>((3 * i) & 0xFF);
}

// The bitmap file image of w x h pixels, with rampPalette() as its colour table.
Bytes bitmapOf(int32_t w, int32_t h, Bytes pixels) {
    wrapInBitmapFile(w, h, pixels, rampPalette());
    return pixels;
}

TEST(BitmapDecoder, BottomUpRowsAreUndoneAndPaddingNeverShows) {
    Bytes bmp = bitmapOf(3, 2, {1, 2, 3, 4, 5, 6});
    // Fill the padding byte of both rows with an index whose colour must never appear.
    const size_t rowSize = 4;
    bmp[kBmpHeaderSize + 3] = 200;
    bmp[kBmpHeaderSize + rowSize + 3] = 200;

    const RgbImage image = decodeBitmapFile(bmp, rampPalette());
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    std::vector<Colour> expected;
    for (int i = 1; i <= 6; ++i) expected.push_back(rampColour(i));
    EXPECT_EQ(image.pixels(), expected);
}

TEST(BitmapDecoder, ColoursComeFromTheGivenPaletteUnscaled) {
    const Bytes bmp = bitmapOf(1, 1, {9});
    Palette palette = rampPalette();
    palette[9] = {0, 10, 63, 0};  // blue, green, red
    EXPECT_EQ(decodeBitmapFile(bmp, palette).pixel(0, 0), 0xFF3F0A00u);

    // The image's own colour table is not read: the palette passed in counts.
    palette[9] = {255, 0, 0, 0};
    EXPECT_EQ(decodeBitmapFile(bmp, palette).pixel(0, 0), 0xFF0000FFu);
}

TEST(BitmapDecoder, RowsAreTakenFromTheirFixedOffsetWhateverTheFileHeaderSays) {
    Bytes bmp = bitmapOf(2, 1, {7, 8});
    bmp[10] = 0x40;  // bfOffBits pointing elsewhere
    bmp[11] = 0;
    EXPECT_EQ(decodeBitmapFile(bmp, rampPalette()).pixels(), (std::vector<Colour>{rampColour(7), rampColour(8)}));
}

TEST(BitmapDecoder, OtherBitCountsGiveABlankImageOfTheStatedSize) {
    for (uint8_t bits : {1, 4, 24, 32}) {
        SCOPED_TRACE(static_cast<int>(bits));
        Bytes bmp = bitmapOf(5, 3, Bytes(15, 77));
        bmp[28] = bits;
        const RgbImage image = decodeBitmapFile(bmp, rampPalette());
        ASSERT_EQ(image.width(), 5);
        ASSERT_EQ(image.height(), 3);
        EXPECT_EQ(image.pixels(), std::vector<Colour>(15, kBlack));
    }
    // Only its header is needed then.
    Bytes header = bitmapOf(5, 3, Bytes(15, 77));
    header[28] = 24;
    header.resize(54);
    EXPECT_EQ(decodeBitmapFile(header, rampPalette()).width(), 5);
    // The largest picture a header may ask for: 1024 x 1024 pixels.
    for (int i = 0; i < 4; ++i) {
        header[18 + static_cast<size_t>(i)] = static_cast<uint8_t>(1024u >> (8 * i));
        header[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(1024u >> (8 * i));
    }
    EXPECT_EQ(decodeBitmapFile(header, rampPalette()).pixels().size(), size_t{1024} * 1024);
}

TEST(BitmapDecoder, ShortOrImpossibleInputIsRejectedWithError9) {
    const Bytes good = bitmapOf(3, 2, {1, 2, 3, 4, 5, 6});
    auto withSize = [&](int32_t w, int32_t h) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) {
            b[18 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i));
            b[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(h) >> (8 * i));
        }
        return b;
    };
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the headers", Bytes(good.begin(), good.begin() + 53)},
        {"colour table cut", Bytes(good.begin(), good.begin() + 1000)},
        {"last row cut by one byte", Bytes(good.begin(), good.end() - 1)},
        {"more rows claimed than held", withSize(3, 3)},
        {"zero width", withSize(0, 2)},
        {"negative height", withSize(3, -2)},
        {"width too large", withSize(65536, 1)},
        {"height hugely too large", withSize(1, 0x7FFFFFFF)},
        {"too many pixels", withSize(65535, 65535)},
        {"one row past 1024 x 1024 pixels", withSize(1024, 1025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = test::raisedBy([&] { decodeBitmapFile(c.data, rampPalette()); });
        ASSERT_TRUE(e) << "no error";
        EXPECT_EQ(errorNumber(*e), 9);
        EXPECT_NE(e->description().find("bitmap data"), std::string::npos) << e->description();
    }
}

}  // namespace
}  // namespace gf
