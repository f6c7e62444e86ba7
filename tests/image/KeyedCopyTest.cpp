// Tests of the keyed copy: which pixels are left out, where, and what stays unchanged.
#include "image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace gf {
namespace {

// Builds small images by hand, runs copyKeyed on them and compares the destination's whole pixel
// vector with the expected one, so a stray write outside the target fails as surely as a wrong
// colour inside it. The arguments run: destination, target corner, source, source corner, width,
// height, key. A source pixel equal to the key leaves the destination pixel alone, and other
// pixels replace it.
constexpr Colour kDarkGrey = rgb(86, 86, 86);
constexpr Colour kRed = rgb(168, 0, 0);
constexpr Colour kLightGrey = rgb(168, 168, 168);

TEST(CopyKeyed, WholeTileCasesOverVariousBackgrounds) {
    struct Case {
        const char* name;
        Colour source;
        Colour under;
        Colour expected;
    };
    const Case cases[] = {
        {"all transparent over grey", kBlack, kLightGrey, kLightGrey},
        {"all transparent over white", kBlack, kWhite, kWhite},
        {"no transparent pixel: red copied", kRed, kLightGrey, kRed},
        {"dark grey shows over white", kDarkGrey, kWhite, kDarkGrey},
        {"dark grey shows over black", kDarkGrey, kBlack, kDarkGrey},
        {"white shows over black", kWhite, kBlack, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbImage src(7, 7, c.source);
        RgbImage dst(7, 7, c.under);
        copyKeyed(dst, 0, 0, src, 0, 0, 7, 7, kBlack);
        EXPECT_EQ(dst.pixels(), std::vector<Colour>(49, c.expected));
    }
}

TEST(CopyKeyed, MixedSourceKeepsTheDestinationExactlyWhereTransparent) {
    // Source: a checkerboard of black and colours that lie close to black.
    const Colour nearBlack[] = {rgb(0, 0, 1), rgb(0, 1, 0), rgb(1, 0, 0), kDarkGrey};
    RgbImage src(7, 7), dst(7, 7);
    std::vector<Colour> under(49), expected(49);
    for (int i = 0; i < 49; ++i) {
        // Even positions are transparent; odd ones step through nearBlack, so i = 1, 3, 5, 7 pick
        // entries 0 to 3 and i = 9 starts again. A comparison with any tolerance would drop the
        // first three, one step from the key.
        const Colour s = (i % 2 == 0) ? kBlack : nearBlack[(i / 2) % 4];
        src.pixels()[static_cast<size_t>(i)] = s;
        // Every position gets its own colour, so a pixel kept from the wrong place is noticed. At
        // i = 48 the sum is 0x503030: no byte carries into the next.
        under[static_cast<size_t>(i)] = kOpaque | (0x010101u * static_cast<Colour>(i) + 0x200000);
        expected[static_cast<size_t>(i)] = s == kBlack ? under[static_cast<size_t>(i)] : s;
    }
    dst.pixels() = under;
    copyKeyed(dst, 0, 0, src, 0, 0, 7, 7, kBlack);
    EXPECT_EQ(dst.pixels(), expected);
}

TEST(CopyKeyed, AnyColourCanBeTheKeyAndEqualityIsExact) {
    const Colour green = rgb(0, 255, 0), nearGreen = rgb(0, 254, 0);
    RgbImage src(3, 1), dst(3, 1, kLightGrey);
    src.pixels() = {green, nearGreen, kBlack};
    copyKeyed(dst, 0, 0, src, 0, 0, 3, 1, green);
    EXPECT_EQ(dst.pixels(), (std::vector<Colour>{kLightGrey, nearGreen, kBlack}));
}

TEST(CopyKeyed, OnlyTheTargetRectangleChangesAndOffsetsAreHonoured) {
    // A 4 x 4 source whose block at (1, 2), 2 x 2, is {A, black / black, B}.
    const Colour a = rgb(0x11, 0x11, 0x11), b = rgb(0x22, 0x22, 0x22);
    RgbImage src(4, 4, rgb(0x77, 0x77, 0x77)), dst(5, 5, kWhite);
    src.setPixel(1, 2, a);
    src.setPixel(2, 2, kBlack);
    src.setPixel(1, 3, kBlack);
    src.setPixel(2, 3, b);
    // The block lands on columns 3 and 4 of rows 1 and 2. Its black pixels fall on (4, 1) and (3,
    // 2), which stay white; a wrong source offset would bring in the surrounding 0x77 grey.
    copyKeyed(dst, 3, 1, src, 1, 2, 2, 2, kBlack);

    std::vector<Colour> expected(25, kWhite);
    expected[1 * 5 + 3] = a;
    expected[2 * 5 + 4] = b;
    EXPECT_EQ(dst.pixels(), expected);
}

TEST(CopyKeyed, SourceIsLeftAsItWas) {
    RgbImage src(2, 1), dst(2, 1, kLightGrey);
    src.pixels() = {kBlack, kRed};
    // This has to be a copy: a reference would follow changes to src, and the last check could not
    // fail.
    const std::vector<Colour> before = src.pixels();
    copyKeyed(dst, 0, 0, src, 0, 0, 2, 1, kBlack);
    EXPECT_EQ(dst.pixels(), (std::vector<Colour>{kLightGrey, kRed}));
    EXPECT_EQ(src.pixels(), before);
}

TEST(CopyKeyed, BlocksAreClippedToBothImages) {
    // The source's 0 pixels are the key: they leave the white target as it was.
    RgbImage src(3, 3);
    src.pixels() = {1, 2, 3, 4, 0, 6, 7, 8, 9};
    constexpr Colour w = kWhite;

    struct Case {
        const char* name;
        int x, y, wide, high, sx, sy;
        std::vector<Colour> expected;  // 3 x 3 destination, white before
    };
    // Clipping one corner shifts the other with it: with the target at (-1, -1), destination (1,
    // 0) takes source (2, 1), which is 6. In the huge case, source corner 1 plus width 0x7FFFFFFF
    // exceeds a 32-bit int, so clipping must not rely on that sum.
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, {w, w, w, w, 1, 2, w, 4, w}},
        {"past the destination's edge", 2, 2, 3, 3, 0, 0, {w, w, w, w, w, w, w, w, 1}},
        {"negative target corner", -1, -1, 3, 3, 0, 0, {w, 6, w, 8, 9, w, w, w, w}},
        {"negative source corner", 0, 0, 3, 3, -2, -1, {w, w, w, w, w, 1, w, w, 4}},
        {"past the source's edge", 0, 0, 3, 3, 2, 2, {9, w, w, w, w, w, w, w, w}},
        {"huge size", 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0, {2, 3, w, w, 6, w, 8, 9, w}},
        {"nothing left", 0, 5, 3, 3, 0, 0, {w, w, w, w, w, w, w, w, w}},
        {"zero width", 0, 0, 0, 3, 0, 0, {w, w, w, w, w, w, w, w, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbImage dst(3, 3, kWhite);
        copyKeyed(dst, c.x, c.y, src, c.sx, c.sy, c.wide, c.high, 0);
        EXPECT_EQ(dst.pixels(), c.expected);
    }
}

TEST(CopyKeyed, EmptyRectangleDrawsNothing) {
    const RgbImage src(2, 2, kRed);
    RgbImage dst(2, 2, kWhite);
    copyKeyed(dst, 0, 0, src, 0, 0, 0, 2, kBlack);
    copyKeyed(dst, 0, 0, src, 0, 0, 2, -1, kBlack);
    EXPECT_EQ(dst.pixels(), std::vector<Colour>(4, kWhite));
}

TEST(CopyKeyed, OverlappingBlockWithinOneImage) {
    // The whole source block is read before anything is written: the 0 (key) keeps what lay under it.
    RgbImage image(4, 1);
    image.pixels() = {1, 0, 3, 4};
    // Copying pixel by pixel from the left would read back its own writes and give {1, 1, 1, 1}.
    copyKeyed(image, 1, 0, image, 0, 0, 3, 1, 0);
    EXPECT_EQ(image.pixels(), (std::vector<Colour>{1, 1, 3, 3})) << "the key pixel left (2, 0) alone";
}

}  // namespace
}  // namespace gf
