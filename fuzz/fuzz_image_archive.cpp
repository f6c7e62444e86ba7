// Fuzz target: the input as IMG.1, its groups listed and their images decoded and shown.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "picture/BitmapFile.h"
#include "picture/BitmapDecoder.h"

namespace {

// Enough to reach every group of a small archive; an archive of thousands of tiny images would
// otherwise spend the time budget reopening the file.
constexpr int kMaxDecodesPerInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile("IMG.1", data, size);
    auto state = fuzz::scratchGame();
    MemoryListBox lstGroup;  // no selection handler: the images are read below

    // A failing directory leaves the groups before the failure listed; they are read all the same.
    fuzz::expectOnlyRuntimeErrors([&] { loadImageGroups(*state, lstGroup); });

    int decodes = 0;
    for (int item = 0; item < lstGroup.Count() && decodes < kMaxDecodesPerInput; ++item) {
        const int32_t group = lstGroup.ItemData(item);
        const ImageGroup& g = state->groups.at(static_cast<size_t>(group));
        if (g.offset <= 0 || g.duplicate) std::abort();  // only real groups are listed
        for (size_t image = 0; image < g.images.size() && decodes < kMaxDecodesPerInput; ++image, ++decodes) {
            const ImageEntry& entry = g.images[image];
            fuzz::expectOnlyRuntimeErrors([&] {
                const Bytes bmp = readImage(*state, group, static_cast<int32_t>(image));
                const size_t expected =
                    kBmpHeaderSize + static_cast<size_t>(bmpRowSize(entry.width)) * entry.height;
                if (bmp.size() != expected) std::abort();
                const std::unique_ptr<Picture> picture = decodeBitmapFile(bmp);
                if (picture->width() != entry.width || picture->height() != entry.height) std::abort();
            });
        }
    }
    // Numbers outside the table are subscript errors, not reads.
    for (int32_t bad : {-1, 0, kGroupCount}) fuzz::expectOnlyRuntimeErrors([&] { readImage(*state, bad, 0); });
    return 0;
}
