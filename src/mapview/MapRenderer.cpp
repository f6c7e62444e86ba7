// The map renderer: plane 0 opaque, then plane 1 with the transparent colour left out.
#include "mapview/MapRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gamedata/MapArchive.h"

namespace gf {

namespace {

using TileTable = std::array<const Colour*, kSymbolCodes>;

// Each code's 7 x 7 tile as its first pixel (rows follow each other), or nullptr where nothing
// is drawn: a hidden plane, a symbol without a tile yet, and plane-1 code 0.
TileTable tilesOf(const SymbolSet& symbols, int plane, bool shown) {
    TileTable tiles{};
    if (!shown) return tiles;
    for (int code = plane == 1 ? 1 : 0; code < kSymbolCodes; ++code) {
        const RgbImage& tile = symbols.symbol(plane, code).tile;
        if (tile.width() == kSymbolSide && tile.height() == kSymbolSide) tiles[static_cast<size_t>(code)] = tile.row(0);
    }
    return tiles;
}

// One 7-pixel row of a plane-1 tile over one of plane 0, written to out. Overlay tiles mix
// transparent and drawn pixels too finely for a branch per pixel, so the choice is made with
// masks, four pixels at a time where the compiler offers vectors.
#if defined(__GNUC__)
using Pixels4 = Colour __attribute__((vector_size(16)));

inline Pixels4 load4(const Colour* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(Colour* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
inline Pixels4 over4(Pixels4 over, Pixels4 under) {
    const Pixels4 transparent = reinterpret_cast<Pixels4>(over == kTransparentColour);  // all ones or 0
    return over ^ ((over ^ under) & transparent);
}
// Pixels 0-3 and 3-6: pixel 3 is written twice with the same value.
inline void overlayRow(Colour* out, const Colour* over, const Colour* under) {
    store4(out, over4(load4(over), load4(under)));
    store4(out + 3, over4(load4(over + 3), load4(under + 3)));
}
inline void overlayRowOnBlack(Colour* out, const Colour* over) {
    constexpr Pixels4 black = {kBlack, kBlack, kBlack, kBlack};
    store4(out, over4(load4(over), black));
    store4(out + 3, over4(load4(over + 3), black));
}
#else
inline Colour over1(Colour over, Colour under) { return over != kTransparentColour ? over : under; }
inline void overlayRow(Colour* out, const Colour* over, const Colour* under) {
    for (int i = 0; i < kSymbolSide; ++i) out[i] = over1(over[i], under[i]);
}
inline void overlayRowOnBlack(Colour* out, const Colour* over) {
    for (int i = 0; i < kSymbolSide; ++i) out[i] = over1(over[i], kBlack);
}
#endif

// Writes every pixel of the 448 x 448 surface, cell by cell. Cells do not overlap, so each
// cell's plane-1 pixels go straight over its plane-0 rows and every pixel is written once.
void drawCells(RgbImage& surface, const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes) {
    const TileTable under = tilesOf(symbols, 0, planes.plane0);
    const TileTable over = tilesOf(symbols, 1, planes.plane1);
    const size_t stride = static_cast<size_t>(surface.width());
    for (int cy = 0; cy < kMapSide; ++cy) {
        Colour* out = surface.row(kSymbolSide * cy);
        for (int cx = 0; cx < kMapSide; ++cx, out += kSymbolSide) {
            const uint16_t cell = cells[static_cast<size_t>(cy * kMapSide + cx)];
            const Colour* u = under[static_cast<size_t>(cellCode(cell, 0))];
            const Colour* v = over[static_cast<size_t>(cellCode(cell, 1))];
            if (v && u) {
                for (int r = 0; r < kSymbolSide; ++r) overlayRow(out + stride * r, v + kSymbolSide * r, u + kSymbolSide * r);
            } else if (v) {
                for (int r = 0; r < kSymbolSide; ++r) overlayRowOnBlack(out + stride * r, v + kSymbolSide * r);
            } else if (u) {
                for (int r = 0; r < kSymbolSide; ++r)
                    std::memcpy(out + stride * r, u + kSymbolSide * r, sizeof(Colour) * kSymbolSide);
            } else {
                for (int r = 0; r < kSymbolSide; ++r)
                    std::fill_n(out + stride * r, kSymbolSide, kBlack);  // the background
            }
        }
    }
}

}  // namespace

RgbImage renderMap(const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes) {
    RgbImage surface = RgbImage::forOverwrite(kMapPixels, kMapPixels);
    drawCells(surface, cells, symbols, planes);
    return surface;
}

void renderMapInto(RgbImage& surface, const MapCellTable& cells, const SymbolSet& symbols, MapPlanes planes) {
    if (surface.width() != kMapPixels || surface.height() != kMapPixels) surface = RgbImage::forOverwrite(kMapPixels, kMapPixels);
    drawCells(surface, cells, symbols, planes);
}

MapCellTable drawMap(const GameFolder& folder, const Episode& episode, int mapIndex, const SymbolSet& symbols,
                     RgbImage& surface) {
    const MapCellTable cells = readEpisodeMap(folder, episode, mapIndex);
    renderMapInto(surface, cells, symbols);
    return cells;
}

}  // namespace gf
