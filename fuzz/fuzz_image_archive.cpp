// Fuzz target: the input as IMG.1, its groups listed and their images read, wrapped and decoded.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "picture/BitmapDecoder.h"
#include "picture/BitmapFile.h"

namespace {

// Enough to reach every group of a small archive; an archive of thousands of tiny images would
// otherwise spend the time budget reopening the file.
constexpr int kMaxDecodesPerInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::writeScratchFile("IMG.1", data, size);
    auto session = fuzz::scratchGame();
    session->palette = fuzz::distinctPalette();

    ListItems listed;
    bool complete = false;
    fuzz::expectOnlyRuntimeErrors([&] {
        listed = loadImageGroups(*session);
        complete = true;
    });

    // The groups with images: on success exactly the listed ones, in order; after a failure the
    // groups read before it, which are read all the same.
    std::vector<int32_t> groups;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = session->groups[static_cast<size_t>(g)];
        if (group.offset > 0 && !group.duplicate && !group.images.empty()) groups.push_back(g);
    }
    if (complete) {
        if (listed.size() != groups.size()) std::abort();
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].data != groups[i] || listed[i].text != "Group " + std::to_string(groups[i])) std::abort();
    }

    int decodes = 0;
    for (size_t n = 0; n < groups.size() && decodes < kMaxDecodesPerInput; ++n) {
        const int32_t group = groups[n];
        const ImageGroup& g = session->groups[static_cast<size_t>(group)];
        for (size_t image = 0; image < g.images.size() && decodes < kMaxDecodesPerInput; ++image, ++decodes) {
            const ImageEntry& entry = g.images[image];
            fuzz::expectOnlyRuntimeErrors([&] {
                const IndexedImage indexed = readImage(*session, group, static_cast<int32_t>(image));
                if (indexed.width != entry.width || indexed.height != entry.height ||
                    indexed.pixels.size() != static_cast<size_t>(entry.width) * entry.height)
                    std::abort();
                const Bytes bmp = bitmapFile(indexed, session->palette);
                const size_t expected = kBmpHeaderSize + static_cast<size_t>(bmpRowSize(entry.width)) * entry.height;
                if (bmp.size() != expected) std::abort();
                // The bitmap file decodes back to the image's pixels in the palette's colours.
                const RgbImage picture = decodeBitmapFile(bmp, session->palette);
                if (picture.width() != indexed.width || picture.height() != indexed.height) std::abort();
                for (int y = 0; y < indexed.height; ++y)
                    for (int x = 0; x < indexed.width; ++x) {
                        const uint8_t index = indexed.pixels[static_cast<size_t>(y) * indexed.width + x];
                        if (picture.pixel(x, y) != paletteColour(session->palette, index)) std::abort();
                    }
            });
        }
    }
    // Numbers outside the table are subscript errors, not reads.
    for (int32_t bad : {-1, 0, kGroupCount}) fuzz::expectOnlyRuntimeErrors([&] { readImage(*session, bad, 0); });
    return 0;
}
