// Fuzz target: the input as the bytes of IMG.1, its groups listed and their images read, wrapped
// and decoded, and its directory written back: unedited it gives the same bytes, an edited group
// offset reads back.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <vector>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "base/LittleEndian.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "picture/BitmapDecoder.h"
#include "picture/BitmapFile.h"

namespace {

// The name the archive goes by in messages.
const std::string kArchiveName = gf::imageArchiveName(1);

// Enough to reach every group of a small archive while each input stays quick: a directory may
// announce 130,000 images of up to 65,025 pixels. Bitmap files are built and decoded back for the
// first images only, as they do not look at the archive's bytes beyond the pixels, and only a few
// of the images that must fail are read (each failure is a thrown error).
constexpr int kMaxDecodesPerInput = 2048;
constexpr size_t kMaxPixelsPerInput = 1u << 18;
constexpr int kMaxBitmapsPerInput = 64;
constexpr int kMaxFailuresPerInput = 8;

}  // namespace

namespace {

// Every group's offset and codes as the input stores them, zero past its end: what the unedited
// write must put back, and what the edited one must leave alone. Read from the bytes here, not by
// the reader, whose entries are compared against them.
using StoredEntries = gf::ImageDirectoryEntries;

void readStoredEntries(const uint8_t* data, size_t size, StoredEntries& stored) {
    // Only a file shorter than the tables needs a zero-filled copy of them.
    std::vector<uint8_t> padded;
    const uint8_t* table = data;
    if (size < gf::kImageDirectorySize) {
        padded.assign(gf::kImageDirectorySize, 0);
        std::memcpy(padded.data(), data, size);
        table = padded.data();
    }
    for (size_t g = 0; g < gf::kGroupCount; ++g)
        stored.offsets[g] = static_cast<int32_t>(gf::readLe32(table + gf::kGroupTableOffset + 4 * g));
    std::memcpy(stored.codes.data(), table + gf::kCodeTableOffset, sizeof stored.codes);
}

// Every group's offset and codes written back, then group 1 pointed elsewhere.
void checkDirectoryWriting(const uint8_t* data, size_t size, const StoredEntries& stored) {
    using namespace gf;
    // A file shorter than the tables grows with the zeros its missing bytes read as.
    Bytes written(data, data + size);
    for (int32_t g = 1; g < kGroupCount; ++g)
        writeGroupEntry(written, g, stored.offsets[static_cast<size_t>(g)], stored.codes[static_cast<size_t>(g)]);
    if (written.size() != std::max<size_t>(size, kImageDirectorySize) || !fuzz::sameBytes(data, written.data(), size))
        std::abort();
    if (!fuzz::allZero(written.data() + size, written.size() - size)) std::abort();

    const int32_t moved = stored.offsets[1] == kImageDirectorySize ? 0 : kImageDirectorySize;
    writeGroupOffset(written, 1, moved);
    // The scan takes every group's entry from these tables.
    const ImageDirectoryEntries edited = readDirectoryEntries(MemorySource(written, kArchiveName));
    if (edited.offsets[1] != moved ||
        !fuzz::sameBytes(edited.codes[0].data(), stored.codes[0].data(), sizeof stored.codes))
        std::abort();
    for (size_t g = 0; g < kGroupCount; ++g)
        if (g != 1 && edited.offsets[g] != stored.offsets[g]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    const MemorySource archive(data, size, kArchiveName);
    static const Palette palette = fuzz::distinctPalette();

    std::optional<ImageDirectory> read;
    fuzz::expectOnlyRuntimeErrors([&] { read = readImageDirectory(archive); });
    // Numbers outside the table are subscript errors, not reads, whatever the directory holds.
    static const ImageDirectory none{};
    const ImageDirectory& groups = read ? *read : none;
    for (int32_t bad : {-1, 0, kGroupCount}) fuzz::expectOnlyRuntimeErrors([&] { readImage(groups, archive, bad, 0); });
    StoredEntries stored;
    readStoredEntries(data, size, stored);
    checkDirectoryWriting(data, size, stored);
    if (!read) return 0;
    // The directory holds each group's offset and codes as stored.
    for (size_t g = 1; g < kGroupCount; ++g)
        if (groups[g].offset != stored.offsets[g] ||
            !fuzz::sameBytes(groups[g].codes.data(), stored.codes[g].data(), kCodeBytes))
            std::abort();

    // Exactly the present groups that are no alias are listed, in order, and each has images.
    const ListItems listed = groupItems(groups);
    std::vector<int32_t> expected;
    for (int32_t g = 1; g < kGroupCount; ++g) {
        const ImageGroup& group = groups[static_cast<size_t>(g)];
        if (group.offset <= 0) {
            if (!group.images.empty() || group.duplicate) std::abort();
            continue;
        }
        if (group.images.size() != group.codes[2] || group.images.empty()) std::abort();
        if (!group.duplicate) expected.push_back(g);
    }
    if (listed.size() != expected.size()) std::abort();
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i].data != expected[i] || listed[i].text != "Group " + std::to_string(expected[i])) std::abort();

    int decodes = 0, failures = 0;
    size_t pixels = 0;
    for (size_t n = 0; n < expected.size() && decodes < kMaxDecodesPerInput && pixels < kMaxPixelsPerInput; ++n) {
        const int32_t group = expected[n];
        const ImageGroup& g = groups[static_cast<size_t>(group)];
        for (size_t image = 0; image < g.images.size() && decodes < kMaxDecodesPerInput; ++image, ++decodes) {
            const ImageEntry& entry = g.images[image];
            const size_t count = static_cast<size_t>(entry.width) * entry.height;
            const bool whole = count > 0 && archive.holds(entry.dataOffset, count);
            if (!whole && ++failures > kMaxFailuresPerInput) continue;
            pixels += count;
            bool raised = true;
            fuzz::expectOnlyRuntimeErrors([&] {
                const IndexedImage indexed = readImage(groups, archive, group, static_cast<int32_t>(image));
                if (indexed.width != entry.width || indexed.height != entry.height ||
                    indexed.pixels.size() != static_cast<size_t>(entry.width) * entry.height)
                    std::abort();
                fuzz::checkColumnsAsRows(indexed, data + entry.dataOffset);
                raised = false;
                if (decodes >= kMaxBitmapsPerInput) return;
                const Bytes bmp = bitmapFile(indexed, palette);
                const size_t bmpSize = kBmpHeaderSize + static_cast<size_t>(bmpRowSize(entry.width)) * entry.height;
                if (bmp.size() != bmpSize) std::abort();
                // The bitmap file decodes back to the image's pixels in the palette's colours.
                const RgbImage picture = decodeBitmapFile(bmp, palette);
                if (picture.width() != indexed.width || picture.height() != indexed.height) std::abort();
                for (int y = 0; y < indexed.height; ++y)
                    for (int x = 0; x < indexed.width; ++x) {
                        const uint8_t index = indexed.pixels[static_cast<size_t>(y) * indexed.width + x];
                        if (picture.pixel(x, y) != paletteColour(palette, index)) std::abort();
                    }
            });
            // An image fails exactly when its pixels are not all in the file.
            if (raised == whole) std::abort();
        }
    }
    return 0;
}
