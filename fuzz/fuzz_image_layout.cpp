// Fuzz target: the input as the bytes of IMG.1, its groups' layout read as pack and unpack read
// it, the same from the bytes unpack holds of it, the pixels of every record of a readable group cut from it, and the groups written back:
// unedited they give the same bytes, edited they read back the edit and leave the others alone.
#include <cstdlib>
#include <vector>

#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ReaderReach.h"

namespace {

// The name the archive goes by in messages.
const std::string kArchiveName = gf::imageArchiveName(1);

using namespace gf;

// A layout may announce 130,000 records of up to 65,025 pixels; the pixels of the first ones are
// enough to reach every record of a small archive while each input stays quick.
constexpr size_t kMaxPixelsPerInput = 1u << 16;
constexpr size_t kMaxGroupsWritten = 4;
// An edit goes behind the furthest byte any group might reach, which offsets near 2 GB put there:
// the file would be that long. Groups are written for archives whose free space starts earlier.
constexpr int64_t kMaxFreeSpace = 1 << 20;

std::vector<ImageRecordContent> recordsOf(const Bytes& archive, const GroupLayout& g) {
    std::vector<ImageRecordContent> records;
    for (const ImageEntry& entry : g.images)
        records.push_back({imageOfRecord(archive, entry, kArchiveName), entry.extra1, entry.extra2});
    return records;
}

bool sameImages(const std::vector<ImageRecordContent>& a, const std::vector<ImageRecordContent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].image.width != b[k].image.width || a[k].image.height != b[k].image.height ||
            a[k].image.pixels != b[k].image.pixels || a[k].extra1 != b[k].extra1 || a[k].extra2 != b[k].extra2)
            return false;
    return true;
}

bool sameLayout(const std::vector<GroupLayout>& a, const std::vector<GroupLayout>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const GroupLayout& x = a[i];
        const GroupLayout& y = b[i];
        if (x.number != y.number || x.offset != y.offset || x.imageCount != y.imageCount || x.aliases != y.aliases ||
            x.readable != y.readable || verdictText(x.verdict) != verdictText(y.verdict) || x.end != y.end ||
            x.images.size() != y.images.size())
            return false;
        for (size_t j = 0; j < x.images.size(); ++j)
            if (x.images[j].dataOffset != y.images[j].dataOffset || x.images[j].width != y.images[j].width ||
                x.images[j].height != y.images[j].height || x.images[j].extra1 != y.images[j].extra1 ||
                x.images[j].extra2 != y.images[j].extra2)
                return false;
    }
    return true;
}

const GroupLayout* findGroup(const std::vector<GroupLayout>& groups, int32_t number) {
    for (const GroupLayout& g : groups)
        if (g.number == number) return &g;
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes archive(data, data + size);
    const MemorySource source(archive, kArchiveName);
    // Every value past the end reads as 0: no archive makes the layout fail. One scan gives both
    // the layout and the free space, as it walks every record of every group.
    std::vector<GroupLayout> groups;
    int64_t free = 0;
    {
        const ImageArchiveScan scan = scanImageArchive(source);
        groups = listedGroupLayouts(scan);
        free = imageArchiveFreeSpace(scan, size);
    }
    if (free < static_cast<int64_t>(size)) std::abort();
    // Unpack holds only the bytes the readers reach: their layout, verdicts included, is the
    // layout of the whole. When they reach the end, those bytes are the whole.
    const uint64_t reach = readerReach(kArchiveName, source);
    if (reach > size) std::abort();
    if (reach < size &&
        !sameLayout(listedGroupLayouts(scanImageArchive(MemorySource(data, reach, kArchiveName))), groups))
        std::abort();

    size_t pixels = 0;
    int32_t previous = 0;
    std::vector<const GroupLayout*> readable;
    for (const GroupLayout& g : groups) {
        if (g.number <= previous || g.number >= kGroupCount || g.offset <= 0) std::abort();
        previous = g.number;
        if (g.readable != g.verdict.readable()) std::abort();
        if (!g.readable) {
            if (!g.images.empty()) std::abort();
            continue;
        }
        // A readable group's records lie whole in the file, back to back, and new bytes placed
        // at the free space never reach into them.
        if (g.images.size() != static_cast<size_t>(g.imageCount) || g.end > static_cast<int64_t>(size) ||
            g.end > free)
            std::abort();
        int64_t at = g.offset;
        for (const ImageEntry& entry : g.images) {
            if (entry.dataOffset != at + kImageRecordHeader || entry.width == 0 || entry.height == 0) std::abort();
            const size_t count = static_cast<size_t>(entry.width) * entry.height;
            at += kImageRecordHeader + static_cast<int64_t>(count);
            if (pixels >= kMaxPixelsPerInput) continue;
            pixels += count;
            // Its pixels lie in the file: an error here escapes and fails the run.
            const IndexedImage image = imageOfRecord(archive, entry, kArchiveName);
            if (image.width != entry.width || image.height != entry.height || image.pixels.size() != count) std::abort();
            // The first column comes first in the record, the top row first in the image.
            const uint8_t* columns = data + entry.dataOffset;
            for (size_t y = 0; y < entry.height; ++y)
                if (image.pixels[y * entry.width] != columns[y]) std::abort();
        }
        if (at != g.end) std::abort();
        if (readable.size() < kMaxGroupsWritten && static_cast<size_t>(g.end - g.offset) <= kMaxPixelsPerInput)
            readable.push_back(&g);
    }

    if (free > kMaxFreeSpace) return 0;
    // One buffer for every write, so that each copy of the archive reuses its memory.
    Bytes same;
    for (const GroupLayout* g : readable) {
        const std::vector<ImageRecordContent> records = recordsOf(archive, *g);
        // Unedited: the records go back in their place, byte for byte.
        same.assign(archive.begin(), archive.end());
        int64_t freeAt = free;
        placeGroup(same, *g, groups, buildImageRecords(records, kArchiveName), freeAt, kArchiveName);
        const bool shared = [&] {
            for (const GroupLayout& other : groups)
                // A group that does not read whole might reach anywhere behind its offset.
                if (other.number != g->number && other.offset < g->end && (!other.readable || g->offset < other.end))
                    return true;
            return false;
        }();
        if (!shared && (same != archive || freeAt != free)) std::abort();

        // Edited: the first pixel of the first image changes; the group reads back the edit, and
        // every other readable group of the first few reads as before.
        std::vector<ImageRecordContent> edited = records;
        edited[0].image.pixels[0] = static_cast<uint8_t>(edited[0].image.pixels[0] + 1);
        Bytes& changed = same;
        changed.assign(archive.begin(), archive.end());
        freeAt = free;
        try {
            placeGroup(changed, *g, groups, buildImageRecords(edited, kArchiveName), freeAt, kArchiveName);
        } catch (const RuntimeError&) {
            continue;  // the archive would outgrow its offsets
        }
        const std::vector<GroupLayout> after = readGroupLayout(changed, kArchiveName);
        const GroupLayout* back = findGroup(after, g->number);
        if (back == nullptr || !back->readable || !sameImages(recordsOf(changed, *back), edited)) std::abort();
        for (const GroupLayout* other : readable) {
            // A group whose records lie in the tables themselves changes with the edited offset.
            if (other == g || other->offset == g->offset || other->offset < kImageDirectorySize) continue;
            const GroupLayout* o = findGroup(after, other->number);
            if (o == nullptr || !o->readable || !sameImages(recordsOf(changed, *o), recordsOf(archive, *other))) std::abort();
        }
    }
    return 0;
}
