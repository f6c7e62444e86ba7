// Fuzz target: the input as the bytes of IMG.1, its groups' layout read as pack and unpack read
// it, the same from the bytes unpack holds of it, and the pixels of every record of a readable
// group cut from it.
#include <cstdlib>
#include <vector>

#include "modding/ArchiveLayout.h"

namespace {

// A layout may announce 130,000 records of up to 65,025 pixels; the pixels of the first ones are
// enough to reach every record of a small archive while each input stays quick.
constexpr size_t kMaxPixelsPerInput = 1u << 16;

bool sameLayout(const std::vector<gf::GroupLayout>& a, const std::vector<gf::GroupLayout>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const gf::GroupLayout& x = a[i];
        const gf::GroupLayout& y = b[i];
        if (x.number != y.number || x.offset != y.offset || x.imageCount != y.imageCount || x.aliases != y.aliases ||
            x.readable != y.readable || x.problem != y.problem || x.end != y.end || x.images.size() != y.images.size())
            return false;
        for (size_t j = 0; j < x.images.size(); ++j)
            if (x.images[j].at != y.images[j].at || x.images[j].width != y.images[j].width ||
                x.images[j].height != y.images[j].height || x.images[j].extra1 != y.images[j].extra1 ||
                x.images[j].extra2 != y.images[j].extra2)
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const Bytes archive(data, data + size);
    // Every value past the end reads as 0: no archive makes the layout fail.
    const std::vector<GroupLayout> groups = readGroupLayout(archive);
    const int64_t free = imageArchiveFreeSpace(archive);
    if (free < static_cast<int64_t>(size)) std::abort();
    // Unpack holds only the bytes the readers reach: their layout is the layout of the whole.
    const uint64_t reach = readerReach("IMG.1", MemorySource(archive, "IMG.1"));
    if (reach > size || !sameLayout(readGroupLayout(Bytes(data, data + reach)), groups)) std::abort();

    size_t pixels = 0;
    int32_t previous = 0;
    for (const GroupLayout& g : groups) {
        if (g.number <= previous || g.number >= kGroupCount || g.offset <= 0) std::abort();
        previous = g.number;
        if (!g.readable) {
            if (!g.images.empty() || g.problem.empty()) std::abort();
            continue;
        }
        // A readable group's records lie whole in the file, back to back, and new bytes placed
        // at the free space never reach into them.
        if (g.images.size() != static_cast<size_t>(g.imageCount) || g.end > static_cast<int64_t>(size) ||
            g.end > free)
            std::abort();
        int64_t at = g.offset;
        for (const ImageRecordSpan& span : g.images) {
            if (span.at != at || span.width == 0 || span.height == 0) std::abort();
            const size_t count = static_cast<size_t>(span.width) * span.height;
            at += kImageRecordHeader + static_cast<int64_t>(count);
            if (pixels >= kMaxPixelsPerInput) continue;
            pixels += count;
            // Its pixels lie in the file: an error here escapes and fails the run.
            const IndexedImage image = imageOfRecord(archive, span, "IMG.1");
            if (image.width != span.width || image.height != span.height || image.pixels.size() != count) std::abort();
            // The first column comes first in the record, the top row first in the image.
            const uint8_t* columns = data + span.at + kImageRecordHeader;
            for (size_t y = 0; y < span.height; ++y)
                if (image.pixels[y * span.width] != columns[y]) std::abort();
        }
        if (at != g.end) std::abort();
    }
    return 0;
}
