// The map renderer: plane 0 opaque, then plane 1 with the transparent colour left out.
#include "mapview/MapRenderer.h"

#include <cstring>

#include "gamedata/MapArchive.h"

namespace gf {

namespace {

// Every cell lies inside the map image and every tile is 7 x 7, so the copies need no clipping.
void copyTile(RgbImage& surface, int x, int y, const RgbImage& tile) {
    for (int row = 0; row < kSymbolSide; ++row)
        std::memcpy(surface.row(y + row) + x, tile.row(row), sizeof(ColorRef) * kSymbolSide);
}

void copyTileKeyed(RgbImage& surface, int x, int y, const RgbImage& tile) {
    for (int row = 0; row < kSymbolSide; ++row) {
        const ColorRef* in = tile.row(row);
        ColorRef* out = surface.row(y + row) + x;
        for (int col = 0; col < kSymbolSide; ++col)
            if (in[col] != kTransparentColour) out[col] = in[col];
    }
}

bool hasTile(const MapSymbol& symbol) {
    return symbol.tile.width() == kSymbolSide && symbol.tile.height() == kSymbolSide;
}

}  // namespace

RgbImage renderMap(const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes) {
    // A fresh image is black, the map picture's background, so nothing of an earlier map is left.
    RgbImage surface(kMapPixels, kMapPixels);
    for (int plane = 0; plane < kSymbolPlanes; ++plane) {
        if (!(plane == 0 ? planes.plane0 : planes.plane1)) continue;
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x) {
                const int code = cellCode(cells[static_cast<size_t>(y * kMapSide + x)], plane);
                if (plane == 1 && code == 0) continue;  // nothing on the overlay plane
                const MapSymbol& symbol = symbols.symbol(plane, code);
                if (!hasTile(symbol)) continue;
                if (plane == 0)
                    copyTile(surface, kSymbolSide * x, kSymbolSide * y, symbol.tile);
                else
                    copyTileKeyed(surface, kSymbolSide * x, kSymbolSide * y, symbol.tile);
            }
    }
    return surface;
}

void drawMap(GameSession& session, int mapIndex, const SymbolSet& symbols, RgbImage& surface) {
    const MapCellTable cells = readMap(session, mapIndex);
    session.mapCells = cells;
    surface = renderMap(session.mapCells, symbols);
}

}  // namespace gf
