// Reading the pictures of the mapped codes and scaling them, and the symbols, to a cell side.
#include "mapview/ImageTiles.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/RuntimeError.h"

namespace gf {

// Prepares map tiles in two stages, so that changing the cell side needs no new reading of the
// archive. readCodeImagePictures turns indexed images into full-size colour pictures; the
// ImageTileSet constructor then scales each picture, or the code's symbol where there is none,
// with scaledToSquare. Both stages mark see-through plane-1 pixels with kLeftOutPixel, the one key
// that tile() hands to the renderer.
bool isImageCellSide(int side) {
    return std::find(kImageCellSides.begin(), kImageCellSides.end(), side) != kImageCellSides.end();
}

CodeImagePictures readCodeImagePictures(const GameFolder& folder, const Episode& episode, const Palette& palette,
                                        const CodeImages& images) {
    CodeImagePictures pictures;
    // Codes often share an image (a door and its locked twin): each is read once.
    std::map<std::pair<int32_t, int32_t>, IndexedImage> read;
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < kCellCodes; ++code) {
            const std::optional<CodeImage>& image = images.of(plane, code);
            if (!image) continue;
            const std::pair<int32_t, int32_t> key{image->group, image->image};
            auto it = read.find(key);
            if (it == read.end()) {
                try {
                    // A failed read throws before anything is inserted, so each code sharing the
                    // image tries again and gets its own line in unreadable.
                    it = read.emplace(key, readEpisodeImage(folder, episode, image->group, image->image)).first;
                } catch (const RuntimeError& error) {
                    pictures.unreadable.push_back("plane " + std::to_string(plane) + " code " + std::to_string(code) +
                                                  ": " + error.description());
                    continue;
                }
            }
            // The cache holds palette indices, not colours, because codes sharing an image may
            // leave out different indices.
            const IndexedImage& pixels = it->second;
            RgbImage picture = RgbImage::forOverwrite(pixels.width, pixels.height);
            Colour* out = picture.row(0);
            const bool keyed = plane == 1 && image->transparent.has_value();
            const uint8_t left = keyed ? *image->transparent : 0;
            for (size_t k = 0; k < pixels.pixels.size(); ++k) {
                const uint8_t index = pixels.pixels[k];
                // Compares the index, not the colour, so another index of the same colour is still
                // drawn.
                out[k] = keyed && index == left ? kLeftOutPixel : paletteColour(palette, index);
            }
            pictures.byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)] = std::move(picture);
        }
    return pictures;
}

RgbImage scaledToSquare(const RgbImage& image, int side) {
    if (image.isNull()) return RgbImage(side, side);
    RgbImage target = RgbImage::forOverwrite(side, side);
    // The source column of every target column, worked out once for all rows.
    std::vector<int> columns(static_cast<size_t>(side));
    // The product is taken in 64 bits before dividing, and x < side keeps the column below the
    // width. From width 64 to side 16, x = 15 reads column 60; from 16 to 64, x = 5 reads column
    // 1.
    for (int x = 0; x < side; ++x) columns[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * image.width() / side);
    for (int y = 0; y < side; ++y) {
        const Colour* in = image.row(static_cast<int>(static_cast<int64_t>(y) * image.height() / side));
        Colour* out = target.row(y);
        for (int x = 0; x < side; ++x) out[x] = in[columns[static_cast<size_t>(x)]];
    }
    return target;
}

ImageTileSet::ImageTileSet(const CodeImagePictures& pictures, const SymbolSet& symbols, int side) : side_(side) {
    if (!isImageCellSide(side))
        throw RuntimeError(ErrorKind::BadValue,
                           "The cell side " + std::to_string(side) + " is not 16, 32 or 64 pixels.");
    for (int plane = 0; plane < 2; ++plane)
        for (int code = 0; code < kCellCodes; ++code) {
            // The tile stays null, which tile() reports as nothing to draw.
            if (plane == 1 && code == 0) continue;  // a cell with nothing over its ground
            const RgbImage& picture = pictures.byPlane[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            RgbImage& tile = tiles_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
            if (!picture.isNull()) {
                tile = scaledToSquare(picture, side);
                continue;
            }
            const RgbImage& symbol = symbols.symbol(plane, code).tile;
            if (symbol.isNull()) continue;  // a set never loaded has no tiles
            tile = scaledToSquare(symbol, side);
            // Nearest-neighbour scaling mixes no colours, so the symbol's key colour is still
            // exact here. Replacing it gives pictures and symbols the same key; plane 0 keeps its
            // pixels as they are.
            if (plane == 1)
                for (Colour& pixel : tile.pixels())
                    if (pixel == kTransparentColour) pixel = kLeftOutPixel;
        }
}

// The result points into this set, so the set must outlive its use.
MapTile ImageTileSet::tile(int plane, int code) const {
    const RgbImage& image = tiles_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
    if (image.isNull()) return {};
    return {&image, plane == 0 ? TileBlend::Opaque : TileBlend::Keyed, kLeftOutPixel};
}

}  // namespace gf
