// Tests of the raster layer: bitmaps, drawing contexts, pixels and block transfers.
#include "image/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace gf {
namespace {

// A colour bitmap and a context with it selected.
struct Surface {
    std::unique_ptr<Bitmap> bitmap;
    std::unique_ptr<DrawingContext> dc;

    Surface(int w, int h, bool mono = false)
        : bitmap(mono ? CreateBitmap(w, h) : CreateCompatibleBitmap(nullptr, w, h)),
          dc(CreateCompatibleDC(nullptr)) {
        SelectObject(*dc, bitmap.get());
    }
    void set(const std::vector<ColorRef>& values) { bitmap->MutablePixels() = values; }
    const std::vector<ColorRef>& values() const { return bitmap->pixels(); }
};

TEST(RasterBitmap, NewBitmapsAreBlackAndHaveTheirKindAndSize) {
    auto colour = CreateCompatibleBitmap(nullptr, 5, 3);
    auto mono = CreateBitmap(4, 2, 1, 1);
    auto deep = CreateBitmap(2, 2, 1, 32);
    ASSERT_TRUE(colour && mono && deep);
    EXPECT_EQ(colour->width(), 5);
    EXPECT_EQ(colour->height(), 3);
    EXPECT_FALSE(colour->IsMonochrome());
    EXPECT_TRUE(mono->IsMonochrome());
    EXPECT_FALSE(deep->IsMonochrome());
    EXPECT_EQ(colour->pixels(), std::vector<ColorRef>(15, 0));
    EXPECT_EQ(mono->pixels(), std::vector<ColorRef>(8, 0));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 3), nullptr);
    EXPECT_EQ(CreateBitmap(3, -1), nullptr);
}

TEST(RasterBitmap, PixelsAreRowMajorTopRowFirst) {
    Surface s(3, 2);
    SetPixel(*s.dc, 2, 0, 0x112233);
    SetPixel(*s.dc, 0, 1, 0x445566);
    EXPECT_EQ(s.values(), (std::vector<ColorRef>{0, 0, 0x112233, 0x445566, 0, 0}));
    EXPECT_EQ(s.bitmap->Pixel(2, 0), 0x112233u);
    EXPECT_EQ(s.bitmap->Pixel(3, 0), 0u) << "outside reads 0";
}

TEST(RasterContext, DefaultsAndSettersReturnTheOldValue) {
    auto dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(dc->SelectedBitmap(), nullptr);
    EXPECT_EQ(dc->BkColor(), 0xFFFFFFu);
    EXPECT_EQ(dc->TextColor(), 0u);
    EXPECT_EQ(SetBkColor(*dc, 0x123456), 0xFFFFFFu);
    EXPECT_EQ(SetBkColor(*dc, 0), 0x123456u);
    EXPECT_EQ(SetTextColor(*dc, 0xABCDEF), 0u);
    EXPECT_EQ(dc->TextColor(), 0xABCDEFu);

    auto a = CreateCompatibleBitmap(nullptr, 1, 1);
    auto b = CreateCompatibleBitmap(nullptr, 1, 1);
    EXPECT_EQ(SelectObject(*dc, a.get()), nullptr);
    EXPECT_EQ(SelectObject(*dc, b.get()), a.get());
    EXPECT_EQ(SelectObject(*dc, nullptr), b.get());
}

TEST(RasterContext, SetAndGetPixel) {
    Surface colour(2, 2);
    EXPECT_EQ(SetPixel(*colour.dc, 1, 1, 0xFF00FF12), 0x00FF12u) << "only 24 bits are kept";
    EXPECT_EQ(GetPixel(*colour.dc, 1, 1), 0x00FF12u);
    EXPECT_EQ(SetPixel(*colour.dc, 2, 0, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(*colour.dc, -1, 0), CLR_INVALID);

    Surface mono(2, 1, true);
    EXPECT_EQ(SetPixel(*mono.dc, 0, 0, 0xFCFCFC), 0xFFFFFFu);
    EXPECT_EQ(SetPixel(*mono.dc, 1, 0, 0x565656), 0u);
    EXPECT_EQ(mono.values(), (std::vector<ColorRef>{1, 0}));
    EXPECT_EQ(GetPixel(*mono.dc, 0, 0), 0xFFFFFFu);

    auto empty = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetPixel(*empty, 0, 0, 1), CLR_INVALID);
    EXPECT_EQ(GetPixel(*empty, 0, 0), CLR_INVALID);
}

struct RopCase {
    const char* name;
    uint32_t rop;
    ColorRef colourResult;  // of destination 0x0F0F0F and source 0x3355FF
    ColorRef monoResult[4];  // of (dest, src) = (0,0), (0,1), (1,0), (1,1)
};

