// Fuzz target: any bytes as a bitmap file image decoded into an RGB image.
#include <cstdlib>

#include "FuzzSupport.h"
#include "base/LittleEndian.h"
#include "picture/BitmapDecoder.h"
#include "picture/BitmapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    static const Palette palette = fuzz::distinctPalette();
    const Bytes bmp(data, data + size);
    fuzz::expectOnlyRuntimeErrors([&] {
        const RgbImage image = decodeBitmapFile(bmp, palette);
        // An image came out, so the header was there: it has the stated size.
        const auto width = static_cast<int32_t>(readLe32(&bmp[18]));
        const auto height = static_cast<int32_t>(readLe32(&bmp[22]));
        if (image.width() != width || image.height() != height) std::abort();
        // An 8-bit image shows its row bytes in the palette's colours, bottom row last in the file.
        if (readLe16(&bmp[28]) != 8) return;
        const size_t rowSize = static_cast<size_t>(bmpRowSize(width));
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = &bmp[kBmpHeaderSize + static_cast<size_t>(height - 1 - y) * rowSize];
            for (int x = 0; x < width; ++x)
                if (image.pixel(x, y) != paletteColour(palette, in[x])) std::abort();
        }
    });
    return 0;
}
