// Fuzz target: any bytes as a bitmap file image turned into a picture.
#include <cstdlib>

#include "FuzzSupport.h"
#include "picture/BitmapDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const Bytes bmp(data, data + size);
    fuzz::expectOnlyRuntimeErrors([&] {
        const std::unique_ptr<Picture> picture = decodeBitmapFile(bmp);
        // A picture came out, so the header was there: it has the stated size.
        const auto field = [&](size_t at) {
            return static_cast<int32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 |
                                        static_cast<uint32_t>(bmp[at + 3]) << 24);
        };
        if (!picture || picture->width() != field(18) || picture->height() != field(22)) std::abort();
    });
    return 0;
}
