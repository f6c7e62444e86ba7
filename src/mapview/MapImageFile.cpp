// Map image encoders. PNG goes through libpng's simplified writer, which keeps the core free of Qt.
#include "mapview/MapImageFile.h"

#include <png.h>

#include <cctype>

#include "gamedata/LittleEndian.h"
#include "gamedata/RuntimeError.h"

namespace gf {

namespace {

constexpr size_t kBmpHeaders = 14 + 40;  // file header + info header, no colour table

// Colour values keep red in the low byte.
uint8_t red(ColorRef c) { return static_cast<uint8_t>(c); }
uint8_t green(ColorRef c) { return static_cast<uint8_t>(c >> 8); }
uint8_t blue(ColorRef c) { return static_cast<uint8_t>(c >> 16); }

bool endsWithPng(const std::string& name) {
    static const std::string kExt = ".png";
    if (name.size() < kExt.size()) return false;
    for (size_t i = 0; i < kExt.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - kExt.size() + i])) != kExt[i]) return false;
    return true;
}

}  // namespace

Bytes encodeBmp24(const RgbImage& image) {
    const size_t width = static_cast<size_t>(image.width()), height = static_cast<size_t>(image.height());
    const size_t row = (3 * width + 3) / 4 * 4;  // rows padded to four bytes
    const size_t imageSize = row * height;
    Bytes b(kBmpHeaders + imageSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    writeLe32(&b[2], static_cast<uint32_t>(b.size()));  // file size
    writeLe32(&b[10], kBmpHeaders);                     // offset of the pixels
    writeLe32(&b[14], 40);                              // info header size
    writeLe32(&b[18], static_cast<uint32_t>(width));
    writeLe32(&b[22], static_cast<uint32_t>(height));  // positive: rows are stored bottom-up
    writeLe16(&b[26], 1);                              // planes
    writeLe16(&b[28], 24);                             // bits per pixel
    writeLe32(&b[34], static_cast<uint32_t>(imageSize));
    writeLe32(&b[38], 2835);  // 72 dots per inch
    writeLe32(&b[42], 2835);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* out = b.data() + kBmpHeaders + row * (height - 1 - y);
        const ColorRef* in = image.row(static_cast<int>(y));
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = blue(in[x]);
            out[3 * x + 1] = green(in[x]);
            out[3 * x + 2] = red(in[x]);
        }
    }
    return b;
}

Bytes encodePng(const RgbImage& picture) {
    const size_t width = static_cast<size_t>(picture.width()), height = static_cast<size_t>(picture.height());
    Bytes rgb(3 * width * height);
    for (size_t i = 0; i < width * height; ++i) {
        const ColorRef c = picture.pixels()[i];
        rgb[3 * i] = red(c);
        rgb[3 * i + 1] = green(c);
        rgb[3 * i + 2] = blue(c);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) || size == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RuntimeError(ErrPathFileAccess, "PNG encoder: " + message);
    }
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw RuntimeError(ErrPathFileAccess, "PNG encoder: " + message);
    }
    png.resize(size);
    return png;
}

Bytes encodeMapImage(const RgbImage& image, const std::string& fileName) {
    return endsWithPng(fileName) ? encodePng(image) : encodeBmp24(image);
}

}  // namespace gf
