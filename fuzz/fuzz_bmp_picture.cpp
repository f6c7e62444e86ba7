// Fuzz target: the input as a bitmap file from a paint program, decoded and mapped to a palette
// as Replace Image maps it. Sides to 64: the reader does the same for every row, and small
// pictures leave the time to the headers.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modding/PaletteMapping.h"
#include "picture/BmpPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    PaletteRgb palette{};
    for (size_t i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 37)};
    fuzz::expectOnlyRuntimeErrors([&] {
        const DecodedPicture p = decodeBitmapPicture(Bytes(data, data + size), "wall.bmp", 64);
        const size_t pixels = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
        if (p.pixels.size() != pixels * (p.indexed ? 1 : 3)) std::abort();
        const MappedImage m = mapToGamePalette(p, palette);
        if (m.image.pixels.size() != pixels || m.inexactPixels > pixels) std::abort();
    });
    return 0;
}
