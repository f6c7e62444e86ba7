// Fuzz target: the input as the bytes of IMG.1, every listed group read at once as Export All
// reads it, each image compared with readImage's and some encoded as indexed PNG files.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "export/Export.h"
#include "gamedata/ImageArchive.h"

namespace {

constexpr int kMaxImagesPerInput = 1024;
// PNG encoding is the slow part and does not look at the archive's bytes beyond the pixels.
constexpr int kMaxEncodesPerInput = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const MemorySource archive(data, size, "IMG.1");
    static const Palette palette = fuzz::distinctPalette();
    std::optional<ImageDirectory> read;
    fuzz::expectOnlyRuntimeErrors([&] { read = readImageDirectory(archive); });
    if (!read) return 0;
    const ImageDirectory& groups = *read;

    int images = 0, encodes = 0;
    for (int32_t g = 1; g < kGroupCount && images < kMaxImagesPerInput; ++g) {
        const ImageGroup& group = groups[static_cast<size_t>(g)];
        if (group.offset <= 0 || group.duplicate) continue;
        const GroupPixels pixels(archive, groups, g);
        if (pixels.imageCount() != static_cast<int32_t>(group.images.size())) std::abort();
        if (pixels.byteCount() > size) std::abort();
        for (int32_t k = 0; k < pixels.imageCount() && images < kMaxImagesPerInput; ++k, ++images) {
            // The same image or the same error as the one-image reader.
            std::optional<IndexedImage> one, many;
            std::string oneError = "none", manyError = "none";
            try {
                one = readImage(groups, archive, g, k);
            } catch (const RuntimeError& e) {
                oneError = std::to_string(errorNumber(e)) + e.description();
            }
            try {
                many = pixels.image(k);
            } catch (const RuntimeError& e) {
                manyError = std::to_string(errorNumber(e)) + e.description();
            }
            if (oneError != manyError || one.has_value() != many.has_value()) std::abort();
            if (!one) continue;
            if (one->width != many->width || one->height != many->height || one->pixels != many->pixels) std::abort();
            if (encodes++ < kMaxEncodesPerInput && imageFile(*many, palette, ImageFormat::Png).empty()) std::abort();
        }
    }
    return 0;
}
