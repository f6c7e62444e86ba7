// Tests of the plain images: RGB images, their pixels, rectangle copies, palette colours, enlarging.
#include "image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace gf {
namespace {

// A width x height image holding values row by row.
RgbImage imageOf(int width, int height, const std::vector<Colour>& values) {
    RgbImage image(width, height);
    // The values go straight into the buffer, without the opaque alpha that setPixel and fill add,
    // so tests can use small numbers such as 1 to 9 as colours. The assignment replaces the whole
    // buffer, so values must hold exactly width * height entries.
    image.pixels() = values;
    return image;
}

TEST(RgbImage, NewImagesAreBlackOrTheirFillAndHaveTheirSize) {
    const RgbImage black(5, 3);
    EXPECT_EQ(black.width(), 5);
    EXPECT_EQ(black.height(), 3);
    EXPECT_FALSE(black.isNull());
    EXPECT_EQ(black.pixels(), std::vector<Colour>(15, 0xFF000000));

    EXPECT_EQ(RgbImage(2, 2, 0xFF123456).pixels(), std::vector<Colour>(4, 0xFF123456));
    // The alpha byte 00 of the fill colour becomes FF.
    EXPECT_EQ(RgbImage(1, 1, 0x00123456).pixels(), std::vector<Colour>{0xFF123456}) << "always opaque";

    struct Case {
        const char* name;
        int width, height;
    };
    const Case empty[] = {{"default", 0, 0}, {"negative width", -1, 3}, {"negative height", 3, -1},
                          {"zero width", 0, 4}, {"zero height", 4, 0}};
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        // 0 x 0 stands for the default constructor; the other rows go through the constructor with
        // a size.
        const RgbImage image = c.width == 0 && c.height == 0 ? RgbImage() : RgbImage(c.width, c.height);
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(image.pixels().empty());
        // A size of -1 must not come back from width() or height(), or callers would calculate
        // with it.
        EXPECT_GE(image.width(), 0);
        EXPECT_GE(image.height(), 0);
    }
}

TEST(RgbImage, AnImageForOverwriteHasItsSizeAndNoColourYet) {
    const RgbImage image = RgbImage::forOverwrite(3, 2);
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    // These pixels are 0, alpha included, unlike the 0xFF000000 that an ordinary new image starts
    // with.
    EXPECT_EQ(image.pixels(), std::vector<Colour>(6, 0));
    EXPECT_TRUE(RgbImage::forOverwrite(-1, 4).isNull());
}

TEST(RgbImage, PixelsAreRowMajorTopRowFirst) {
    RgbImage image(3, 2);
    // Pixel (x, y) is element y * width + x, so (2, 0) is element 2 and (0, 1) is element 3.
    image.setPixel(2, 0, 0xFF112233);
    image.setPixel(0, 1, 0xFF445566);
    const Colour b = kBlack;
    EXPECT_EQ(image.pixels(), (std::vector<Colour>{b, b, 0xFF112233, 0xFF445566, b, b}));
    EXPECT_EQ(image.pixel(2, 0), 0xFF112233u);
    EXPECT_EQ(image.row(1)[0], 0xFF445566u);
    // The 0 has no alpha, so it differs from black, which is stored as 0xFF000000.
    EXPECT_EQ(image.pixel(3, 0), 0u) << "outside reads 0";
}

