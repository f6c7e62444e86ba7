// The PNG reader against the encoders' files and hand-made ones of other forms.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <optional>

#include "fixtures/PngReading.h"
#include "fixtures/RaisedError.h"
#include "picture/PngFile.h"
#include "picture/PngReader.h"

namespace gf {
namespace {

// A PNG of the given form written by libpng itself, rows as given (already packed).
Bytes writeWithLibpng(int width, int height, int bitDepth, int colourType, const std::vector<Bytes>& rows,
                      const std::vector<png_color>& palette = {}) {
    Bytes out;
    // No error handlers are passed and no setjmp is set, so an error inside libpng ends the
    // process. Callers must give exactly height rows, each with the packed bytes its width and bit
    // depth call for.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the file piece by piece; the callback gets out back through the io pointer
    // and appends each piece.
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes the chunks that come ahead of
    // the pixels.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (const Bytes& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(PngReader, ReadsTheIndexedEncodersFileBack) {
    PaletteRgb palette{};
    // The three channels follow different formulas, so swapped channels would show: entry 250 is
    // 250, 255 - 250 = 5 and 250 / 2 = 125.
    for (size_t i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    const Bytes indices = {1, 2, 3, 250, 251, 252};
    const DecodedPicture p = decodePng(encodeIndexedPng(3, 2, indices.data(), palette), "a.png");
    EXPECT_TRUE(p.indexed);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.pixels, indices);
    ASSERT_EQ(p.palette.size(), 256u);
    EXPECT_EQ(p.palette[250], (std::array<uint8_t, 3>{250, 5, 125}));
}

// Each form must come out as three bytes per pixel: alpha is dropped without scaling the colours,
// and grey is repeated for red, green and blue.
TEST(PngReader, GivesRgbForOtherForms) {
    const uint32_t rgb[2] = {0x102030, 0xA0B0C0};
    EXPECT_EQ(decodePng(encodeRgbPng(2, 1, rgb), "b.png").pixels, (Bytes{0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0}));
    // RGBA, 16-bit grey and 2-bit grey.
    EXPECT_EQ(decodePng(writeWithLibpng(1, 1, 8, PNG_COLOR_TYPE_RGBA, {{1, 2, 3, 4}}), "c.png").pixels, (Bytes{1, 2, 3}));
    EXPECT_EQ(decodePng(writeWithLibpng(1, 1, 16, PNG_COLOR_TYPE_GRAY, {{0x80, 0x01}}), "d.png").pixels,
              (Bytes{0x80, 0x80, 0x80}));
    // The leftmost pixel sits in the highest bits: 11 is 3 and 01 is 1. Two-bit grey scales by 85,
    // giving 255 and 85; the low four bits are padding.
    EXPECT_EQ(decodePng(writeWithLibpng(2, 1, 2, PNG_COLOR_TYPE_GRAY, {{0b11010000}}), "e.png").pixels,
              (Bytes{255, 255, 255, 85, 85, 85}));
}

TEST(PngReader, UnpacksIndicesBelowEightBits) {
    const std::vector<png_color> palette = {{0, 0, 0}, {9, 9, 9}, {7, 7, 7}, {5, 5, 5}};
    // The byte splits into 3, 2, 1 and 0 from the high bits down; the last is padding, as the row
    // is only three pixels wide.
    const DecodedPicture p = decodePng(writeWithLibpng(3, 1, 2, PNG_COLOR_TYPE_PALETTE, {{0b11100100}}, palette), "f.png");
    EXPECT_TRUE(p.indexed);
    EXPECT_EQ(p.pixels, (Bytes{3, 2, 1}));
    EXPECT_EQ(p.palette.size(), 4u);
}

TEST(PngReader, RefusesDamagedFiles) {
    const uint32_t rgb[4] = {1, 2, 3, 4};
    Bytes good = encodeRgbPng(2, 2, rgb);
    // The closing IEND chunk takes 12 bytes, so cutting 30 also removes the end of the chunk
    // before it.
    Bytes cut(good.begin(), good.end() - 30);
    Bytes crc = good;
    // The signature, length, type and 13 data bytes fill bytes 0 to 28, so byte 30 belongs to the
    // stored CRC and the size fields stay intact.
    crc[30] ^= 0xFF;  // inside IHDR: its CRC no longer matches
    const std::vector<png_color> palette = {{0, 0, 0}, {9, 9, 9}};
    // The file is well formed as far as its chunks go; only comparing the pixel with the palette's
    // size reveals the bad index.
    const Bytes pastPalette = writeWithLibpng(1, 1, 8, PNG_COLOR_TYPE_PALETTE, {{5}}, palette);
    EXPECT_EQ(test::errorOf([&] { decodePng(Bytes{'G', 'I', 'F'}, "x.png"); }), "error 13: x.png: not a PNG file (no PNG signature).");
    EXPECT_EQ(test::errorOf([&] { decodePng(cut, "x.png"); }), "error 62: x.png: the PNG file ends early.");
    EXPECT_EQ(test::errorNumberOf([&] { decodePng(crc, "x.png"); }), 13);
    EXPECT_EQ(test::errorOf([&] { decodePng(pastPalette, "x.png"); }),
              "error 13: x.png: pixel index 5 lies past the palette's 2 colours.");
    EXPECT_EQ(test::errorOf([&] { decodePng(good, "x.png", 1); }), "error 9: x.png: a PNG of 2 x 2 pixels is too large.");
}

TEST(PngReader, TellsTheSizeFromTheHeaderAlone) {
    const uint32_t rgb[6] = {1, 2, 3, 4, 5, 6};
    Bytes notIhdr = test::pngHeaderOnly(7, 9);
    // The chunk type follows the 8-byte signature and the 4-byte length, hence offset 12.
    std::memcpy(notIhdr.data() + 12, "PLTE", 4);
    const Bytes header = test::pngHeaderOnly(4096, 3);
    struct Case {
        const char* what;
        Bytes file;
        std::optional<PngSize> size;
    };
    // The size ends at byte 24: signature 8, length 4, type 4, width 4, height 4. So 23 bytes give
    // no size, while the case without a signature has all 24 and fails on the signature alone.
    const Case cases[] = {
        {"a header alone", header, PngSize{4096, 3}},
        {"a whole file", encodeRgbPng(3, 2, rgb), PngSize{3, 2}},
        {"a header one byte short", Bytes(header.begin(), header.begin() + 23), std::nullopt},
        {"no signature", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0, 0, 0, 1, 0},
         std::nullopt},
        {"another chunk first", notIhdr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PngSize> size = pngHeaderSize(c.file);
        // Must stop the test on a mismatch, since the block below reads c.size whenever size is
        // set.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
    }
}

TEST(PngReader, RefusesAnImageTooLargeBeforeReadingPastItsHeader) {
    // The header alone: a reader that went on to the pixels would find the file cut short.
    EXPECT_EQ(test::errorOf([] { decodePng(test::pngHeaderOnly(4096, 4096), "big.png", 255); }),
              "error 9: big.png: a PNG of 4096 x 4096 pixels is too large.");
    // One side past the limit is enough: the width of 255 fits, the height of 256 does not.
    EXPECT_EQ(test::errorOf([] { decodePng(test::pngHeaderOnly(255, 256), "tall.png", 255); }),
              "error 9: tall.png: a PNG of 255 x 256 pixels is too large.");
    // A side equal to the limit is accepted, so the reader goes on and fails only because no
    // pixels follow.
    EXPECT_EQ(test::errorOf([] { decodePng(test::pngHeaderOnly(255, 255), "fits.png", 255); }),
              "error 62: fits.png: the PNG file ends early.");
}

}  // namespace
}  // namespace gf
