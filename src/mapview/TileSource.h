// What a map is drawn with: for each plane and code a square tile, or none, and how its transparent pixels are handled.
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace gf {

// A plane's code is one byte of a cell.
inline constexpr int kCellCodes = 256;

// The largest tile side a drawing takes, the game's largest images: 64 cells of it make 4096
// pixels a side, and at the viewer's largest zoom the pixel count of the drawing still fits an int.
inline constexpr int kMaxTileSide = 64;

// How a tile covers what lies under it: all of it, or all but the pixels of its key colour.
enum class TileBlend : uint8_t { Opaque, Keyed };

struct MapTile {
    const RgbImage* image = nullptr;  // side x side pixels, owned by the source; nullptr: nothing drawn
    TileBlend blend = TileBlend::Opaque;
    Colour key = kBlack;  // with Keyed, the colour that leaves the pixel under it showing
};

// The tiles of one look of the maps: the symbol set's 7 x 7 tiles, or images of the game scaled to
// one cell size. All tiles of a source have one side, so the drawing of a map is 64 cells of that
// side in each direction. The renderer asks each (plane, code) once per drawing; the images must
// live as long as the source.
class TileSource {
public:
    virtual ~TileSource() = default;

    // The side of every tile in pixels: 1 to kMaxTileSide.
    virtual int tileSide() const = 0;
    // The tile of code (0-255) on plane (0 or 1). A tile whose image is not tileSide() square is
    // not drawn.
    virtual MapTile tile(int plane, int code) const = 0;

protected:
    TileSource() = default;
    TileSource(const TileSource&) = default;
    TileSource& operator=(const TileSource&) = default;
};

}  // namespace gf
