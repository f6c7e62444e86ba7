// Map views: the renderer's drawing enlarged and ruled, and the cell geometry the window uses.
#include "mapview/MapView.h"

#include <algorithm>
#include <cstring>

#include "base/RuntimeError.h"

namespace gf {

namespace {

// Every pixel of source as a zoom x zoom block of target, which has the enlarged size already;
// with grid, the lines are drawn row by row while each row is at hand, not in a second pass over
// an image far larger than any cache.
void enlarge(const RgbImage& source, int zoom, int tileSide, bool grid, RgbImage& target) {
    const int side = mapCellSide(zoom, tileSide);
    const size_t rowBytes = sizeof(Colour) * static_cast<size_t>(target.width());
    for (int y = 0; y < source.height(); ++y) {
        const Colour* in = source.row(y);
        Colour* first = target.row(y * zoom);
        for (int x = 0; x < source.width(); ++x) std::fill_n(first + static_cast<size_t>(x) * zoom, zoom, in[x]);
        if (grid)
            for (int x = side; x < target.width(); x += side) first[x] = kMapGridColour;
        for (int k = 1; k < zoom; ++k) std::memcpy(target.row(y * zoom + k), first, rowBytes);
        if (grid && y > 0 && y % tileSide == 0) std::fill_n(first, target.width(), kMapGridColour);
    }
}

}  // namespace

RgbImage renderMapView(const MapCellTable& cells, const TileSource& tiles, const MapView& view) {
    RgbImage image;
    renderMapView(cells, tiles, view, image);
    return image;
}

void renderMapView(const MapCellTable& cells, const TileSource& tiles, const MapView& view, RgbImage& image) {
    if (view.zoom < kMinMapZoom || view.zoom > kMaxMapZoom)
        throw RuntimeError(ErrorKind::BadValue, "The zoom " + std::to_string(view.zoom) +
                                                       " is not a whole factor from " + std::to_string(kMinMapZoom) +
                                                       " to " + std::to_string(kMaxMapZoom) + ".");
    const RgbImage drawing = renderMap(cells, tiles, view.planes);
    const int tileSide = drawing.width() / kMapSide;
    const int side = mapViewSide(view.zoom, tileSide);
    if (image.width() != side || image.height() != side) image = RgbImage::forOverwrite(side, side);
    enlarge(drawing, view.zoom, tileSide, view.grid, image);  // covers every pixel: nothing of the last drawing stays
}

void drawMapGrid(RgbImage& image, int zoom, int tileSide) {
    const int side = mapCellSide(zoom, tileSide);
    if (side <= 0) return;
    for (int y = 0; y < image.height(); ++y) {
        Colour* row = image.row(y);
        if (y > 0 && y % side == 0) {
            std::fill_n(row, image.width(), kMapGridColour);
            continue;
        }
        for (int x = side; x < image.width(); x += side) row[x] = kMapGridColour;
    }
}

std::optional<MapCellPos> mapCellAt(int px, int py, int zoom, int tileSide) {
    const int side = mapCellSide(zoom, tileSide);
    if (side <= 0 || px < 0 || py < 0 || px >= kMapSide * side || py >= kMapSide * side) return std::nullopt;
    return MapCellPos{px / side, py / side};
}

PixelRect mapCellRect(MapCellPos cell, int zoom, int tileSide) {
    const int side = mapCellSide(zoom, tileSide);
    return {cell.x * side, cell.y * side, side, side};
}

int lookCellSide(MapLook look, int zoom) {
    zoom = std::clamp(zoom, kMinMapZoom, maxMapZoom(look));
    return look == MapLook::Images ? 16 << (zoom - 1) : mapCellSide(zoom);
}

int zoomedIn(int zoom, MapLook look) { return std::clamp(zoom + 1, kMinMapZoom, maxMapZoom(look)); }
int zoomedOut(int zoom, MapLook look) { return std::clamp(zoom - 1, kMinMapZoom, maxMapZoom(look)); }

}  // namespace gf
