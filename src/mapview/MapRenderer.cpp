// The map renderer: the background, then plane 0, then plane 1, each tile opaque or with its key colour left out.
#include "mapview/MapRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "base/RuntimeError.h"
#include "gamedata/MapArchive.h"

#if defined(__GNUC__)
#define GF_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GF_ALWAYS_INLINE inline
#endif

namespace gf {

namespace {

// One plane's tiles as the drawing loop reads them: each code's first pixel (rows follow each
// other), or nullptr where nothing is drawn: a hidden plane, a code the source has no tile for, a
// tile of the wrong size. The source is asked once per code here, not once per cell in the loop.
struct Layer {
    std::array<const Colour*, kCellCodes> pixels{};
    std::array<Colour, kCellCodes> keys{};
    std::array<bool, kCellCodes> keyed{};
    bool anyKeyed = false;
    bool anyOpaque = false;
    Colour firstKey = 0;
    bool oneKey = true;  // every keyed tile has firstKey
};

Layer layerOf(const TileSource& tiles, int plane, bool shown, int side) {
    Layer layer;
    if (!shown) return layer;
    for (size_t code = 0; code < kCellCodes; ++code) {
        const MapTile tile = tiles.tile(plane, static_cast<int>(code));
        if (!tile.image || tile.image->width() != side || tile.image->height() != side) continue;
        layer.pixels[code] = tile.image->row(0);
        if (tile.blend == TileBlend::Keyed) {
            if (!layer.anyKeyed) layer.firstKey = tile.key;
            if (tile.key != layer.firstKey) layer.oneKey = false;
            layer.keys[code] = tile.key;
            layer.keyed[code] = true;
            layer.anyKeyed = true;
        } else {
            layer.anyOpaque = true;
        }
    }
    return layer;
}

// Rows of n pixels of a keyed tile over what lies under it. Keyed tiles mix transparent and drawn
// pixels too finely for a branch per pixel, so the choice is made with masks, four pixels at a
// time where the compiler offers vectors. The last four end at the row's end, so a row whose length
// is not a multiple of four writes a few pixels twice with the same value; that also holds when
// under is out itself, as each pixel's second result is its first.
#if defined(__GNUC__)
using Pixels4 = Colour __attribute__((vector_size(16)));

GF_ALWAYS_INLINE Pixels4 load4(const Colour* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
GF_ALWAYS_INLINE void store4(Colour* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }
GF_ALWAYS_INLINE Pixels4 over4(Pixels4 over, Pixels4 under, Pixels4 key) {
    const Pixels4 transparent = reinterpret_cast<Pixels4>(over == key);  // all ones or 0
    return over ^ ((over ^ under) & transparent);
}
GF_ALWAYS_INLINE void overlayRow(Colour* out, const Colour* over, const Colour* under, Colour key, int n) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) out[i] = over[i] != key ? over[i] : under[i];
        return;
    }
    const Pixels4 keys = {key, key, key, key};
    for (int i = 0; i + 4 < n; i += 4) store4(out + i, over4(load4(over + i), load4(under + i), keys));
    store4(out + n - 4, over4(load4(over + n - 4), load4(under + n - 4), keys));
}
GF_ALWAYS_INLINE void overlayRowOnBlack(Colour* out, const Colour* over, Colour key, int n) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) out[i] = over[i] != key ? over[i] : kBlack;
        return;
    }
    const Pixels4 keys = {key, key, key, key};
    constexpr Pixels4 black = {kBlack, kBlack, kBlack, kBlack};
    for (int i = 0; i + 4 < n; i += 4) store4(out + i, over4(load4(over + i), black, keys));
    store4(out + n - 4, over4(load4(over + n - 4), black, keys));
}
#else
inline void overlayRow(Colour* out, const Colour* over, const Colour* under, Colour key, int n) {
    for (int i = 0; i < n; ++i) out[i] = over[i] != key ? over[i] : under[i];
}
inline void overlayRowOnBlack(Colour* out, const Colour* over, Colour key, int n) {
    for (int i = 0; i < n; ++i) out[i] = over[i] != key ? over[i] : kBlack;
}
#endif

// Writes every pixel of the surface (64 cells of n pixels a side), cell by cell. Cells do not
// overlap, so each cell's planes are composed straight into its rows. kFixedSide is the side when
// it is known at compile time (0 otherwise), so the loops over the rows of the tiles drawn most
// unroll.
//
// The usual maps, the symbols' among them, have an opaque ground and a top keyed on one colour:
// every pixel is then written once, from the top tile or the ground.
template <int kFixedSide>
void drawGroundAndTop(RgbImage& surface, const MapCellTable& cells, const Layer& under, const Layer& over, int side) {
    const int n = kFixedSide > 0 ? kFixedSide : side;
    const size_t stride = static_cast<size_t>(surface.width());
    const size_t tileRow = static_cast<size_t>(n);
    const Colour key = over.firstKey;
    for (int cy = 0; cy < kMapSide; ++cy) {
        Colour* out = surface.row(n * cy);
        for (int cx = 0; cx < kMapSide; ++cx, out += n) {
            const uint16_t cell = cells[static_cast<size_t>(cy * kMapSide + cx)];
            const Colour* u = under.pixels[static_cast<size_t>(cellCode(cell, 0))];
            const Colour* v = over.pixels[static_cast<size_t>(cellCode(cell, 1))];
            if (v && u) {
                for (int r = 0; r < n; ++r) overlayRow(out + stride * r, v + tileRow * r, u + tileRow * r, key, n);
            } else if (v) {
                for (int r = 0; r < n; ++r) overlayRowOnBlack(out + stride * r, v + tileRow * r, key, n);
            } else if (u) {
                for (int r = 0; r < n; ++r) std::memcpy(out + stride * r, u + tileRow * r, sizeof(Colour) * tileRow);
            } else {
                for (int r = 0; r < n; ++r) std::fill_n(out + stride * r, n, kBlack);  // the background
            }
        }
    }
}

