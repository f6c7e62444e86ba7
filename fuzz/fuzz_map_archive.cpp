// Fuzz target: the input as the bytes of MAP.1, its maps listed and read, map 0 drawn with the
// default symbols, and map 0 written back: unedited it gives the same bytes, edited it reads back
// the edit and leaves map 1 alone.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "FuzzChecks.h"
#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "gamedata/GameFolder.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

namespace {

// The name the archive goes by in messages.
const std::string kArchiveName = gf::mapArchiveName(1);

using namespace gf;

// Reading a map is cheap; drawing one is the slow part under the sanitizers and reads nothing of
// the archive but its cells, so map 0 is drawn for one input in eight (chosen by the input's size,
// so that a failing input draws again when it is run alone), and a few more maps are read.
constexpr size_t kDrawEvery = 8;
constexpr size_t kMaxMapsReadPerInput = 3;
constexpr size_t kMaxMapsListedPerInput = 256;

// With no symbol file every code but 0 is drawn as a full tile of the last colour, and code 0 of
// plane 0 black; so a cell's tile is black exactly when the cell is 0 on both planes.
const SymbolSet& defaultSymbols() {
    static const SymbolSet symbols = [] {
        fuzz::removeScratchFile("Episode1.gfm");
        SymbolSet set;
        set.load(symbolFilePath(fuzz::scratchFolder(), 1));
        return set;
    }();
    return symbols;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SymbolSet& symbols = defaultSymbols();
    const MemorySource archive(data, size, kArchiveName);

    std::optional<MapDirectory> read;
    fuzz::expectOnlyRuntimeErrors([&] { read = readMapDirectory(archive); });
    if (!read) {
        // Only a count below 1 refuses the archive.
        if (readMapCount(archive) >= 1) std::abort();
        return 0;
    }
    const MapDirectory& maps = *read;
    if (maps.empty() || static_cast<int32_t>(maps.size()) != readMapCount(archive)) std::abort();
    fuzz::checkMapDirectory(maps);
    // The list of up to 32,767 maps is checked for archives of a size the window meets.
    if (maps.size() <= kMaxMapsListedPerInput) {
        const ListItems listed = mapItems(maps);
        if (listed.size() != maps.size()) std::abort();
        for (size_t m = 0; m < listed.size(); ++m)
            if (listed[m].data != static_cast<int32_t>(m) || listed[m].text != "Map " + std::to_string(m)) std::abort();
    }

    // Map 0 is read and drawn, as the window shows it first.
    const MapCellTable first = readMap(maps, archive, 0);
    fuzz::checkMapCells(first, data, size, 0);
    if (size % kDrawEvery == 0) {
        // One surface for every input, as the window keeps one: a map is drawn into it in place.
        static RgbImage surface(kMapPixels, kMapPixels);
        renderMapInto(surface, first, symbols);
        fuzz::checkDefaultDrawing(first, surface);
    }

    // Further maps the file holds, and the first one past its end, whose cells read as 0.
    const size_t inFile = size > kFirstMapOffset ? (size - kFirstMapOffset + kMapRecordSize - 1) / kMapRecordSize : 0;
    for (size_t m = 1; m < maps.size() && m <= inFile && m < kMaxMapsReadPerInput; ++m)
        fuzz::checkMapCells(readMap(maps, archive, static_cast<int>(m)), data, size, m);

    // Map 0 written back over its record: a file that ends inside it grows with the zeros its
    // missing cells read as.
    Bytes written(data, data + size);
    placeMap(written, 0, first);
    if (written.size() != std::max<size_t>(size, kFirstMapOffset + kMapRecordSize) ||
        !std::equal(data, data + size, written.begin()) ||
        std::any_of(written.begin() + static_cast<std::ptrdiff_t>(size), written.end(), [](uint8_t b) { return b != 0; }))
        std::abort();
    MapCellTable edited = first;
    edited[kMapCellCount - 1] = static_cast<uint16_t>(edited[kMapCellCount - 1] ^ 0x8001);
    placeMap(written, 0, edited);
    const MemorySource rewritten(written, kArchiveName);
    if (readMap(maps, rewritten, 0) != edited) std::abort();
    if (maps.size() > 1 && readMap(maps, rewritten, 1) != readMap(maps, archive, 1)) std::abort();

    // Nothing selected, or a map the list does not hold, is a subscript error.
    for (int bad : {-1, static_cast<int>(maps.size())}) {
        bool raised = false;
        try {
            (void)readMap(maps, archive, bad);
        } catch (const RuntimeError& e) {
            raised = e.kind() == ErrorKind::BadValue;
        }
        if (!raised) std::abort();
    }
    return 0;
}
