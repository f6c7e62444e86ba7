// The PNG reader over libpng's classic reader: the header first, then the rows into a buffer made
// between the two, so that no C++ object lives in a frame libpng may leave by longjmp.
#include "picture/PngReader.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "base/RuntimeError.h"
#include "picture/PngErrorText.h"

namespace gf {

namespace {

// Plain data only: the functions below may be left by longjmp.
struct ReadState {
    const uint8_t* data;
    size_t size;
    size_t offset;
    bool cutShort;
    PngErrorText error;
    png_structp png;
    png_infop info;
    png_uint_32 width;
    png_uint_32 height;
    int colourType;
    int channels;  // bytes per pixel after the transformations: 1 (index) or 4 (RGBA)
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // Compared with what is left rather than as offset + length, a sum that could overflow for a
    // huge length.
    if (length > state->size - state->offset) {
        state->cutShort = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, state->data + state->offset, length);
    state->offset += length;
}

bool readHeader(ReadState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, readBytes);
    png_read_info(s.png, s.info);
    int bitDepth = 0;
    int interlace = 0;
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &bitDepth, &s.colourType, &interlace, nullptr, nullptr);
    if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(s.png);  // 1, 2 and 4 bits: one index per byte
        s.channels = 1;
    } else {
        // Every form as RGBA: the alpha of a file that has none (or a tRNS colour) is kept, so the
        // transparent pixels can be counted, and an opaque one gets 255.
        png_set_strip_16(s.png);
        png_set_expand(s.png);  // grey below 8 bits, a tRNS colour to alpha
        png_set_gray_to_rgb(s.png);
        png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
        s.channels = 4;
    }
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    return true;
}

bool readRows(ReadState& s, uint8_t* pixels) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const size_t rowBytes = static_cast<size_t>(s.width) * static_cast<size_t>(s.channels);
    // Gives 7 for an interlaced file and 1 for any other.
    const int passes = png_set_interlace_handling(s.png);
    // Each pass goes over the same rows and fills in only its own pixels, so the buffer has to
    // keep its contents between passes.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < s.height; ++y) png_read_row(s.png, pixels + rowBytes * y, nullptr);
    // Reads on to the closing chunk, so a file cut off after its last row still fails.
    png_read_end(s.png, nullptr);
    return true;
}

uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// cutShort is tested first because a short file fills in the error text as well.
[[noreturn]] void raise(const ReadState& s, const std::string& name) {
    if (s.cutShort) throw RuntimeError(ErrorKind::CutShort, name + ": the PNG file ends early.");
    throw RuntimeError(ErrorKind::Unsupported, name + ": not a readable PNG file (" + std::string(s.error.text) + ").");
}

}  // namespace

std::optional<PngSize> pngHeaderSize(const uint8_t* data, size_t size) {
    // The signature, then the IHDR chunk: its length, its type, width and height big-endian.
    constexpr size_t kHeaderEnd = 8 + 4 + 4 + 4 + 4;
    if (size < kHeaderEnd || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return PngSize{bigEndian32(data + 16), bigEndian32(data + 20)};
}

DecodedPicture decodePng(const uint8_t* data, size_t size, const std::string& name, int maxSide) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + ": not a PNG file (no PNG signature).");
    const auto tooLarge = [&](uint32_t width, uint32_t height) {
        return RuntimeError(ErrorKind::BadValue, name + ": a PNG of " + std::to_string(width) + " x " +
                                                     std::to_string(height) + " pixels is too large.");
    };
    // Before libpng starts: it would read every chunk ahead of the pixels first.
    const std::optional<PngSize> header = pngHeaderSize(data, size);
    const auto side = static_cast<uint32_t>(maxSide < 0 ? 0 : maxSide);
    if (header && (header->width > side || header->height > side)) throw tooLarge(header->width, header->height);
    ReadState s{};
    s.data = data;
    s.size = size;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.error, keepPngError, ignorePngWarning);
    if (s.png == nullptr) throw RuntimeError(ErrorKind::Device, name + ": libpng could not start.");
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) {
        png_destroy_read_struct(&s.png, nullptr, nullptr);
        throw RuntimeError(ErrorKind::Device, name + ": libpng could not start.");
    }
    struct Release {
        ReadState& s;
        ~Release() { png_destroy_read_struct(&s.png, &s.info, nullptr); }
    } release{s};

    if (!readHeader(s)) raise(s, name);
    if (s.width > side || s.height > side) throw tooLarge(s.width, s.height);
    DecodedPicture picture;
    picture.width = static_cast<int>(s.width);
    picture.height = static_cast<int>(s.height);
    picture.indexed = s.colourType == PNG_COLOR_TYPE_PALETTE;
    if (picture.indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(s.png, s.info, &entries, &count) == 0 || count < 1)
            throw RuntimeError(ErrorKind::Unsupported, name + ": an indexed PNG without a palette.");
        for (int i = 0; i < count; ++i) picture.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    }
    // The alpha of each palette entry: those the tRNS chunk lists, the others opaque.
    std::vector<uint8_t> entryAlpha(picture.palette.size(), 0xFF);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (picture.indexed && png_get_tRNS(s.png, s.info, &alphas, &alphaCount, nullptr) != 0 && alphas != nullptr)
        for (int i = 0; i < alphaCount && static_cast<size_t>(i) < entryAlpha.size(); ++i) entryAlpha[static_cast<size_t>(i)] = alphas[i];
    const size_t count = static_cast<size_t>(s.width) * s.height;
    Bytes rows(count * static_cast<size_t>(s.channels));
    if (!readRows(s, rows.data())) raise(s, name);
    if (picture.indexed) {
        for (uint8_t index : rows) {
            if (index >= picture.palette.size())
                throw RuntimeError(ErrorKind::Unsupported, name + ": pixel index " + std::to_string(index) +
                                                               " lies past the palette's " +
                                                               std::to_string(picture.palette.size()) + " colours.");
            if (entryAlpha[index] == 0) ++picture.transparentPixels;
        }
        picture.pixels = std::move(rows);
        return picture;
    }
    picture.pixels.resize(3 * count);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&picture.pixels[3 * i], &rows[4 * i], 3);
        if (rows[4 * i + 3] == 0) ++picture.transparentPixels;
    }
    return picture;
}

}  // namespace gf
