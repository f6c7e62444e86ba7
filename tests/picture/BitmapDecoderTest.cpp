// Tests of the indexed picture builder: orientation, padding, palette colours and bad input.
#include "picture/BitmapDecoder.h"

#include <gtest/gtest.h>

#include "gamedata/GameSession.h"
#include "gamedata/RuntimeError.h"
#include "picture/BitmapFile.h"

namespace gf {
namespace {

// Gives palette entry i the colour red i, green 2i, blue 3i (mod 256) and restores the palette.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Palette;
        for (int i = 0; i < 256; ++i)
            Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(3 * i), static_cast<uint8_t>(2 * i),
                                               static_cast<uint8_t>(i), 0};
    }
    void TearDown() override { Palette = saved_; }

    static ColorRef expected(int i) {
        return static_cast<ColorRef>(i & 0xFF) | (static_cast<ColorRef>((2 * i) & 0xFF) << 8) |
               (static_cast<ColorRef>((3 * i) & 0xFF) << 16);
    }
    static Bytes image(int32_t w, int32_t h, Bytes pixels) {
        wrapInBitmapFile(w, h, pixels);
        return pixels;
    }

private:
    PaletteTable saved_{};
};

TEST_F(PictureTest, BottomUpRowsAreUndoneAndPaddingNeverShows) {
    Bytes image = image(3, 2, {1, 2, 3, 4, 5, 6});
    // Fill the padding byte of both rows with an index whose colour must never appear.
    const size_t rowSize = 4;
    image[kBmpHeaderSize + 3] = 200;
    image[kBmpHeaderSize + rowSize + 3] = 200;

    auto picture = decodeBitmapFile(image);
    ASSERT_TRUE(picture && picture->GetBitmap());
    const Bitmap& b = *picture->GetBitmap();
    ASSERT_EQ(b.width(), 3);
    ASSERT_EQ(b.height(), 2);
    EXPECT_FALSE(b.IsMonochrome());
    std::vector<ColorRef> expected;
    for (int i = 1; i <= 6; ++i) expected.push_back(expected(i));
    EXPECT_EQ(b.pixels(), expected);
}

TEST_F(PictureTest, ColoursComeFromTheSharedPaletteUnscaled) {
    Bytes image = image(1, 1, {9});
    Palette[9] = {0, 10, 63, 0};  // blue, green, red
    EXPECT_EQ(decodeBitmapFile(image)->GetBitmap()->Pixel(0, 0), 2623u);

    // The image's own colour table is not read: changing the palette afterwards counts.
    Palette[9] = {255, 0, 0, 0};
    EXPECT_EQ(decodeBitmapFile(image)->GetBitmap()->Pixel(0, 0), 0xFF0000u);
}

TEST_F(PictureTest, RowsAreTakenFromTheirFixedOffsetWhateverTheFileHeaderSays) {
    Bytes image = image(2, 1, {7, 8});
    image[10] = 0x40;  // bfOffBits pointing elsewhere
    image[11] = 0;
    auto picture = decodeBitmapFile(image);
    EXPECT_EQ(picture->GetBitmap()->pixels(), (std::vector<ColorRef>{expected(7), expected(8)}));
}

TEST_F(PictureTest, OtherBitCountsGiveABlankPictureOfTheStatedSize) {
    for (uint8_t bits : {1, 4, 24, 32}) {
        SCOPED_TRACE(static_cast<int>(bits));
        Bytes image = image(5, 3, Bytes(15, 77));
        image[28] = bits;
        auto picture = decodeBitmapFile(image);
        ASSERT_EQ(picture->width(), 5);
        ASSERT_EQ(picture->height(), 3);
        EXPECT_EQ(picture->GetBitmap()->pixels(), std::vector<ColorRef>(15, 0));
    }
    // Only its header is needed then.
    Bytes header = image(5, 3, Bytes(15, 77));
    header[28] = 24;
    header.resize(54);
    EXPECT_EQ(decodeBitmapFile(header)->width(), 5);
}

TEST_F(PictureTest, ShortOrImpossibleInputIsRejectedWithError9) {
    const Bytes good = image(3, 2, {1, 2, 3, 4, 5, 6});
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeBitmapFile(c.data);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrSubscriptOutOfRange);
            EXPECT_NE(e.description().find("bitmap data"), std::string::npos) << e.description();
        }
    }
}

TEST_F(PictureTest, BitmapToPictureTakesOwnership) {
    auto bitmap = CreateCompatibleBitmap(nullptr, 7, 7);
    Bitmap* raw = bitmap.get();
    auto picture = bitmapToPicture(std::move(bitmap), 0);
    EXPECT_EQ(picture->Handle(), raw);
    EXPECT_EQ(picture->width(), 7);
    EXPECT_EQ(bitmapToPicture(nullptr)->GetBitmap(), nullptr) << "an empty picture, no crash";
}

}  // namespace
}  // namespace gf
