// Map views: the renderer's drawing enlarged and ruled, and the cell geometry the window uses.
#include "mapview/MapView.h"

#include <algorithm>

#include "gamedata/RuntimeError.h"

namespace gf {

RgbImage renderMapView(const MapCellTable& cells, const SymbolSet& symbols, const MapView& view) {
    if (view.zoom < kMinMapZoom || view.zoom > kMaxMapZoom)
        throw RuntimeError(ErrSubscriptOutOfRange, "The zoom " + std::to_string(view.zoom) + " is not a whole factor from " +
                                                       std::to_string(kMinMapZoom) + " to " +
                                                       std::to_string(kMaxMapZoom) + ".");
    RgbImage image = scaled(renderMap(cells, symbols, view.planes), view.zoom);
    if (view.grid) drawMapGrid(image, view.zoom);
    return image;
}

void drawMapGrid(RgbImage& image, int zoom) {
    const int side = mapCellSide(zoom);
    if (side <= 0) return;
    for (int y = 0; y < image.height(); ++y) {
        ColorRef* row = image.row(y);
        if (y > 0 && y % side == 0) {
            std::fill_n(row, image.width(), kMapGridColour);
            continue;
        }
        for (int x = side; x < image.width(); x += side) row[x] = kMapGridColour;
    }
}

std::optional<MapCellPos> mapCellAt(int px, int py, int zoom) {
    const int side = mapCellSide(zoom);
    if (side <= 0 || px < 0 || py < 0 || px >= kMapSide * side || py >= kMapSide * side) return std::nullopt;
    return MapCellPos{px / side, py / side};
}

PixelRect mapCellRect(MapCellPos cell, int zoom) {
    const int side = mapCellSide(zoom);
    return {cell.x * side, cell.y * side, side, side};
}

int zoomedIn(int zoom) { return std::clamp(zoom + 1, kMinMapZoom, kMaxMapZoom); }
int zoomedOut(int zoom) { return std::clamp(zoom - 1, kMinMapZoom, kMaxMapZoom); }

}  // namespace gf
