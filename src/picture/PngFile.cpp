// PNG encoders over libpng's classic writer, which gives control of the palette, filters and zlib level.
#include "picture/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "base/RuntimeError.h"
#include "picture/PngErrorText.h"

namespace gf {

namespace {

// libpng's own default limit of a side; it also keeps the row buffers of a valid call modest.
constexpr int kMaxSide = 1000000;

// Exports write thousands of indexed images, so speed comes first for them: zlib's fastest level
// and no row filters (filters cost time on every row and, at level 1, made game images no
// smaller). An RGB image is a drawn map, saved one at a time: zlib's default level and libpng's
// filter choice make it about half the size.
constexpr int kIndexedFilters = PNG_FILTER_NONE;

// What one call writes. Plain data: the writer below may be left by longjmp.
struct PngJob {
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    const png_color* palette;  // 256 entries, colour type 3 only
    const uint8_t* indices;    // colour type 3: width * height bytes
    const Colour* pixels;      // colour type 2: width * height values 0xAARRGGBB
    uint8_t* rowBuffer;        // colour type 2: 3 * width bytes
    bool forSpeed;             // fastest level, no filters
};

// A C++ exception must not unwind through libpng's C frames: a failed append becomes a libpng
// error once the handler is left.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) png_error(png, "out of memory for the PNG file image");
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp back into this frame, so nothing here has a destructor and
// nothing set after setjmp is read after the jump. False (and error filled) on failure.
bool writePng(const PngJob& job, Bytes& out, PngErrorText& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
    if (png == nullptr) {
        std::snprintf(error.text, sizeof error.text, "%s", "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(error.text, sizeof error.text, "%s", "libpng could not start");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    if (job.forSpeed) {
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, kIndexedFilters);
    }
    png_set_IHDR(png, info, job.width, job.height, 8, job.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, job.palette, 256);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < job.height; ++y) {
        if (job.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_write_row(png, job.indices + static_cast<size_t>(y) * job.width);
            continue;
        }
        const Colour* in = job.pixels + static_cast<size_t>(y) * job.width;
        for (png_uint_32 x = 0; x < job.width; ++x) {
            job.rowBuffer[3 * x] = redOf(in[x]);
            job.rowBuffer[3 * x + 1] = greenOf(in[x]);
            job.rowBuffer[3 * x + 2] = blueOf(in[x]);
        }
        png_write_row(png, job.rowBuffer);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void checkArguments(int width, int height, const void* data) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || data == nullptr)
        throw RuntimeError(ErrorKind::BadValue,
                           "PNG image of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels" + (data == nullptr ? " without pixel data" : "") +
                               ": each side must be 1 to " + std::to_string(kMaxSide) + " pixels.");
}

Bytes runJob(const PngJob& job, size_t expectedSize) {
    constexpr size_t kMaxReserve = size_t{16} << 20;  // a guess only: beyond it, let the file grow
    Bytes out;
    out.reserve(std::min(expectedSize, kMaxReserve));
    PngErrorText error{};
    if (!writePng(job, out, error))
        throw RuntimeError(ErrorKind::Device, std::string("PNG encoder: ") + error.text);
    return out;
}

// Signature, IHDR, PLTE, IEND and one IDAT chunk's framing.
constexpr size_t kChunkBytes = 8 + 25 + 12 + 3 * 256 + 12 + 12;

}  // namespace

Bytes encodeIndexedPng(int width, int height, const uint8_t* indices, const PaletteRgb& paletteRgb) {
    checkArguments(width, height, indices);
    png_color palette[256];
    for (size_t i = 0; i < 256; ++i) palette[i] = {paletteRgb[i][0], paletteRgb[i][1], paletteRgb[i][2]};
    const PngJob job{static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), PNG_COLOR_TYPE_PALETTE,
                     palette, indices, nullptr, nullptr, true};
    // Level 1 rarely shrinks small sprites much; room for the raw rows avoids regrowing.
    return runJob(job, kChunkBytes + static_cast<size_t>(width + 1) * static_cast<size_t>(height));
}

Bytes encodeRgbPng(int width, int height, const Colour* pixels) {
    checkArguments(width, height, pixels);
    Bytes rowBuffer(3 * static_cast<size_t>(width));
    const PngJob job{static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), PNG_COLOR_TYPE_RGB,
                     nullptr, nullptr, pixels, rowBuffer.data(), false};
    return runJob(job, kChunkBytes + (3 * static_cast<size_t>(width) + 1) * static_cast<size_t>(height) / 4);
}

Bytes pngFile(const IndexedImage& image, const Palette& palette) {
    const size_t pixels = static_cast<size_t>(image.width < 0 ? 0 : image.width) *
                          static_cast<size_t>(image.height < 0 ? 0 : image.height);
    if (image.pixels.size() < pixels)
        throw RuntimeError(ErrorKind::BadValue, "PNG image of " + std::to_string(image.width) + " x " +
                                                       std::to_string(image.height) + " pixels needs that many "
                                                       "pixel bytes (got " + std::to_string(image.pixels.size()) + ")");
    // The palette holds blue, green, red per entry, as a bitmap's colour table does.
    PaletteRgb rgb;
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = {palette[i][2], palette[i][1], palette[i][0]};
    return encodeIndexedPng(image.width, image.height, image.pixels.data(), rgb);
}

Bytes pngFile(const RgbImage& image) {
    return encodeRgbPng(image.width(), image.height(), image.isNull() ? nullptr : image.row(0));
}

}  // namespace gf
