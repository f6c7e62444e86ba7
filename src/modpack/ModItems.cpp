// Item bytes, package entry names and an archive's groups for the mod packages.
#include "modpack/ModItems.h"

#include <algorithm>
#include <cstdio>

#include "base/ByteSource.h"
#include "base/FileBytes.h"
#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "modding/ModLayout.h"

namespace gf {

namespace {

// Lowest byte first, through an unsigned value so that negative numbers shift cleanly: -2 gives FE
// FF FF FF.
void appendLe32(Bytes& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// digits is a least width, not a limit: 7 in three digits is 007, while 1234 stays 1234.
std::string padded(int32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, static_cast<int>(value));
    return text;
}

}  // namespace

// Each cell is written low byte first, so 0x0102 gives 02 01. GameItems::state hashes these bytes,
// so another order would change the hash of nearly every map and break the match with existing
// mods.
Bytes mapItemBytes(const MapCellTable& cells) {
    Bytes out;
    out.reserve(kMapRecordSize);
    for (uint16_t cell : cells) {
        out.push_back(static_cast<uint8_t>(cell & 0xFF));
        out.push_back(static_cast<uint8_t>(cell >> 8));
    }
    return out;
}

// The 10 bytes ahead of the pixels are one each for width and height and four for each extra. Both
// sizes are stored in a single byte, so they hold up to 255.
Bytes imageItemBytes(const ImageRecordContent& image) {
    Bytes out;
    out.reserve(10 + image.image.pixels.size());
    out.push_back(static_cast<uint8_t>(image.image.width));
    out.push_back(static_cast<uint8_t>(image.image.height));
    appendLe32(out, image.extra1);
    appendLe32(out, image.extra2);
    out.insert(out.end(), image.image.pixels.begin(), image.image.pixels.end());
    return out;
}

Bytes codesItemBytes(const std::array<uint8_t, kCodeBytes>& codes) {
    Bytes out(codes.begin(), codes.end());
    // Two groups whose codes differ only in the number of images give the same bytes here, and so
    // the same hash.
    out[kImageCountCode] = 0;
    return out;
}

std::string packageMapEntry(int32_t episode, int32_t map) {
    // Episode 1, map 3 gives maps/Map 1-03.bin.
    return "maps/Map " + std::to_string(episode) + "-" + padded(map, 2) + ".bin";
}

std::string packageImageEntry(int32_t episode, int32_t group, int32_t image) {
    return std::string("images/") + modImageName(episode, group, image);
}

std::string packageCodesEntry(int32_t episode, int32_t group) {
    return "codes/Codes " + std::to_string(episode) + "-" + padded(group, 3) + ".bin";
}

std::string packageSoundEntry(int32_t entry, SoundKind kind) { return "sounds/" + modSoundName(entry, kind); }

Bytes gameArchiveBytes(const GameFolder& folder, const std::string& name) {
    // Contents the folder holds win over the file on disk, which is then not looked for.
    if (const Bytes* contents = folder.contentsOf(name)) return *contents;
    return readFileBytes(requireGameFile(folder, name));
}

// name is moved into name_ first, so the later initialisers use name_; this relies on name_ being
// declared ahead of them.
ArchiveGroups::ArchiveGroups(const Bytes& archive, std::string name)
    : archive_(archive), name_(std::move(name)), layout_(readGroupLayout(archive, name_)),
      tables_(readDirectoryEntries(MemorySource(archive, name_))) {}

const GroupLayout* ArchiveGroups::layoutOf(int32_t number) const {
    const auto it = std::find_if(layout_.begin(), layout_.end(), [&](const GroupLayout& g) { return g.number == number; });
    return it == layout_.end() ? nullptr : &*it;
}

std::vector<int32_t> ArchiveGroups::listed() const {
    std::vector<int32_t> numbers;
    for (const GroupLayout& g : layout_) numbers.push_back(g.number);
    return numbers;
}

// number must be a valid index into the code table, listed or not. The codes are filled in before
// the layout is looked up, so an unlisted or damaged group still returns them, with no images.
ArchiveGroup ArchiveGroups::group(int32_t number) const {
    ArchiveGroup out;
    out.content.codes = tables_.codes[static_cast<size_t>(number)];
    const GroupLayout* layout = layoutOf(number);
    if (layout == nullptr) return out;
    out.listed = true;
    if (!layout->readable) {
        out.damage = layout->verdict.damage ? layout->verdict.damage->description() : "it cannot be read";
        return out;
    }
    out.readable = true;
    for (const ImageEntry& entry : layout->images)
        out.content.images.push_back({imageOfRecord(archive_, entry, name_), entry.extra1, entry.extra2});
    return out;
}

// True only when both groups are readable and have equal codes and stored bytes; false may just
// mean that this could not be shown.
bool ArchiveGroups::sameBytes(const ArchiveGroups& other, int32_t number) const {
    const GroupLayout* a = layoutOf(number);
    const GroupLayout* b = other.layoutOf(number);
    if (a == nullptr || b == nullptr || !a->readable || !b->readable) return false;
    if (tables_.codes[static_cast<size_t>(number)] != other.tables_.codes[static_cast<size_t>(number)]) return false;
    // Offsets may differ: 100 to 160 and 130 to 190 are both 60 long and get compared. The length
    // test must come first, as std::equal is given no end for the second range.
    const int64_t length = a->end - a->offset;
    return length == b->end - b->offset &&
           std::equal(archive_.begin() + a->offset, archive_.begin() + a->end, other.archive_.begin() + b->offset);
}

}  // namespace gf
