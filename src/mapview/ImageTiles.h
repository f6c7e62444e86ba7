// The tiles of the game-images look of a map: each code's image of the episode scaled to one cell
// side, a code without one its symbol tile scaled the same way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gamedata/Episode.h"
#include "image/Image.h"
#include "mapview/CodeImages.h"
#include "mapview/SymbolSet.h"
#include "mapview/TileSource.h"

namespace gf {

// The cell sides of the images look, in pixels.
inline constexpr std::array<int, 3> kImageCellSides = {16, 32, 64};
bool isImageCellSide(int side);

// The value a plane-1 tile holds where it lets the cell's ground show: no colour (its alpha is 0),
// so that no colour of the palette or of the symbols, all opaque, is ever left out by mistake.
inline constexpr Colour kLeftOutPixel = 0;

// The pictures of the mapped codes in the palette's colours, read once from the episode's archive
// for every size drawn after: a plane-1 picture has kLeftOutPixel where its image has the code's
// transparent index. A null picture for a code without an image, or whose image cannot be read
// (its code then keeps its symbol, and unreadable says why).
struct CodeImagePictures {
    std::array<std::array<RgbImage, kCellCodes>, 2> byPlane;
    std::vector<std::string> unreadable;  // "plane 1 code 5: <the reader's error>"
};
CodeImagePictures readCodeImagePictures(const GameFolder& folder, const Episode& episode, const Palette& palette,
                                        const CodeImages& images);

// image scaled to side x side, nearest neighbour: target pixel (x, y) is source pixel
// (x * width / side, y * height / side), rounded down.
RgbImage scaledToSquare(const RgbImage& image, int side);

// The images look at one cell side, as the map renderer draws it: plane 0 opaque; plane 1 keyed
// on kLeftOutPixel, its code 0 never drawn; a code without a picture its symbol tile scaled, its
// black left out on plane 1 as the symbols look leaves it out. All 512 tiles are made here, so a
// drawing only copies them; the set owns them and is never changed, so a worker may draw with it.
class ImageTileSet : public TileSource {
public:
    // Error 9 for a side that is not 16, 32 or 64.
    ImageTileSet(const CodeImagePictures& pictures, const SymbolSet& symbols, int side);

    int tileSide() const override { return side_; }
    MapTile tile(int plane, int code) const override;

private:
    int side_;
    std::array<std::array<RgbImage, kCellCodes>, 2> tiles_;
};

}  // namespace gf
