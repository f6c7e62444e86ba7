// Tests of the transparent overlay: which pixels are left out, where, and what stays unchanged.
#include "image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace gf {
namespace {

constexpr ColorRef kDarkGrey = 0x565656;
constexpr ColorRef kRed = 0x0000A8;
constexpr ColorRef kLightGrey = 0xA8A8A8;

struct Surface {
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<DrawingContext> dc;

    Surface(int w, int h, ColorRef fill = 0)
        : bitmap(CreateCompatibleBitmap(nullptr, w, h)), dc(CreateCompatibleDC(nullptr)) {
        bitmap->Fill(fill);
        SelectObject(*dc, bitmap.get());
    }
    const std::vector<ColorRef>& values() const { return bitmap->pixels(); }
};

TEST(AddTransparentPicture, WholeTileCasesOverVariousBackgrounds) {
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
        Surface src(7, 7, c.source), dest(7, 7, c.under);
        AddTransparentPicture(*dest.dc, 0, 0, 7, 7, *src.dc, 0, 0, kBlack);
        EXPECT_EQ(dest.values(), std::vector<ColorRef>(49, c.expected));
    }
}

TEST(AddTransparentPicture, MixedSourceKeepsTheDestinationExactlyWhereTransparent) {
    // Source: a checkerboard of black and colours that lie close to black.
    const ColorRef nearBlack[] = {0x000001, 0x000100, 0x010000, kDarkGrey};
    Surface src(7, 7), dest(7, 7);
    std::vector<ColorRef> under(49), expected(49);
    for (int i = 0; i < 49; ++i) {
        const ColorRef s = (i % 2 == 0) ? kBlack : nearBlack[(i / 2) % 4];
        src.bitmap->MutablePixels()[static_cast<size_t>(i)] = s;
        under[static_cast<size_t>(i)] = 0x010101u * static_cast<ColorRef>(i) + 0x200000;
        expected[static_cast<size_t>(i)] = s == kBlack ? under[static_cast<size_t>(i)] : s;
    }
    dest.bitmap->MutablePixels() = under;
    AddTransparentPicture(*dest.dc, 0, 0, 7, 7, *src.dc, 0, 0, kBlack);
    EXPECT_EQ(dest.values(), expected);
}

TEST(AddTransparentPicture, AnyColourCanBeTheTransparentOneAndEqualityIsExact) {
    const ColorRef green = 0x00FF00;
    Surface src(3, 1), dest(3, 1, kLightGrey);
    src.bitmap->MutablePixels() = {green, 0x00FE00, kBlack};
    AddTransparentPicture(*dest.dc, 0, 0, 3, 1, *src.dc, 0, 0, green);
    EXPECT_EQ(dest.values(), (std::vector<ColorRef>{kLightGrey, 0x00FE00, kBlack}));
}

TEST(AddTransparentPicture, OnlyTheTargetRectangleChangesAndOffsetsAreHonoured) {
    // A 4 x 4 source whose block at (1, 2), 2 x 2, is {A, black / black, B}.
    const ColorRef a = 0x111111, b = 0x222222;
    Surface src(4, 4, 0x777777), dest(5, 5, kWhite);
    src.bitmap->SetPixelValue(1, 2, a);
    src.bitmap->SetPixelValue(2, 2, kBlack);
    src.bitmap->SetPixelValue(1, 3, kBlack);
    src.bitmap->SetPixelValue(2, 3, b);
    AddTransparentPicture(*dest.dc, 3, 1, 2, 2, *src.dc, 1, 2, kBlack);

    std::vector<ColorRef> expected(25, kWhite);
    expected[1 * 5 + 3] = a;
    expected[2 * 5 + 4] = b;
    EXPECT_EQ(dest.values(), expected);
}

TEST(AddTransparentPicture, SourceContextIsLeftAsItWas) {
    Surface src(7, 7, kDarkGrey), dest(7, 7);
    SetBkColor(*src.dc, 0x123456);
    SetTextColor(*src.dc, 0x654321);
    const std::vector<ColorRef> before = src.values();
    AddTransparentPicture(*dest.dc, 0, 0, 7, 7, *src.dc, 0, 0, kBlack);
    EXPECT_EQ(src.dc->BkColor(), 0x123456u);
    EXPECT_EQ(src.dc->TextColor(), 0x654321u);
    EXPECT_EQ(src.dc->SelectedBitmap(), src.bitmap.get());
    EXPECT_EQ(src.values(), before);
}

TEST(AddTransparentPicture, DestinationColoursPlayNoPart) {
    Surface src(2, 1), dest(2, 1, kLightGrey);
    src.bitmap->MutablePixels() = {kBlack, kRed};
    SetBkColor(*dest.dc, 0x00FF00);
    SetTextColor(*dest.dc, 0xFF00FF);
    AddTransparentPicture(*dest.dc, 0, 0, 2, 1, *src.dc, 0, 0, kBlack);
    EXPECT_EQ(dest.values(), (std::vector<ColorRef>{kLightGrey, kRed}));
    EXPECT_EQ(dest.dc->BkColor(), 0x00FF00u);
}

TEST(AddTransparentPicture, EmptyRectangleDrawsNothing) {
    Surface src(2, 2, kRed), dest(2, 2, kWhite);
    AddTransparentPicture(*dest.dc, 0, 0, 0, 2, *src.dc, 0, 0, kBlack);
    AddTransparentPicture(*dest.dc, 0, 0, 2, -1, *src.dc, 0, 0, kBlack);
    EXPECT_EQ(dest.values(), std::vector<ColorRef>(4, kWhite));
}

}  // namespace
}  // namespace gf
