// Tests of the bitmap file builder: headers, the colour table and bottom-up padded rows.
#include "picture/BitmapFile.h"

#include <gtest/gtest.h>

#include "fixtures/RaisedError.h"

namespace gf {
namespace {

// The bytes are widened to unsigned before the shift; as a plain int, a top byte of 128 or more
// would not fit after moving up 24 bits.
uint32_t le32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// width * height pixel bytes, each differing from its neighbours, none 0 (the padding value).
Bytes countingPixels(int32_t width, int32_t height) {
    Bytes p(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The values run from 1 to 251 and start again: i = 250 gives 251, i = 251 gives 1. Vertical
    // neighbours differ too unless the width is a multiple of 251, which none of the widths used
    // here is.
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i % 251 + 1);
    return p;
}

const Palette kBlackPalette{};

// wrapInBitmapFile turns the pixel buffer into the whole file in place. The size is 14 + 40 + 1024
// bytes of headers and colour table, 1078 in all, plus two rows of 4.
TEST(BitmapFile, ThreeByTwoRowsAreBottomUpAndPadded) {
    Bytes buffer{1, 2, 3, 4, 5, 6};
    wrapInBitmapFile(3, 2, buffer, kBlackPalette);
    ASSERT_EQ(buffer.size(), 1086u);
    EXPECT_EQ(Bytes(buffer.begin() + 1078, buffer.begin() + 1082), (Bytes{4, 5, 6, 0}));
    EXPECT_EQ(Bytes(buffer.begin() + 1082, buffer.end()), (Bytes{1, 2, 3, 0}));
}

TEST(BitmapFile, HeadersAndRowsForEverySizeClass) {
    struct Case {
        int32_t width, height;
        int32_t rowSize;
        uint32_t fileSize;
    };
    // A row is the width rounded up to a multiple of 4, and the widths cover all four remainders.
    // For 255 x 255 the rows take 256 bytes, so the file has 1078 + 255 * 256 = 66358.
    const Case cases[] = {
        {1, 1, 4, 1082}, {3, 2, 4, 1086}, {4, 3, 4, 1090}, {5, 2, 8, 1094},
        {6, 1, 8, 1086}, {7, 1, 8, 1086}, {8, 2, 8, 1094}, {255, 255, 256, 66358},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(bmpRowSize(c.width), c.rowSize);
        const Bytes pixels = countingPixels(c.width, c.height);
        // The wrapping overwrites its buffer, so the untouched pixels are kept apart for the
        // comparison below.
        Bytes bmp = pixels;
        wrapInBitmapFile(c.width, c.height, bmp, kBlackPalette);
        ASSERT_EQ(bmp.size(), c.fileSize);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(le32(bmp, 2), c.fileSize);
        EXPECT_EQ(le32(bmp, 6), 0u);  // both reserved fields
        EXPECT_EQ(le32(bmp, 10), 1078u);
        EXPECT_EQ(le32(bmp, 14), 40u);
        EXPECT_EQ(le32(bmp, 18), static_cast<uint32_t>(c.width));
        EXPECT_EQ(le32(bmp, 22), static_cast<uint32_t>(c.height));
        EXPECT_EQ(le16(bmp, 26), 1);
        EXPECT_EQ(le16(bmp, 28), 8);
        // These are the fields from compression to important colours. Zero is valid in them: no
        // compression, an image size that may be left out, and a full table of 256 colours.
        for (size_t at = 30; at < 54; ++at) ASSERT_EQ(bmp[at], 0) << "byte " << at;
        const size_t rowSize = static_cast<size_t>(c.rowSize);
        const size_t width = static_cast<size_t>(c.width);
        for (size_t y = 0; y < static_cast<size_t>(c.height); ++y) {
            // Image row y lies at file row height - 1 - y. In the 3 x 2 case the top row, y = 0,
            // starts at 1078 + 1 * 4 = 1082.
            const size_t row = 1078 + (static_cast<size_t>(c.height) - 1 - y) * rowSize;
            for (size_t x = 0; x < width; ++x) ASSERT_EQ(bmp[row + x], pixels[width * y + x]) << x << "," << y;
            // countingPixels() never yields 0, so a pixel that slipped into the padding would show
            // here.
            for (size_t x = width; x < rowSize; ++x) ASSERT_EQ(bmp[row + x], 0) << "padding " << x << "," << y;
        }
    }
}

TEST(BitmapFile, OnePixel) {
    Bytes buffer{7};
    wrapInBitmapFile(1, 1, buffer, kBlackPalette);
    ASSERT_EQ(buffer.size(), 1082u);
    EXPECT_EQ(Bytes(buffer.begin() + 1078, buffer.end()), (Bytes{7, 0, 0, 0}));
}

TEST(BitmapFile, ColourTableIsThePaletteUnscaled) {
    Palette palette{};
    // The first byte of entry i is i itself, so a table shifted by an entry or with swapped
    // channels fails the comparison.
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55), 0};
    // Set after the loop, which would overwrite it. Entry 5 lies at 54 + 4 * 5 = 74, and its 63
    // must stay 63 and not be stretched towards 255.
    palette[5] = {0, 10, 63, 0};  // blue 0, green 10, red 63
    Bytes buffer{0};
    wrapInBitmapFile(1, 1, buffer, palette);
    EXPECT_EQ(Bytes(buffer.begin() + 74, buffer.begin() + 78), (Bytes{0, 10, 63, 0}));
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(Bytes(buffer.begin() + 54 + 4 * i, buffer.begin() + 58 + 4 * i),
                  Bytes(palette[i].begin(), palette[i].end()))
            << "entry " << i;
}

