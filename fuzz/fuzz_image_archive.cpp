// Fuzz target: the input as IMG.1, its groups listed and their images decoded and shown.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "picture/modAddBMPHeader.h"
#include "picture/modPicture.h"

namespace {

// Enough to reach every group of a small archive; an archive of thousands of tiny images would
// otherwise spend the time budget reopening the file.
constexpr int kMaxDecodesPerInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::WriteScratchFile("IMG.1", data, size);
    auto state = fuzz::ScratchGame();
    MemoryListBox lstGroup;  // no selection handler: the images are read below

    // A failing directory leaves the groups before the failure listed; they are read all the same.
    fuzz::ExpectOnlyRuntimeErrors([&] { LoadImageGroups(*state, lstGroup); });

    int decodes = 0;
    for (int item = 0; item < lstGroup.Count() && decodes < kMaxDecodesPerInput; ++item) {
        const int32_t group = lstGroup.ItemData(item);
        const ImageGroup& g = state->Groups.at(static_cast<size_t>(group));
        if (g.Offset <= 0 || g.Duplicate) std::abort();  // only real groups are listed
        for (size_t image = 0; image < g.Images.size() && decodes < kMaxDecodesPerInput; ++image, ++decodes) {
            const ImageEntry& entry = g.Images[image];
            fuzz::ExpectOnlyRuntimeErrors([&] {
                const Bytes bmp = LoadImage(*state, group, static_cast<int32_t>(image));
                const size_t expected =
                    kBmpHeaderSize + static_cast<size_t>(BmpRowSize(entry.Width)) * entry.Height;
                if (bmp.size() != expected) std::abort();
                const std::unique_ptr<Picture> picture = BMPDataToPicture(bmp);
                if (picture->Width() != entry.Width || picture->Height() != entry.Height) std::abort();
            });
        }
    }
    // Numbers outside the table are subscript errors, not reads.
    for (int32_t bad : {-1, 0, kGroupCount}) fuzz::ExpectOnlyRuntimeErrors([&] { LoadImage(*state, bad, 0); });
    return 0;
}
