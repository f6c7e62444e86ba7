// The map renderer: plane 0 opaque, then plane 1 with the transparent colour left out.
#include "mapview/MapRenderer.h"

#include <utility>

#include "gamedata/MapArchive.h"
#include "mapview/modMapSymbols.h"
#include "picture/modAddTransparentPicture.h"

namespace gf {

namespace {

Bitmap* TileOf(int plane, int code) {
    Picture* picture = Symbols[static_cast<size_t>(plane)][static_cast<size_t>(code)].Picture.get();
    return picture ? picture->Handle() : nullptr;
}

int CodeOf(uint16_t cell, int plane) { return plane == 0 ? (cell & 0xFF) : (cell >> 8); }

}  // namespace

std::unique_ptr<Bitmap> RenderMap(const MapCellTable& cells) {
    // A fresh surface is black, the map picture's background, so nothing of an earlier map is
    // left.
    auto surface = CreateCompatibleBitmap(nullptr, kMapPixels, kMapPixels);
    auto target = CreateCompatibleDC(nullptr);
    SelectObject(*target, surface.get());
    auto source = CreateCompatibleDC(target.get());

    for (int plane = 0; plane < 2; ++plane) {
        int lastCode = -1;  // none: the first cell always selects its tile
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x) {
                const int code = CodeOf(cells[static_cast<size_t>(y * kMapSide + x)], plane);
                if (plane == 1 && code == 0) continue;  // nothing on the overlay plane
                if (code != lastCode) {
                    // A tile is selected again only when the code changes, across row ends too.
                    SelectObject(*source, TileOf(plane, code));
                    lastCode = code;
                }
                if (plane == 0)
                    BitBlt(*target, kSymbolSide * x, kSymbolSide * y, kSymbolSide, kSymbolSide,
                           *source, 0, 0, SRCCOPY);
                else if (source->SelectedBitmap())
                    AddTransparentPicture(*target, kSymbolSide * x, kSymbolSide * y, kSymbolSide,
                                          kSymbolSide, *source, 0, 0, TransparentColour);
            }
    }
    SelectObject(*source, nullptr);
    return surface;
}

void DrawMap(GameState& state, const ListBox& lstMap, Bitmap& picMap) {
    const MapCellTable cells = ReadSelectedMap(state, lstMap);
    state.MapCells = cells;
    auto drawn = RenderMap(state.MapCells);
    picMap = std::move(*drawn);
}

}  // namespace gf