// One cell of n pixels a side at out (rows stride pixels apart), of any mix of blends: the
// background, the ground over it, the top over that, each tile opaque or keyed on its own colour.
GF_ALWAYS_INLINE void drawCell(Colour* out, size_t stride, uint16_t cell, const Layer& under, const Layer& over, int n) {
    const size_t tileRow = static_cast<size_t>(n);
    const Layer* const planes[] = {&under, &over};
    for (int r = 0; r < n; ++r) std::fill_n(out + stride * r, n, kBlack);
    for (int plane = 0; plane < 2; ++plane) {
        const Layer& layer = *planes[plane];
        const size_t code = static_cast<size_t>(cellCode(cell, plane));
        const Colour* tile = layer.pixels[code];
        if (!tile) continue;
        if (layer.keyed[code])
            for (int r = 0; r < n; ++r)
                overlayRow(out + stride * r, tile + tileRow * r, out + stride * r, layer.keys[code], n);
        else
            for (int r = 0; r < n; ++r) std::memcpy(out + stride * r, tile + tileRow * r, sizeof(Colour) * tileRow);
    }
}

void drawAnyBlend(RgbImage& surface, const MapCellTable& cells, const Layer& under, const Layer& over, int n) {
    const size_t stride = static_cast<size_t>(surface.width());
    for (int cy = 0; cy < kMapSide; ++cy) {
        Colour* out = surface.row(n * cy);
        for (int cx = 0; cx < kMapSide; ++cx, out += n)
            drawCell(out, stride, cells[static_cast<size_t>(cy * kMapSide + cx)], under, over, n);
    }
}

int checkedTileSide(const TileSource& tiles) {
    const int side = tiles.tileSide();
    if (side < 1 || side > kMaxTileSide)
        throw RuntimeError(ErrorKind::BadValue, "The tile side " + std::to_string(side) + " is not from 1 to " +
                                                    std::to_string(kMaxTileSide) + " pixels.");
    return side;
}

// Draws into a surface of mapPixels(side) a side.
void drawAll(RgbImage& surface, const MapCellTable& cells, const TileSource& tiles, MapPlanes planes, int side) {
    const Layer under = layerOf(tiles, 0, planes.plane0, side);
    const Layer over = layerOf(tiles, 1, planes.plane1, side);
    if (under.anyKeyed || over.anyOpaque || !over.oneKey)
        drawAnyBlend(surface, cells, under, over, side);
    else if (side == kSymbolSide)
        drawGroundAndTop<kSymbolSide>(surface, cells, under, over, side);
    else
        drawGroundAndTop<0>(surface, cells, under, over, side);
}

}  // namespace

RgbImage renderMap(const MapCellTable& cells, const TileSource& tiles, MapPlanes planes) {
    const int side = checkedTileSide(tiles);
    RgbImage surface = RgbImage::forOverwrite(mapPixels(side), mapPixels(side));
    drawAll(surface, cells, tiles, planes, side);
    return surface;
}

void renderMapInto(RgbImage& surface, const MapCellTable& cells, const TileSource& tiles, MapPlanes planes) {
    const int side = checkedTileSide(tiles);
    const int pixels = mapPixels(side);
    if (surface.width() != pixels || surface.height() != pixels) surface = RgbImage::forOverwrite(pixels, pixels);
    drawAll(surface, cells, tiles, planes, side);
}

void renderMapCellsInto(RgbImage& surface, const MapCellTable& cells, const TileSource& tiles, MapPlanes planes,
                        const std::vector<int>& which) {
    const int side = checkedTileSide(tiles);
    if (surface.width() != mapPixels(side) || surface.height() != mapPixels(side))
        return renderMapInto(surface, cells, tiles, planes);
    renderMapCellsInto(surface.row(0), static_cast<size_t>(surface.width()), cells, tiles, planes, which);
}

void renderMapCellsInto(Colour* pixels, size_t stride, const MapCellTable& cells, const TileSource& tiles,
                        MapPlanes planes, const std::vector<int>& which) {
    const int side = checkedTileSide(tiles);
    if (which.empty()) return;
    const Layer under = layerOf(tiles, 0, planes.plane0, side);
    const Layer over = layerOf(tiles, 1, planes.plane1, side);
    for (const int i : which) {
        if (i < 0 || i >= kMapCellCount) continue;
        const size_t cx = static_cast<size_t>(i % kMapSide), cy = static_cast<size_t>(i / kMapSide);
        const size_t n = static_cast<size_t>(side);
        drawCell(pixels + stride * n * cy + n * cx, stride, cells[static_cast<size_t>(i)], under, over, side);
    }
}

MapCellTable drawMap(const GameFolder& folder, const Episode& episode, int mapIndex, const TileSource& tiles,
                     RgbImage& surface) {
    const MapCellTable cells = readEpisodeMap(folder, episode, mapIndex);
    renderMapInto(surface, cells, tiles);
    return cells;
}

}  // namespace gf
