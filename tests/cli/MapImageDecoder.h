// Reading back the map images gloamfell-cli writes (PNG through libpng, 24-bit BMP by hand), for
// pixel checks.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>

#include "base/FileSystem.h"
#include "image/Image.h"

namespace gf::test {

// The bytes of the file at path, read in one block: drawings at 6x are 21 MB.
inline Bytes readBigFile(const std::string& path) {
    std::ifstream in(toFsPath(path), std::ios::binary | std::ios::ate);
    Bytes bytes(static_cast<size_t>(in ? static_cast<std::streamoff>(in.tellg()) : 0));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Width, height and the colour of pixel (x, y) of a 24-bit BMP file image, read in place: a big
// drawing is checked without decoding all of it.
struct Bmp24View {
    const Bytes& b;
    uint32_t u32(size_t at) const {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }
    int width() const { return static_cast<int>(u32(18)); }
    int height() const { return static_cast<int>(u32(22)); }
    Colour pixel(int x, int y) const {
        const size_t row = (3 * static_cast<size_t>(width()) + 3) / 4 * 4;
        const uint8_t* p = b.data() + u32(10) + row * static_cast<size_t>(height() - 1 - y) + 3 * static_cast<size_t>(x);
        return rgb(p[2], p[1], p[0]);
    }
};

// The picture a PNG or 24-bit BMP file image holds; null when it is neither (a test failure).
inline RgbImage decodeMapImageFile(const Bytes& b) {
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P') {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, b.data(), b.size())) {
            ADD_FAILURE() << image.message;
            return {};
        }
        image.format = PNG_FORMAT_RGB;
        Bytes triples(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, triples.data(), 0, nullptr)) {
            ADD_FAILURE() << image.message;
            return {};
        }
        RgbImage out(static_cast<int>(image.width), static_cast<int>(image.height));
        for (size_t i = 0; i < out.pixels().size(); ++i)
            out.pixels()[i] = rgb(triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]);
        return out;
    }
    if (b.size() >= 54 && b[0] == 'B' && b[1] == 'M' && b[28] == 24) {
        const auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
        };
        const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
        const size_t offset = u32(10), row = (3 * static_cast<size_t>(width) + 3) / 4 * 4;
        if (b.size() != offset + row * static_cast<size_t>(height)) {
            ADD_FAILURE() << "the bitmap's size does not match its header";
            return {};
        }
        RgbImage out(width, height);
        for (int y = 0; y < height; ++y) {
            const uint8_t* p = b.data() + offset + row * static_cast<size_t>(height - 1 - y);  // bottom-up
            for (int x = 0; x < width; ++x, p += 3) out.setPixel(x, y, rgb(p[2], p[1], p[0]));
        }
        return out;
    }
    ADD_FAILURE() << "neither a PNG nor a 24-bit bitmap";
    return {};
}

}  // namespace gf::test
