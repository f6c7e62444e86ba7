// Tests of the PNG encoders: files decoded by libpng and walked chunk by chunk.
#include "picture/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/PngReading.h"
#include "fixtures/RaisedError.h"

namespace gf {
namespace {

// The bytes are widened to uint32_t before the shifts, so a first byte of 0x80 or more cannot
// reach the sign bit of an int. The bytes 00 00 03 00 give 768. Four bytes must be readable at p;
// readChunks makes sure of that before it calls.
uint32_t readBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// One chunk without its length and CRC fields. The data is a copy, so chunks stay usable after the
// file bytes they came from are gone, as when a test passes an encoder's result straight to
// readChunks.
struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a PNG file image, in file order; empty when the signature or a length is wrong.
std::vector<Chunk> readChunks(const Bytes& png) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    // The size test has to come first: memcmp reads eight bytes whatever the vector holds.
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return chunks;
    size_t at = 8;
    while (at < png.size()) {
        // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of CRC. The loop condition
        // keeps at below the size, so the subtraction cannot wrap.
        if (png.size() - at < 12) return {};
        const uint32_t length = readBigEndian32(&png[at]);
        // The length is compared with what is left instead of being added to at, so a huge value
        // cannot overflow its way past the check. An IEND chunk at the end has exactly 12 bytes
        // left and length 0, which passes. A failure drops the chunks already read, so callers
        // never see a partial list.
        if (length > png.size() - at - 12) return {};
        // Type and data start 4 and 8 bytes into the chunk. The CRC behind the data is stepped
        // over and not compared.
        chunks.push_back({std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8),
                          Bytes(png.begin() + static_cast<long>(at) + 8,
                                png.begin() + static_cast<long>(at) + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// Only neighbours of the same type are merged: IDAT, IDAT, IEND becomes IDAT, IEND. A type that
// comes back after another one is listed again, so a chunk in the wrong place still shows.
std::vector<std::string> chunkTypes(const std::vector<Chunk>& chunks) {
    std::vector<std::string> types;
    for (const Chunk& c : chunks)
        if (types.empty() || types.back() != c.type) types.push_back(c.type);  // IDAT may repeat
    return types;
}

using test::decodePng;
using test::DecodedPng;

// Entries unlike their neighbours and out of any sorted order, and a run of repeats at the end
// (as unused entries of game palettes are), which must not be merged.
PaletteRgb testPalette() {
    PaletteRgb palette{};
    // Red rises, green falls and blue jumps about: entry 3 is {3, 252, 35}, as 3 * 97 = 291 and
    // 291 - 256 = 35. Sorted or swapped entries would therefore differ from the original.
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                           static_cast<uint8_t>((i * 97) & 0xFF)};
    // This must follow the loop above, which has already filled these eight entries with distinct
    // colours.
    for (size_t i = 248; i < 256; ++i) palette[i] = {0x10, 0x20, 0x30};
    return palette;
}

// Lays the palette out as a PLTE chunk stores it: red, green and blue of entry 0, then of entry 1,
// and so on.
Bytes paletteBytes(const PaletteRgb& palette) {
    Bytes bytes;
    for (const auto& entry : palette) bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

struct Size {
    int width;
    int height;
};

// Single pixels, single rows and columns, and odd sides, where a mix-up of width and height or a
// wrong row length would show.
const Size kIndexedSizes[] = {{1, 1}, {255, 1}, {1, 255}, {3, 5}, {64, 64}, {320, 200}};

// A pattern that is no plain ramp, reaches every index in the larger images and differs between
// neighbouring rows.
Bytes testIndices(const Size& size) {
    // Each side is widened before the multiplication, so the product is formed in size_t and not
    // in int.
    Bytes indices(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    // Index 10 gives 730 + 1 + 19 = 750, and 750 & 0xFF = 238. The i / 7 term keeps the steps
    // between neighbours from being constant.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 73 + i / 7 + 19) & 0xFF);
    return indices;
}

// Each size goes through the encoder and then through the libpng-based fixture, so the encoder is
// not judged by the project's own PNG reader.
TEST(PngFileIndexed, HoldsEveryIndexUnderThePaletteInItsOrder) {
    const PaletteRgb palette = testPalette();
    for (const Size& size : kIndexedSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bytes indices = testIndices(size);
        const Bytes file = encodeIndexedPng(size.width, size.height, indices.data(), palette);

        const DecodedPng decoded = decodePng(file);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, static_cast<png_uint_32>(size.width));
        EXPECT_EQ(decoded.height, static_cast<png_uint_32>(size.height));
        EXPECT_EQ(decoded.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(decoded.bitDepth, 8);
        EXPECT_FALSE(decoded.hasTransparency);
        // This has to be an ASSERT: the loop below reads 256 entries and would run past a shorter
        // palette.
        ASSERT_EQ(decoded.palette.size(), 256u);
        for (size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(decoded.palette[i].red, palette[i][0]) << "entry " << i;
            EXPECT_EQ(decoded.palette[i].green, palette[i][1]) << "entry " << i;
            EXPECT_EQ(decoded.palette[i].blue, palette[i][2]) << "entry " << i;
        }
        // At 8 bits per index a decoded row has one byte per pixel, so the rows joined together
        // must equal the input without any conversion.
        EXPECT_EQ(decoded.rows, indices);
    }
}

// Looks at the raw chunks, since a decoder could accept a file with extra chunks or a different
// layout and still return the right pixels.
TEST(PngFileIndexed, ChunksAreHeaderPaletteDataEndWithThePaletteByteForByte) {
    const PaletteRgb palette = testPalette();
    const Bytes indices = {0, 0, 0, 0, 0, 0};  // one index used: all 256 entries are still written
    const std::vector<Chunk> chunks = readChunks(encodeIndexedPng(2, 3, indices.data(), palette));
    EXPECT_EQ(chunkTypes(chunks), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // readChunks returns an empty list for a malformed file; stopping here keeps chunks[0] valid.
    ASSERT_FALSE(chunks.empty());
    // width 2, height 3, depth 8, colour type 3, deflate, adaptive filtering, not interlaced
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 2, 0, 0, 0, 3, 8, 3, 0, 0, 0}));
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].data, paletteBytes(palette));
    // 256 entries of 3 bytes each make 768.
    EXPECT_EQ(chunks[1].data.size(), 768u);
}

TEST(PngFileRgb, PixelsComeOutAsRedGreenBlue) {
    // The top byte is no part of the colour.
    const std::vector<uint32_t> pixels = {0x00123456, 0xFFABCDEF, 0x00FF0000, 0x000000FF};
    const Bytes file = encodeRgbPng(2, 2, pixels.data());
    const std::vector<Chunk> chunks = readChunks(file);
    // No PLTE is expected here: the colours are in the pixels themselves.
    EXPECT_EQ(chunkTypes(chunks), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_FALSE(chunks.empty());
    // Width 2, height 2, depth 8, then colour type 2, which is RGB without alpha.
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0}));

