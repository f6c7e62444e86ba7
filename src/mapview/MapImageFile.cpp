// Map image encoders: a 24-bit BMP written here, PNG through the picture module's encoder.
#include "mapview/MapImageFile.h"

#include <vector>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "picture/PngFile.h"

namespace gf {

namespace {

constexpr size_t kBmpHeaders = 14 + 40;  // file header + info header, no colour table

// Colour values keep red in the low byte.
uint8_t red(ColorRef c) { return static_cast<uint8_t>(c); }
uint8_t green(ColorRef c) { return static_cast<uint8_t>(c >> 8); }
uint8_t blue(ColorRef c) { return static_cast<uint8_t>(c >> 16); }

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
    // The encoder takes red in bits 16-23; a colour value keeps it in the low byte.
    std::vector<uint32_t> pixels(picture.pixels().size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const ColorRef c = picture.pixels()[i];
        pixels[i] = static_cast<uint32_t>(red(c)) << 16 | static_cast<uint32_t>(green(c)) << 8 | blue(c);
    }
    return encodeRgbPng(picture.width(), picture.height(), pixels.data());
}

Bytes encodeMapImage(const RgbImage& image, const std::string& fileName) {
    return hasExtension(fileName, ".png") ? encodePng(image) : encodeBmp24(image);
}

}  // namespace gf