TEST(RasterBitBlt, EachRasterOperationOnColourAndBits) {
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, 0x3355FF, {0, 1, 0, 1}},
        {"NOTSRCCOPY", NOTSRCCOPY, 0xCCAA00, {1, 0, 1, 0}},
        {"SRCAND", SRCAND, 0x03050F, {0, 0, 0, 1}},
        {"SRCINVERT", SRCINVERT, 0x3C5AF0, {0, 1, 1, 0}},
    };
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dest(1, 1), src(1, 1);
        dest.set({0x0F0F0F});
        src.set({0x3355FF});
        EXPECT_TRUE(BitBlt(*dest.dc, 0, 0, 1, 1, *src.dc, 0, 0, c.rop));
        EXPECT_EQ(dest.values()[0], c.colourResult);

        Surface mdest(4, 1, true), msrc(4, 1, true);
        mdest.set({0, 0, 1, 1});
        msrc.set({0, 1, 0, 1});
        EXPECT_TRUE(BitBlt(*mdest.dc, 0, 0, 4, 1, *msrc.dc, 0, 0, c.rop));
        EXPECT_EQ(mdest.values(), std::vector<ColorRef>(c.monoResult, c.monoResult + 4));
    }
}

TEST(RasterBitBlt, ColourToMonochromeMarksTheSourceBackground) {
    Surface src(4, 1), mask(4, 1, true);
    src.set({0x000000, 0x123456, 0xFFFFFF, 0x123457});
    SetBkColor(*src.dc, 0x123456);
    SetBkColor(*mask.dc, 0x000000);  // the destination's background plays no part
    BitBlt(*mask.dc, 0, 0, 4, 1, *src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.values(), (std::vector<ColorRef>{0, 1, 0, 0}));

    // With the default white background only white pixels give 1; NOTSRCCOPY inverts after.
    SetBkColor(*src.dc, 0xFFFFFF);
    BitBlt(*mask.dc, 0, 0, 4, 1, *src.dc, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(mask.values(), (std::vector<ColorRef>{1, 1, 0, 1}));
}

TEST(RasterBitBlt, MonochromeToColourUsesTheDestinationColours) {
    Surface mask(2, 1, true), dest(2, 1);
    mask.set({0, 1});
    SetTextColor(*mask.dc, 0x00FF00);  // the source's colours play no part
    SetBkColor(*mask.dc, 0x0000FF);
    BitBlt(*dest.dc, 0, 0, 2, 1, *mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.values(), (std::vector<ColorRef>{0x000000, 0xFFFFFF})) << "defaults: black text, white background";

    SetTextColor(*dest.dc, 0x112233);
    SetBkColor(*dest.dc, 0x445566);
    BitBlt(*dest.dc, 0, 0, 2, 1, *mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dest.values(), (std::vector<ColorRef>{0x112233, 0x445566}));

    // The operation applies after the conversion: AND with black/white keeps or clears.
    dest.set({0xABCDEF, 0xABCDEF});
    SetTextColor(*dest.dc, 0);
    SetBkColor(*dest.dc, 0xFFFFFF);
    BitBlt(*dest.dc, 0, 0, 2, 1, *mask.dc, 0, 0, SRCAND);
    EXPECT_EQ(dest.values(), (std::vector<ColorRef>{0x000000, 0xABCDEF}));
}

TEST(RasterBitBlt, BlocksAreClippedToBothBitmaps) {
    Surface src(3, 3);
    src.set({1, 2, 3, 4, 5, 6, 7, 8, 9});

    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        std::vector<ColorRef> expected;  // 3 x 3 destination
    };
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, 0, 0, {0, 0, 0, 0, 1, 2, 0, 4, 5}},
        {"past the destination's edge", 2, 2, 3, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"negative target corner", -1, -1, 3, 3, 0, 0, {5, 6, 0, 8, 9, 0, 0, 0, 0}},
        {"negative source corner", 0, 0, 3, 3, -2, -1, {0, 0, 0, 0, 0, 1, 0, 0, 4}},
        {"past the source's edge", 0, 0, 3, 3, 2, 2, {9, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"huge size", 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0, {2, 3, 0, 5, 6, 0, 8, 9, 0}},
        {"nothing left", 5, 0, 3, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"zero width", 0, 0, 0, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface dest(3, 3);
        EXPECT_TRUE(BitBlt(*dest.dc, c.x, c.y, c.w, c.h, *src.dc, c.sx, c.sy, SRCCOPY));
        EXPECT_EQ(dest.values(), c.expected);
    }
}

TEST(RasterBitBlt, OverlappingBlockWithinOneBitmap) {
    Surface s(4, 1);
    s.set({1, 2, 3, 4});
    BitBlt(*s.dc, 1, 0, 3, 1, *s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s.values(), (std::vector<ColorRef>{1, 1, 2, 3}));
}

TEST(RasterBitBlt, NothingHappensWithoutBitmapsOrWithAnUnknownOperation) {
    Surface dest(1, 1), src(1, 1);
    src.set({7});
    auto empty = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(BitBlt(*dest.dc, 0, 0, 1, 1, *empty, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(*empty, 0, 0, 1, 1, *src.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(*dest.dc, 0, 0, 1, 1, *src.dc, 0, 0, 0x00EE0086 /* SRCPAINT */));
    EXPECT_EQ(dest.values()[0], 0u);
}

TEST(RasterPicture, OwnsItsBitmap) {
    auto bitmap = CreateCompatibleBitmap(nullptr, 3, 2);
    Bitmap* raw = bitmap.get();
    Picture picture(std::move(bitmap));
    EXPECT_EQ(picture.Handle(), raw);
    EXPECT_EQ(picture.GetBitmap(), raw);
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.PaletteHandle(), 0u);
    Picture empty(nullptr);
    EXPECT_EQ(empty.width(), 0);
}

}  // namespace
}  // namespace gf