TEST(RgbImage, SetPixelMakesTheColourOpaqueAndIgnoresOutside) {
    RgbImage image(2, 2);
    image.setPixel(1, 1, 0x0000FF12);
    EXPECT_EQ(image.pixel(1, 1), 0xFF00FF12u) << "always opaque";
    // Each point lies one step outside a different edge. Without a check of x, (2, 0) would be
    // element 2 and overwrite pixel (0, 1), which the comparison of the whole buffer below would
    // show.
    for (const auto& [x, y] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}}) {
        image.setPixel(x, y, 1);
        EXPECT_EQ(image.pixel(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(image.pixels(), (std::vector<Colour>{kBlack, kBlack, kBlack, 0xFF00FF12}));

    image.fill(0x00123456);
    EXPECT_EQ(image.pixels(), std::vector<Colour>(4, 0xFF123456));
}

TEST(CopyRect, BlocksAreClippedToBothImages) {
    // The values number the source pixels row by row, so an expected block tells where each of its
    // pixels came from.
    const RgbImage src = imageOf(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});

    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        std::vector<Colour> expected;  // 3 x 3 destination, all 0 before
    };
    // A negative corner on one side also moves the other side's rectangle. With the target corner
    // at (-1, -1) the first source row and column fall away, and source pixel 5 lands on (0, 0).
    // With the source corner at (-2, -1), pixel 1 lands on (2, 1). In the huge cases a corner plus
    // a size can exceed the range of int, so clipping must not depend on that plain sum.
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, {0, 0, 0, 0, 1, 2, 0, 4, 5}},
        {"past the destination's edge", 2, 2, 3, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"negative target corner", -1, -1, 3, 3, 0, 0, {5, 6, 0, 8, 9, 0, 0, 0, 0}},
        {"negative source corner", 0, 0, 3, 3, -2, -1, {0, 0, 0, 0, 0, 1, 0, 0, 4}},
        {"past the source's edge", 0, 0, 3, 3, 2, 2, {9, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"huge size", 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0, {2, 3, 0, 5, 6, 0, 8, 9, 0}},
        {"huge negative corners", -0x7FFFFFFF, 0, 3, 3, 0, -0x7FFFFFFF, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nothing left", 5, 0, 3, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"zero width", 0, 0, 0, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative height", 0, 0, 3, -1, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbImage dst = imageOf(3, 3, std::vector<Colour>(9, 0));
        // copyRect takes the source corner before the size, while a case lists the size first.
        copyRect(dst, c.x, c.y, src, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(dst.pixels(), c.expected);
    }
}

TEST(CopyRect, OnlyTheTargetRectangleChangesAndOffsetsAreHonoured) {
    // The 2 x 3 block at (1, 0) of a 4 x 3 source into a 5 x 4 white target at (2, 1).
    const RgbImage src = imageOf(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    RgbImage dst(5, 4, kWhite);
    copyRect(dst, 2, 1, src, 1, 0, 2, 3);

    const Colour w = kWhite;
    // The first copied pixel, source value 2 at (1, 0), lands on (2, 1), which is element 1 * 5 +
    // 2 = 7.
    EXPECT_EQ(dst.pixels(), (std::vector<Colour>{w, w, w, w, w,  //
                                                   w, w, 2, 3, w,  //
                                                   w, w, 6, 7, w,  //
                                                   w, w, 10, 11, w}));
    EXPECT_EQ(src.pixels(), (std::vector<Colour>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "source unchanged";
}

TEST(CopyRect, OverlappingBlockWithinOneImage) {
    // The whole source block is read before anything is written, in either direction.
    RgbImage right = imageOf(4, 1, {1, 2, 3, 4});
    // Copying pixel by pixel from the left would read the 1 it had just written and give 1, 1, 1,
    // 1.
    copyRect(right, 1, 0, right, 0, 0, 3, 1);
    EXPECT_EQ(right.pixels(), (std::vector<Colour>{1, 1, 2, 3}));

    RgbImage left = imageOf(4, 1, {1, 2, 3, 4});
    // Here the target lies before the source, and copying from the right would give 4, 4, 4, 4.
    copyRect(left, 0, 0, left, 1, 0, 3, 1);
    EXPECT_EQ(left.pixels(), (std::vector<Colour>{2, 3, 4, 4}));

    RgbImage down = imageOf(2, 3, {1, 2, 3, 4, 5, 6});
    // The same holds for rows: copying the top row first would repeat 1, 2 in all three rows.
    copyRect(down, 0, 1, down, 0, 0, 2, 2);
    EXPECT_EQ(down.pixels(), (std::vector<Colour>{1, 2, 1, 2, 3, 4}));

    RgbImage up = imageOf(2, 3, {1, 2, 3, 4, 5, 6});
    // Moving up, it is the bottom row copied first that would spoil the result, with 5, 6
    // everywhere.
    copyRect(up, 0, 0, up, 0, 1, 2, 2);
    EXPECT_EQ(up.pixels(), (std::vector<Colour>{3, 4, 5, 6, 5, 6}));
}

TEST(CopyRect, EmptyImagesTakeAndGiveNothing) {
    const RgbImage empty;
    RgbImage dst = imageOf(1, 1, {7});
    // The block asked for is 1 x 1, but clipping to the empty source leaves nothing to copy.
    copyRect(dst, 0, 0, empty, 0, 0, 1, 1);
    EXPECT_EQ(dst.pixels(), std::vector<Colour>{7});

    RgbImage nothing;
    copyRect(nothing, 0, 0, dst, 0, 0, 1, 1);
    EXPECT_TRUE(nothing.pixels().empty());
}

TEST(ToRgb, EachIndexTakesItsPaletteColourUnscaled) {
    Palette palette{};
    // Entries are stored as blue, green, red, 0, with a different rule for each channel so that
    // swapped channels show. Index 1 has blue 1, green 254 and red 1 ^ 0x55 = 0x54, which gives
    // 0xFF54FE01.
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55), 0};
    // Red 63 must come out as 0x3F and not be stretched towards 255.
    palette[5] = {0, 10, 63, 0};  // blue 0, green 10, red 63

    IndexedImage indexed{3, 2, {5, 0, 255, 1, 5, 128}};
    const RgbImage image = toRgb(indexed, palette);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // 0xFF, red, green, blue of each entry, written out by hand
    EXPECT_EQ(image.pixels(),
              (std::vector<Colour>{0xFF3F0A00, 0xFF55FF00, 0xFFAA00FF, 0xFF54FE01, 0xFF3F0A00, 0xFFD57F80}));
}

TEST(ToRgb, AShortPixelBufferLeavesTheRestBlackAndALongOneIsCut) {
    Palette palette{};
    palette[9] = {1, 2, 3, 0};
    const RgbImage shortImage = toRgb(IndexedImage{2, 2, {9, 9}}, palette);
    // Pixels 0 and 1 come from the buffer. The missing ones are opaque black, not the 0 of an
    // image made for overwriting.
    EXPECT_EQ(shortImage.pixels(), (std::vector<Colour>{0xFF030201, 0xFF030201, kBlack, kBlack}));
    const RgbImage longImage = toRgb(IndexedImage{1, 1, {9, 9, 9}}, palette);
    // Width and height decide the size of the result, so the two surplus indices are dropped.
    EXPECT_EQ(longImage.pixels(), std::vector<Colour>{0xFF030201});
    EXPECT_TRUE(toRgb(IndexedImage{}, palette).isNull());
}

TEST(Scaled, EveryPixelBecomesAFactorByFactorBlock) {
    const RgbImage image = imageOf(2, 2, {1, 2, 3, 4});
    // Target pixel (x, y) takes source pixel (x / 3, y / 3), so (4, 2) takes (1, 0), which is 2.
    const RgbImage big = scaled(image, 3);
    ASSERT_EQ(big.width(), 6);
    ASSERT_EQ(big.height(), 6);
    EXPECT_EQ(big.pixels(), (std::vector<Colour>{1, 1, 1, 2, 2, 2,  //
                                                   1, 1, 1, 2, 2, 2,  //
                                                   1, 1, 1, 2, 2, 2,  //
                                                   3, 3, 3, 4, 4, 4,  //
                                                   3, 3, 3, 4, 4, 4,  //
                                                   3, 3, 3, 4, 4, 4}));

    // A 3 x 1 image would show width and height being mixed up: it becomes 6 x 2, with the whole
    // row repeated.
    const RgbImage wide = scaled(imageOf(3, 1, {5, 6, 7}), 2);
    EXPECT_EQ(wide.pixels(), (std::vector<Colour>{5, 5, 6, 6, 7, 7, 5, 5, 6, 6, 7, 7}));
}

TEST(Scaled, FactorOneOrLessGivesTheImageUnchanged) {
    const RgbImage image = imageOf(2, 1, {8, 9});
    // Factors of 0 and below act like 1 and do not give an empty image.
    for (int factor : {1, 0, -3}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(scaled(image, factor), image);
    }
    EXPECT_TRUE(scaled(RgbImage(), 4).isNull());
}

}  // namespace
}  // namespace gf
