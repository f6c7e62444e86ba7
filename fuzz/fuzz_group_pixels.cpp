// Fuzz target: the input as IMG.1, every listed group read at once as Export All reads it, each
// image compared with readImage's and encoded as an indexed PNG.
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "export/Export.h"
#include "base/GameFile.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"

namespace {

// Reading one image a time reopens the file; this keeps an input of thousands of images quick.
constexpr int kMaxImagesPerInput = 1024;
// PNG encoding is the slow part and does not look at the archive's bytes beyond the pixels.
constexpr int kMaxEncodesPerInput = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile("IMG.1", data, size);
    auto session = fuzz::scratchGame();
    session->palette = fuzz::distinctPalette();
    fuzz::expectOnlyRuntimeErrors([&] { loadImageGroups(*session); });

    int images = 0, encodes = 0;
    fuzz::expectOnlyRuntimeErrors([&] {
        GameFile file(gamePath(*session, kImageFileTemplate));
        for (int32_t g = 1; g < kGroupCount && images < kMaxImagesPerInput; ++g) {
            const ImageGroup& group = session->groups[static_cast<size_t>(g)];
            if (group.offset <= 0 || group.duplicate) continue;
            const GroupPixels pixels(file, *session, g);
            if (pixels.imageCount() != static_cast<int32_t>(group.images.size())) std::abort();
            if (pixels.byteCount() > file.size()) std::abort();
            for (int32_t k = 0; k < pixels.imageCount() && images < kMaxImagesPerInput; ++k, ++images) {
                // The same image or the same error as the one-image reader.
                std::optional<IndexedImage> one, many;
                std::string oneError = "none", manyError = "none";
                try {
                    one = readImage(*session, g, k);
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
                if (one->width != many->width || one->height != many->height || one->pixels != many->pixels)
                    std::abort();
                if (encodes++ < kMaxEncodesPerInput && imageFile(*many, session->palette, ImageFormat::Png).empty())
                    std::abort();
            }
        }
    });
    return 0;
}