    const DecodedPng decoded = decodePng(file);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(decoded.bitDepth, 8);
    // Three bytes per pixel, with the 0xFF on top of the second pixel dropped. The pure red and
    // pure blue pixels at the end would change places if the channel order were reversed.
    EXPECT_EQ(decoded.rows, (Bytes{0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF}));
}

TEST(PngFileRgb, RoundTripsEveryPixelOfOddAndMapSizes) {
    // A 7-pixel row takes 21 bytes, which is no multiple of four, so row padding in the output
    // would show. 448 is 64 * 7, a whole number of the tiles drawn below.
    for (const Size& size : {Size{1, 1}, Size{7, 3}, Size{1, 64}, Size{448, 448}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
        std::vector<uint32_t> pixels(count);
        Bytes expected;
        for (size_t i = 0; i < count; ++i) {
            // 7 x 7 tiles of a few colours, as a drawn map has, with some single-pixel noise.
            const size_t x = i % static_cast<size_t>(size.width), y = i / static_cast<size_t>(size.width);
            const uint8_t r = static_cast<uint8_t>((x / 7) * 40), g = static_cast<uint8_t>((y / 7) * 24);
            // At width 448, pixel 5000 has x = 72 and y = 11. Red is 10 * 40 = 400, cut to 144 by
            // the cast, green is 1 * 24 = 24, and 5000 % 11 = 6 leaves blue at 0x30, so the pixel
            // is 0x901830.
            const uint8_t b = static_cast<uint8_t>(i % 11 == 0 ? 0xFF : 0x30);
            pixels[i] = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
            // The expected bytes are built from the channels and not by unpacking pixels[i], so a
            // slip in the packing above would not cancel out.
            expected.insert(expected.end(), {r, g, b});
        }
        const DecodedPng decoded = decodePng(encodeRgbPng(size.width, size.height, pixels.data()));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, static_cast<png_uint_32>(size.width));
        EXPECT_EQ(decoded.height, static_cast<png_uint_32>(size.height));
        EXPECT_EQ(decoded.rows, expected);
    }
}

