// Fuzz target: the input as MAP.1, its maps listed, read and drawn with the default symbols.
#include <cstdlib>

#include "FuzzSupport.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"

namespace {

using namespace gf;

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

// The drawing of map m is the map the file holds, cell by cell.
void checkDrawing(const GameSession& session, const RgbImage& surface, const uint8_t* data, size_t size,
                  size_t m) {
    if (surface.width() != kMapPixels || surface.height() != kMapPixels) std::abort();
    for (int y = 0; y < kMapSide; ++y)
        for (int x = 0; x < kMapSide; ++x) {
            const size_t c = static_cast<size_t>(y * kMapSide + x);
            const uint16_t cell = storedCell(data, size, m, c);
            if (session.mapCells[c] != cell) std::abort();
            const ColorRef expected = cell == 0 ? kSymbolColours[0] : kSymbolColours[15];
            if (surface.pixel(kSymbolSide * x, kSymbolSide * y) != expected) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SymbolSet& symbols = defaultSymbols();
    fuzz::writeScratchFile("MAP.1", data, size);
    auto session = fuzz::scratchGame();

    ListItems maps;
    bool listed = false;
    fuzz::expectOnlyRuntimeErrors([&] {
        maps = loadMapList(*session);
        listed = true;
    });
    if (!listed) return 0;
    if (maps.empty() || maps.size() != session->mapEntries.size()) std::abort();
    for (size_t m = 0; m < maps.size(); ++m)
        if (maps[m].data != static_cast<int32_t>(m) || maps[m].text != "Map " + std::to_string(m)) std::abort();

    // Map 0 is drawn, as the window draws it first, and then every other map the file holds.
    RgbImage surface(1, 1);
    const size_t firstMap = kFirstMapOffset;
    const size_t inFile = size > firstMap ? (size - firstMap + kMapRecordSize - 1) / kMapRecordSize : 0;
    size_t m = 0;
    for (; m < maps.size() && (m == 0 || m < inFile); ++m) {
        drawMap(*session, maps[m].data, symbols, surface);
        checkDrawing(*session, surface, data, size, m);
    }

    // The first map past the end of the file is listed all the same; its cells read as 0.
    if (m < maps.size())
        for (uint16_t cell : readMap(*session, maps[m].data))
            if (cell != 0) std::abort();

    // Nothing selected, or a map the list does not hold, is a subscript error.
    for (int bad : {-1, static_cast<int>(maps.size())}) {
        bool raised = false;
        try {
            (void)readMap(*session, bad);
        } catch (const RuntimeError& e) {
            raised = e.kind() == ErrorKind::BadValue;
        }
        if (!raised) std::abort();
    }
    return 0;
}
