// Benchmarks of map drawing (worst case, overlay-free, with the read, one plane hidden, zoomed, 14 x 14 tiles) against bare tile copies.
//
// On a busy machine run it as bench_map --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true: the floor and the drawings are then measured side
// by side, and the ratios come from the medians.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "demo/ArchiveBuilder.h"
#include "gamedata/Episode.h"
#include "gamedata/GameFolder.h"
#include "gamedata/MapArchive.h"
#include "image/Image.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"
#include "mapview/TileSource.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

// The goals, as multiples of the tile-copy floor.
constexpr double kWorstCaseGoal = 3.0;
constexpr double kOverlayFreeGoal = 1.5;

// The factor of the zoomed render: 448 x 448 becomes 2688 x 2688.
constexpr int kZoom = 6;

// A temporary folder holding Episode1.gfm (all 512 codes defined) and MAP.1 with two maps:
// map 0 the worst case (every plane-1 cell non-zero, no two neighbours alike), map 1 the same
// plane 0 with plane 1 empty.
class MapFixture {
public:
    MapFixture() {
        folder_ = fs::temp_directory_path() / ("gloamfell-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);

        std::string text;
        for (int plane = 0; plane < 2; ++plane) {
            text += "[Plane " + std::to_string(plane) + "]\r\n";
            for (int code = 0; code < 256; ++code) {
                // Plane-1 tiles are half black (transparent), so the overlay does real work.
                std::string pattern;
                for (int k = 0; k < 49; ++k)
                    pattern += "0123456789ABCDEF"[plane == 1 && k % 2 == 0 ? 0 : (code + k) % 16];
                text += std::to_string(code) + "=T," + pattern + ",Symbol " + std::to_string(code) + "\r\n";
            }
        }
        symbolPath = symbolFilePath(folder_.u8string(), 1);
        demo::writeBytes(symbolPath, Bytes(text.begin(), text.end()));
        symbols.load(symbolPath);

        for (int i = 0; i < kMapCellCount; ++i) {
            const auto plane0 = static_cast<uint8_t>((i * 7) % 256);
            const auto plane1 = static_cast<uint8_t>(1 + i % 255);  // never 0, differs from both neighbours
            worst[static_cast<size_t>(i)] = demo::cell(plane0, plane1);
            empty[static_cast<size_t>(i)] = demo::cell(plane0, 0);
        }
        demo::writeBytes((folder_ / mapArchiveName(1)).u8string(), demo::buildMapArchive({worst, empty}));
        game = GameFolder(folder_.u8string());
        episode.number = 1;
        episode.maps = loadMapDirectory(game, 1);
    }
    ~MapFixture() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    GameFolder game;
    Episode episode;
    SymbolSet symbols;
    std::string symbolPath;
    MapCellTable worst{}, empty{};
    RgbImage surface;

private:
    fs::path folder_;
};

MapFixture& fixture() {
    static MapFixture fixture;
    return fixture;
}

// The fixture's symbols at twice their size, 14 x 14: a tile source of another side, drawn by the
// renderer's loop for any side.
class DoubledSymbols : public TileSource {
public:
    explicit DoubledSymbols(const SymbolSet& symbols) : symbols_(symbols) {
        for (int plane = 0; plane < kSymbolPlanes; ++plane)
            for (int code = 0; code < kCellCodes; ++code)
                tiles_[static_cast<size_t>(plane)][static_cast<size_t>(code)] =
                    scaled(symbols.symbol(plane, code).tile, 2);
    }
    int tileSide() const override { return 2 * kSymbolSide; }
    MapTile tile(int plane, int code) const override {
        MapTile tile = symbols_.tile(plane, code);
        if (tile.image) tile.image = &tiles_[static_cast<size_t>(plane)][static_cast<size_t>(code)];
        return tile;
    }

private:
    const SymbolSet& symbols_;
    std::array<std::array<RgbImage, kCellCodes>, kSymbolPlanes> tiles_;
};

// Drawing a map's cells into the viewer's 448 x 448 surface: the work the goals are set for.
void BM_DrawMapWorstCase(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) {
        renderMapInto(f.surface, f.worst, f.symbols);
        benchmark::DoNotOptimize(f.surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawMapWorstCase)->Unit(benchmark::kMillisecond);

void BM_DrawMapPlaneOneEmpty(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) {
        renderMapInto(f.surface, f.empty, f.symbols);
        benchmark::DoNotOptimize(f.surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawMapPlaneOneEmpty)->Unit(benchmark::kMillisecond);

// The worst case with tiles of 14 x 14: four times the pixels of the symbols' drawing.
void BM_DrawMapWorstCaseDoubledTiles(benchmark::State& st) {
    MapFixture& f = fixture();
    const DoubledSymbols tiles(f.symbols);
    RgbImage surface;
    for (auto _ : st) {
        renderMapInto(surface, f.worst, tiles);
        benchmark::DoNotOptimize(surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawMapWorstCaseDoubledTiles)->Unit(benchmark::kMillisecond);

// As the viewer does on selecting a map: the cells read from MAP.1 of the game folder, then drawn.
void BM_ReadAndDrawMapWorstCase(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) {
        drawMap(f.game, f.episode, 0, f.symbols, f.surface);
        benchmark::DoNotOptimize(f.surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadAndDrawMapWorstCase)->Unit(benchmark::kMillisecond);

void BM_ReadAndDrawMapPlaneOneEmpty(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) {
        drawMap(f.game, f.episode, 1, f.symbols, f.surface);
        benchmark::DoNotOptimize(f.surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadAndDrawMapPlaneOneEmpty)->Unit(benchmark::kMillisecond);

// The part of drawMap that reads the cells from MAP.1.
void BM_ReadMap(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) benchmark::DoNotOptimize(readEpisodeMap(f.game, f.episode, 0));
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMicrosecond);

// A new image of the worst-case cells with plane 1 hidden, and with plane 0 hidden.
void BM_RenderMapPlaneOneHidden(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) benchmark::DoNotOptimize(renderMap(f.worst, f.symbols, MapPlanes{true, false}));
}
BENCHMARK(BM_RenderMapPlaneOneHidden)->Unit(benchmark::kMillisecond);

void BM_RenderMapPlaneZeroHidden(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) benchmark::DoNotOptimize(renderMap(f.worst, f.symbols, MapPlanes{false, true}));
}
BENCHMARK(BM_RenderMapPlaneZeroHidden)->Unit(benchmark::kMillisecond);

// A new image of the worst-case cells, enlarged six times (2688 x 2688).
void BM_RenderMapZoomed(benchmark::State& st) {
    MapFixture& f = fixture();
    for (auto _ : st) benchmark::DoNotOptimize(scaled(renderMap(f.worst, f.symbols), kZoom));
}
BENCHMARK(BM_RenderMapZoomed)->Unit(benchmark::kMillisecond);

// The floor: 4096 plain 7 x 7 copies of one tile into a 448 x 448 image, seven row copies each.
void BM_FloorTileCopies(benchmark::State& st) {
    const RgbImage& tile = fixture().symbols.symbol(0, 1).tile;
    RgbImage surface(kMapPixels, kMapPixels);
    for (auto _ : st) {
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x)
                for (int row = 0; row < kSymbolSide; ++row)
                    std::memcpy(surface.row(kSymbolSide * y + row) + kSymbolSide * x, tile.row(row),
                                sizeof(Colour) * kSymbolSide);
        benchmark::DoNotOptimize(surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorTileCopies)->Unit(benchmark::kMillisecond);

// The same 4096 copies through copyRect, which clips every block.
void BM_CopyRectTiles(benchmark::State& st) {
    const RgbImage& tile = fixture().symbols.symbol(0, 1).tile;
    RgbImage surface(kMapPixels, kMapPixels);
    for (auto _ : st) {
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x)
                copyRect(surface, kSymbolSide * x, kSymbolSide * y, tile, 0, 0, kSymbolSide, kSymbolSide);
        benchmark::DoNotOptimize(surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRectTiles)->Unit(benchmark::kMillisecond);

void BM_CopyKeyedOneTile(benchmark::State& st) {
    const RgbImage& tile = fixture().symbols.symbol(1, 5).tile;
    RgbImage surface(kMapPixels, kMapPixels);
    for (auto _ : st) {
        copyKeyed(surface, 14, 14, tile, 0, 0, kSymbolSide, kSymbolSide, kTransparentColour);
        benchmark::DoNotOptimize(surface.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyKeyedOneTile)->Unit(benchmark::kMicrosecond);

void BM_LoadSymbolSetAll512(benchmark::State& st) {
    MapFixture& f = fixture();
    SymbolSet symbols;
    for (auto _ : st) benchmark::DoNotOptimize(symbols.load(f.symbolPath));
}
BENCHMARK(BM_LoadSymbolSetAll512)->Unit(benchmark::kMillisecond);

// Every map drawing against the floor, with the goals where set.
void printRatios(const bench::MedianReporter& medians) {
    const auto floor = medians.seconds("BM_FloorTileCopies");
    if (!floor || *floor <= 0) return;
    struct Line {
        const char* name;
        double goal;  // 0: no goal, a figure for the record
    };
    const Line lines[] = {
        {"BM_DrawMapWorstCase", kWorstCaseGoal},
        {"BM_DrawMapPlaneOneEmpty", kOverlayFreeGoal},
        {"BM_DrawMapWorstCaseDoubledTiles", 0},
        {"BM_ReadAndDrawMapWorstCase", 0},
        {"BM_ReadAndDrawMapPlaneOneEmpty", 0},
        {"BM_RenderMapPlaneOneHidden", 0},
        {"BM_RenderMapPlaneZeroHidden", 0},
        {"BM_RenderMapZoomed", 0},
        {"BM_CopyRectTiles", 0},
    };
    for (const Line& line : lines) {
        const auto seconds = medians.seconds(line.name);
        if (!seconds) continue;
        const double ratio = *seconds / *floor;
        std::printf("%s: %.3f ms per map, %.2f x the floor (%.3f ms)", line.name, *seconds * 1e3, ratio, *floor * 1e3);
        if (line.goal > 0) std::printf(", goal %.1f x: %s", line.goal, ratio <= line.goal ? "met" : "MISSED");
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, printRatios); }
