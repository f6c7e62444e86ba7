// Fuzz target: the input as the bytes of MAP.1, its maps listed and read, and map 0 drawn with the
// default symbols.
#include <cstdlib>
#include <optional>

#include "FuzzSupport.h"
#include "base/ByteSource.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

namespace {

using namespace gf;

// Reading a map is cheap; drawing one is what the renderer's own tests and benchmarks are for, so
// only the first is drawn and a few more are read.
constexpr size_t kMaxMapsReadPerInput = 8;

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

// The cell c of map m as the file stores it: two bytes, plane 0 first, zero past the end.
uint16_t storedCell(const uint8_t* data, size_t size, size_t m, size_t c) {
    const size_t at = kFirstMapOffset + kMapRecordSize * m + 2 * c;
    const uint8_t plane0 = at < size ? data[at] : 0;
    const uint8_t plane1 = at + 1 < size ? data[at + 1] : 0;
    return static_cast<uint16_t>(plane0 | plane1 << 8);
}

void checkCells(const MapCellTable& cells, const uint8_t* data, size_t size, size_t m) {
    for (size_t c = 0; c < cells.size(); ++c)
        if (cells[c] != storedCell(data, size, m, c)) std::abort();
}

// The drawing of the cells, tile by tile.
void checkDrawing(const MapCellTable& cells, const RgbImage& surface) {
    if (surface.width() != kMapPixels || surface.height() != kMapPixels) std::abort();
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const uint16_t cell = cells[static_cast<size_t>(y * kMapSide + x)];
            const ColorRef expected = cell == 0 ? kSymbolColours[0] : kSymbolColours[15];
            if (surface.pixel(kSymbolSide * x, kSymbolSide * y) != expected) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SymbolSet& symbols = defaultSymbols();
    const MemorySource archive(data, size, "MAP.1");

    std::optional<MapDirectory> read;
    fuzz::expectOnlyRuntimeErrors([&] { read = readMapDirectory(archive); });
    if (!read) {
        // Only a count below 1 refuses the archive.
        if (readMapCount(archive) >= 1) std::abort();
        return 0;
    }
    const MapDirectory& maps = *read;
    const ListItems listed = mapItems(maps);
    if (maps.empty() || static_cast<int32_t>(maps.size()) != readMapCount(archive) || listed.size() != maps.size())
        std::abort();
    for (size_t m = 0; m < listed.size(); ++m)
        if (listed[m].data != static_cast<int32_t>(m) || listed[m].text != "Map " + std::to_string(m)) std::abort();

    // Map 0 is drawn, as the window draws it first.
    const MapCellTable first = readMap(maps, archive, 0);
    checkCells(first, data, size, 0);
    RgbImage surface(1, 1);
    renderMapInto(surface, first, symbols);
    checkDrawing(first, surface);

    // Further maps the file holds, and the first one past its end, whose cells read as 0.
    const size_t inFile = size > kFirstMapOffset ? (size - kFirstMapOffset + kMapRecordSize - 1) / kMapRecordSize : 0;
    for (size_t m = 1; m < maps.size() && m <= inFile && m < kMaxMapsReadPerInput; ++m)
        checkCells(readMap(maps, archive, static_cast<int>(m)), data, size, m);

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
