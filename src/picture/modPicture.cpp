// The indexed picture builder: bitmap file images drawn with the shared palette.
#include "picture/modPicture.h"

#include <array>
#include <string>

#include "gamedata/GameState.h"
#include "gamedata/LittleEndian.h"
#include "gamedata/RuntimeError.h"
#include "picture/modAddBMPHeader.h"

namespace gf {

namespace {

constexpr size_t kInfoHeaderEnd = 54;  // the 40-byte information header at offsets 14 to 53

[[noreturn]] void RaiseBadImage(const std::string& what) {
    throw RuntimeError(ErrSubscriptOutOfRange, "bitmap data: " + what);
}

}  // namespace

std::unique_ptr<Picture> BMPDataToPicture(const Bytes& bmpData) {
    if (bmpData.size() < kInfoHeaderEnd)
        RaiseBadImage("holds " + std::to_string(bmpData.size()) + " bytes, fewer than the " +
                      std::to_string(kInfoHeaderEnd) + " of its headers");
    const int32_t width = static_cast<int32_t>(GetLE32(&bmpData[18]));
    const int32_t height = static_cast<int32_t>(GetLE32(&bmpData[22]));
    const uint16_t bitCount = GetLE16(&bmpData[28]);
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t{width} * height > kMaxPicturePixels)
        RaiseBadImage("unusable size " + std::to_string(width) + " x " + std::to_string(height));

    const size_t rowSize = static_cast<size_t>(BmpRowSize(width));
    if (bitCount == 8) {
        // Overflow-safe: the rows start at 1078 and take height * rowSize bytes.
        const size_t rowsSize = static_cast<size_t>(height) * rowSize;
        if (bmpData.size() < kBmpHeaderSize || rowsSize > bmpData.size() - kBmpHeaderSize)
            RaiseBadImage("a " + std::to_string(width) + " x " + std::to_string(height) +
                          " image needs " + std::to_string(kBmpHeaderSize + rowsSize) +
                          " bytes, the data holds " + std::to_string(bmpData.size()));
    }

    auto bitmap = CreateCompatibleBitmap(nullptr, width, height);
    if (bitCount == 8) {
        // The colours of the shared palette, not of the image's own colour table.
        std::array<ColorRef, 256> colours;
        for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i)] = PaletteColour(static_cast<uint8_t>(i));
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up; the padding after width bytes is never read.
            const uint8_t* in = bmpData.data() + kBmpHeaderSize + static_cast<size_t>(height - 1 - y) * rowSize;
            ColorRef* out = bitmap->Row(y);
            for (int x = 0; x < width; ++x) out[x] = colours[in[x]];
        }
    }
    return BitmapToPicture(std::move(bitmap), 0);
}

std::unique_ptr<Picture> BitmapToPicture(std::unique_ptr<Bitmap> bitmap, uint32_t palette) {
    return std::make_unique<Picture>(std::move(bitmap), palette);
}

}  // namespace gf
