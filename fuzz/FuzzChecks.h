// The fuzz targets' checks of what a reader gave against the input's bytes, each aborting on a
// mismatch. They are built without comparison tracing: their loops run over every cell or pixel
// and tell the fuzzer nothing about the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/MapArchive.h"
#include "image/Image.h"

namespace gf::fuzz {

// Every map of the directory sits at its place behind the count, one record long.
void checkMapDirectory(const MapDirectory& maps);
// The cells of map m are the two bytes per cell the input holds for it, zero past its end.
void checkMapCells(const MapCellTable& cells, const uint8_t* data, size_t size, size_t m);
// With the default symbols, a cell's tile is black exactly when the cell is 0 on both planes.
void checkDefaultDrawing(const MapCellTable& cells, const RgbImage& surface);
// Column x, row y of the image is byte height * x + y of its pixels in the input.
void checkColumnsAsRows(const IndexedImage& image, const uint8_t* columns);
// True when all count bytes at bytes are 0.
bool allZero(const uint8_t* bytes, size_t count);
// True when the count bytes at a and at b are the same.
bool sameBytes(const uint8_t* a, const uint8_t* b, size_t count);

}  // namespace gf::fuzz
