// Fuzz target: the input as the bytes of IMG.1, every listed group read at once as Export All
// reads it, each image compared with readImage's and some encoded as indexed PNG files.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "export/Export.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"

namespace {

// The name the archive goes by in messages.
const std::string kArchiveName = gf::imageArchiveName(1);

// Each input stays quick: a directory may announce 130,000 images of up to 65,025 pixels, and
// every image that fails is a thrown error, so only a few of those are asked for.
constexpr int kMaxImagesPerInput = 256;
constexpr size_t kMaxPixelsPerInput = 1u << 16;
constexpr int kMaxFailuresPerInput = 8;
// Images compared with the one-image reader; the others are only taken from the group.
constexpr int kMaxComparedPerInput = 16;
// PNG encoding is the slow part and does not look at the archive's bytes beyond the pixels.
constexpr int kMaxEncodesPerInput = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const MemorySource archive(data, size, kArchiveName);
    static const Palette palette = fuzz::distinctPalette();
    std::optional<ImageDirectory> read;
    fuzz::expectOnlyRuntimeErrors([&] { read = readImageDirectory(archive); });
    if (!read) return 0;
    const ImageDirectory& groups = *read;

    int images = 0, encodes = 0, failures = 0;
    size_t pixelsRead = 0;
    for (int32_t g = 1; g < kGroupCount && images < kMaxImagesPerInput && pixelsRead < kMaxPixelsPerInput; ++g) {
        const ImageGroup& group = groups[static_cast<size_t>(g)];
        if (group.offset <= 0 || group.duplicate) continue;
        const GroupPixels pixels(archive, groups, g);
        if (pixels.imageCount() != static_cast<int32_t>(group.images.size())) std::abort();
        if (pixels.byteCount() > size) std::abort();
        pixelsRead += pixels.byteCount();
        for (int32_t k = 0; k < pixels.imageCount() && images < kMaxImagesPerInput; ++k, ++images) {
            const ImageEntry& entry = group.images[static_cast<size_t>(k)];
            const size_t count = static_cast<size_t>(entry.width) * entry.height;
            if (!(count > 0 && archive.holds(entry.dataOffset, count)) && ++failures > kMaxFailuresPerInput) continue;
            if (images >= kMaxComparedPerInput) {
                fuzz::expectOnlyRuntimeErrors([&] {
                    if (pixels.image(k).pixels.size() != count) std::abort();
                });
                continue;
            }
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