TEST(BitmapFile, ABufferTooSmallOrAZeroSizeIsRefused) {
    // The first size is valid but needs 6 pixels where 5 are given; the others have a zero or
    // negative side.
    const std::pair<int32_t, int32_t> sizes[] = {{3, 2}, {0, 1}, {1, 0}, {-1, 1}};
    for (const auto& [width, height] : sizes) {
        Bytes buffer{1, 2, 3, 4, 5};  // one pixel short of 3 x 2
        const Bytes before = buffer;
        // Structured bindings cannot be captured by name in C++17, hence the copies w and h.
        const auto error = test::raisedBy([&, w = width, h = height] { wrapInBitmapFile(w, h, buffer, kBlackPalette); });
        ASSERT_TRUE(error.has_value()) << width << " x " << height;
        EXPECT_EQ(errorNumber(*error), 9);
        // A refused call must leave the buffer as it was, so the checks have to come before the
        // first change to it.
        EXPECT_EQ(buffer, before);
    }
}

TEST(BitmapFile, AnIndexedImageGivesTheSameBytesAsItsPixelsWrapped) {
    Palette palette{};
    palette[3] = {30, 20, 10, 0};
    const IndexedImage image{2, 2, {1, 2, 3, 4}};
    const Bytes bmp = bitmapFile(image, palette);
    ASSERT_EQ(bmp.size(), 1086u);
    EXPECT_EQ(le32(bmp, 2), 1086u);
    EXPECT_EQ(le32(bmp, 18), 2u);
    EXPECT_EQ(le32(bmp, 22), 2u);
    // Entry 3 starts 12 bytes into the table, at 54 + 4 * 3.
    EXPECT_EQ(Bytes(bmp.begin() + 54 + 12, bmp.begin() + 58 + 12), (Bytes{30, 20, 10, 0})) << "colour 3";
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.begin() + 1082), (Bytes{3, 4, 0, 0})) << "bottom row first";
    EXPECT_EQ(Bytes(bmp.begin() + 1082, bmp.end()), (Bytes{1, 2, 0, 0}));

    // Wrapping a copy of the pixels directly must give the same file, so the two ways of building
    // one cannot drift apart.
    Bytes wrapped = image.pixels;
    wrapInBitmapFile(2, 2, wrapped, palette);
    EXPECT_EQ(bmp, wrapped);
    EXPECT_EQ(image.pixels, (Bytes{1, 2, 3, 4})) << "the image is left as it was";
}

TEST(BitmapFile, AnEmptyOrShortIndexedImageIsRefused) {
    // The last image states 2 x 2 but holds three of its four pixels; the one before it has a
    // height but no width.
    const IndexedImage cases[] = {{}, {0, 3, {}}, {2, 2, {1, 2, 3}}};
    for (const IndexedImage& image : cases) {
        const auto error = test::raisedBy([&] { bitmapFile(image, kBlackPalette); });
        ASSERT_TRUE(error.has_value()) << image.width << " x " << image.height;
        EXPECT_EQ(errorNumber(*error), 9);
    }
}

// A 24-bit bitmap: headers as a hand-made 3 x 2 file holds them, no colour table.
TEST(BitmapFile, Rgb24HeadersAsWrittenByHand) {
    // With no colour table the pixels start at byte 54, and the file has 54 + 2 * 12 = 78 bytes.
    // Unlike the 8-bit header, this one states the image size, 24.
    const Bytes b = bitmapFile(RgbImage(3, 2));
    const Bytes expected = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                            40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                            24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(b.size(), 78u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 54), expected);
}

TEST(BitmapFile, Rgb24PadsRowsOfOddWidths) {
    RgbImage bitmap(3, 2);
    bitmap.setPixel(0, 0, rgb(255, 0, 0));  // red, top left
    bitmap.setPixel(2, 1, rgb(0, 0, 255));  // blue, bottom right
    const Bytes b = bitmapFile(bitmap);
    ASSERT_EQ(b.size(), 54u + 2 * 12);  // 9 bytes a row, padded to 12
    // The bottom row comes first: blue at its right end, then the padding.
    EXPECT_EQ(b[54 + 6], 0xFF);
    // A row has 9 bytes of colour, at 0 to 8, so byte 9 is the first of its three padding bytes.
    EXPECT_EQ(b[54 + 9], 0);
    // The top row: red at its left end, stored blue-green-red.
    EXPECT_EQ(b[54 + 12 + 2], 0xFF);
    // The same pixel's blue byte, which must be 0; with red and blue swapped, the 255 would be
    // here.
    EXPECT_EQ(b[54 + 12 + 0], 0);
}

}  // namespace
}  // namespace gf