TEST(PngFile, EncodersGiveTheSameBytesWhenRunTogetherOnSeveralThreads) {
    const PaletteRgb palette = testPalette();
    const Bytes indices = testIndices({64, 64});
    // The reference is made before a thread starts, so concurrent calls cannot have influenced it.
    const Bytes alone = encodeIndexedPng(64, 64, indices.data(), palette);
    // Sized up front because each thread writes through a reference to its own element; growing
    // the vector later would leave those references dangling.
    std::vector<Bytes> results(4);
    std::vector<std::thread> threads;
    for (Bytes& result : results)
        threads.emplace_back([&] {
            // Repeating the call makes it likelier that the threads overlap. Each round overwrites
            // the last, so the comparison below sees the result of the final round only.
            for (int n = 0; n < 50; ++n) result = encodeIndexedPng(64, 64, indices.data(), palette);
        });
    // The joins must come before the results are read, and before the vector is destroyed:
    // destroying a thread that is still joinable ends the program.
    for (std::thread& t : threads) t.join();
    for (const Bytes& result : results) EXPECT_EQ(result, alone);
}

// Runs each case through both encoders and looks for the error number and the size in the message.
// The last case has a valid size, so only its null pointer can be the reason for the refusal.
TEST(PngFile, RefusesSidesBelowOneOrTooLargeAndMissingPixels) {
    struct Case {
        int width;
        int height;
        bool withData;
        const char* named;
    };
    const Case cases[] = {
        {0, 1, true, "0 x 1 pixels"},          {1, 0, true, "1 x 0 pixels"},
        {-3, 2, true, "-3 x 2 pixels"},        {1000001, 1, true, "1000001 x 1 pixels"},
        {2, 2, false, "2 x 2 pixels without"},
    };
    const PaletteRgb palette = testPalette();
    // One element is enough even for the wide case, as long as the encoders refuse the size before
    // they read pixels.
    const uint8_t index = 0;
    const uint32_t pixel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const auto indexed = test::raisedBy([&] {
            encodeIndexedPng(c.width, c.height, c.withData ? &index : nullptr, palette);
        });
        const auto rgb = test::raisedBy([&] { encodeRgbPng(c.width, c.height, c.withData ? &pixel : nullptr); });
        for (const auto& error : {indexed, rgb}) {
            // The error is dereferenced on the next line, so a call that raised nothing has to
            // stop the test here.
            ASSERT_TRUE(error.has_value());
            const std::string text = error->what();
            // Searching backwards from position 0 can match only at the start of the text, so this
            // is a test for a prefix.
            EXPECT_EQ(text.rfind("error 9: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.named), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace gf
