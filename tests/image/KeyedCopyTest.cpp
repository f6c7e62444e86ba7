// Tests of the keyed copy: which pixels are left out, where, and what stays unchanged.
#include "image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace gf {
namespace {

constexpr ColorRef kDarkGrey = 0x565656;
constexpr ColorRef kRed = 0x0000A8;
constexpr ColorRef kLightGrey = 0xA8A8A8;

TEST(CopyKeyed, WholeTileCasesOverVariousBackgrounds) {
    struct Case {
        const char* name;
        ColorRef source;
        ColorRef under;
        ColorRef expected;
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
        EXPECT_EQ(dst.pixels(), std::vector<ColorRef>(49, c.expected));
    }
}

TEST(CopyKeyed, MixedSourceKeepsTheDestinationExactlyWhereTransparent) {
    // Source: a checkerboard of black and colours that lie close to black.
    const ColorRef nearBlack[] = {0x000001, 0x000100, 0x010000, kDarkGrey};
    RgbImage src(7, 7), dst(7, 7);
    std::vector<ColorRef> under(49), expected(49);
    for (int i = 0; i < 49; ++i) {
        const ColorRef s = (i % 2 == 0) ? kBlack : nearBlack[(i / 2) % 4];
        src.pixels()[static_cast<size_t>(i)] = s;
        under[static_cast<size_t>(i)] = 0x010101u * static_cast<ColorRef>(i) + 0x200000;
        expected[static_cast<size_t>(i)] = s == kBlack ? under[static_cast<size_t>(i)] : s;
    }
    dst.pixels() = under;
    copyKeyed(dst, 0, 0, src, 0, 0, 7, 7, kBlack);
    EXPECT_EQ(dst.pixels(), expected);
}

TEST(CopyKeyed, AnyColourCanBeTheKeyAndEqualityIsExact) {
    const ColorRef green = 0x00FF00;
    RgbImage src(3, 1), dst(3, 1, kLightGrey);
    src.pixels() = {green, 0x00FE00, kBlack};
    copyKeyed(dst, 0, 0, src, 0, 0, 3, 1, green);
    EXPECT_EQ(dst.pixels(), (std::vector<ColorRef>{kLightGrey, 0x00FE00, kBlack}));
}

TEST(CopyKeyed, OnlyTheTargetRectangleChangesAndOffsetsAreHonoured) {
    // A 4 x 4 source whose block at (1, 2), 2 x 2, is {A, black / black, B}.
    const ColorRef a = 0x111111, b = 0x222222;
    RgbImage src(4, 4, 0x777777), dst(5, 5, kWhite);
    src.setPixel(1, 2, a);
    src.setPixel(2, 2, kBlack);
    src.setPixel(1, 3, kBlack);
    src.setPixel(2, 3, b);
    copyKeyed(dst, 3, 1, src, 1, 2, 2, 2, kBlack);

    std::vector<ColorRef> expected(25, kWhite);
    expected[1 * 5 + 3] = a;
    expected[2 * 5 + 4] = b;
    EXPECT_EQ(dst.pixels(), expected);
}

TEST(CopyKeyed, SourceIsLeftAsItWas) {
    RgbImage src(2, 1), dst(2, 1, kLightGrey);
    src.pixels() = {kBlack, kRed};
    const std::vector<ColorRef> before = src.pixels();
    copyKeyed(dst, 0, 0, src, 0, 0, 2, 1, kBlack);
    EXPECT_EQ(dst.pixels(), (std::vector<ColorRef>{kLightGrey, kRed}));
    EXPECT_EQ(src.pixels(), before);
}

TEST(CopyKeyed, BlocksAreClippedToBothImages) {
    // The source's 0 pixels are the key: they leave the white target as it was.
    RgbImage src(3, 3);
    src.pixels() = {1, 2, 3, 4, 0, 6, 7, 8, 9};
    constexpr ColorRef w = kWhite;

    struct Case {
        const char* name;
        int x, y, wide, high, sx, sy;
        std::vector<ColorRef> expected;  // 3 x 3 destination, white before
    };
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
    EXPECT_EQ(dst.pixels(), std::vector<ColorRef>(4, kWhite));
}

TEST(CopyKeyed, OverlappingBlockWithinOneImage) {
    // The whole source block is read before anything is written: the 0 (key) keeps what lay under it.
    RgbImage image(4, 1);
    image.pixels() = {1, 0, 3, 4};
    copyKeyed(image, 1, 0, image, 0, 0, 3, 1, 0);
    EXPECT_EQ(image.pixels(), (std::vector<ColorRef>{1, 1, 3, 3})) << "the key pixel left (2, 0) alone";
}

}  // namespace
}  // namespace gf
