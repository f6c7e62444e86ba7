// How a viewer shows a map: planes shown, whole-number zoom, an optional cell grid, and the
// pixel geometry of cells at a zoom (of the symbols' 7 x 7 tiles unless another tile side is given).
#pragma once

#include <cstdint>
#include <optional>

#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"
#include "mapview/TileSource.h"

namespace gf {

inline constexpr int kMinMapZoom = 1;
inline constexpr int kMaxMapZoom = 6;
// A grey that none of the 16 tile colours has, so a grid line never reads as part of a tile.
inline constexpr Colour kMapGridColour = rgb(128, 128, 128);

// What a map is drawn with: the symbols' 7 x 7 tiles, or the images the symbol file gives codes.
enum class MapLook : uint8_t { Symbols, Images };

// The images look has a zoom step for each of its cell sides, 16, 32 and 64.
inline constexpr int kMaxImageZoom = 3;

struct MapView {
    MapPlanes planes;   // both by default
    int zoom = 1;       // kMinMapZoom to kMaxMapZoom (kMaxImageZoom with the images)
    bool grid = false;  // lines between the cells
    MapLook look = MapLook::Symbols;
};

// The highest zoom of a look.
inline int maxMapZoom(MapLook look) { return look == MapLook::Images ? kMaxImageZoom : kMaxMapZoom; }
// The side of a cell of look at zoom (clamped to the look's zooms): 7 x zoom with the symbols,
// 16, 32 or 64 with the images.
int lookCellSide(MapLook look, int zoom);

struct MapCellPos {
    int x = 0;
    int y = 0;
    bool operator==(const MapCellPos& other) const { return x == other.x && y == other.y; }
    bool operator!=(const MapCellPos& other) const { return !(*this == other); }
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The side of one cell in pixels at zoom.
inline int mapCellSide(int zoom, int tileSide = kSymbolSide) { return tileSide * zoom; }
// The side of the whole drawing at zoom.
inline int mapViewSide(int zoom, int tileSide = kSymbolSide) { return mapPixels(tileSide) * zoom; }

// renderMap with the planes of view, every pixel enlarged to a zoom x zoom block (nearest
// neighbour, so tiles stay sharp), then the grid when it is on. Error 9 for a zoom outside 1-6.
RgbImage renderMapView(const MapCellTable& cells, const TileSource& tiles, const MapView& view);

// As renderMapView, into image, whose storage is kept when it already has the drawing's size: a
// viewer that redraws on every zoom step or plane toggle then never waits for fresh memory.
void renderMapView(const MapCellTable& cells, const TileSource& tiles, const MapView& view, RgbImage& image);

// Draws the 63 inner lines of each direction of the 64 x 64 grid onto a drawing at zoom: one pixel
// wide, on the first column and the first row of every cell but those of column 0 and row 0.
void drawMapGrid(RgbImage& image, int zoom, int tileSide = kSymbolSide);

// The cell under pixel (px, py) of a drawing at zoom; none outside the map.
std::optional<MapCellPos> mapCellAt(int px, int py, int zoom, int tileSide = kSymbolSide);

// The pixels cell covers in a drawing at zoom.
PixelRect mapCellRect(MapCellPos cell, int zoom, int tileSide = kSymbolSide);

// One whole zoom step in or out, kept within 1-6 (1 to the look's highest).
int zoomedIn(int zoom, MapLook look = MapLook::Symbols);
int zoomedOut(int zoom, MapLook look = MapLook::Symbols);

}  // namespace gf
