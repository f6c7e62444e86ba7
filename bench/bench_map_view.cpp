// Benchmarks of the map viewer's redraws at the largest zoom: a zoom step, a plane toggle, the grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "demo/ArchiveBuilder.h"
#include "gamedata/MapArchive.h"
#include "mapview/MapView.h"
#include "mapview/SymbolSet.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kFrameSeconds = 0.016;  // one frame at 60 Hz, the goal of every redraw

// The worst case of bench_map: all 512 codes defined, every plane-1 cell non-zero and no two
// neighbours alike, plane-1 tiles half black so the overlay does real work.
class ViewFixture {
public:
    ViewFixture() {
        const fs::path folder =
            fs::temp_directory_path() / ("gloamfell-bench-view-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        std::string text;
        for (int plane = 0; plane < 2; ++plane) {
            text += "[Plane " + std::to_string(plane) + "]\r\n";
            for (int code = 0; code < 256; ++code) {
                std::string pattern;
                for (int k = 0; k < 49; ++k)
                    pattern += "0123456789ABCDEF"[plane == 1 && k % 2 == 0 ? 0 : (code + k) % 16];
                text += std::to_string(code) + "=T," + pattern + ",Symbol " + std::to_string(code) + "\r\n";
            }
        }
        const std::string path = (folder / "Episode1.gfm").u8string();
        demo::writeBytes(path, Bytes(text.begin(), text.end()));
        symbols.load(path);
        std::error_code ec;
        fs::remove_all(folder, ec);
        for (int i = 0; i < kMapCellCount; ++i)
            cells[static_cast<size_t>(i)] =
                demo::cell(static_cast<uint8_t>((i * 7) % 256), static_cast<uint8_t>(1 + i % 255));
    }

    SymbolSet symbols;
    MapCellTable cells{};
};

ViewFixture& fixture() {
    static ViewFixture fixture;
    return fixture;
}

MapView viewAt(int zoom, MapPlanes planes = {}, bool grid = false) {
    MapView view;
    view.zoom = zoom;
    view.planes = planes;
    view.grid = grid;
    return view;
}

// Zoom 5 -> 6: the whole drawing at the new zoom.
void BM_ZoomStepTo6(benchmark::State& st) {
    ViewFixture& f = fixture();
    RgbImage image = renderMapView(f.cells, f.symbols, viewAt(5));
    for (auto _ : st) {
        renderMapView(f.cells, f.symbols, viewAt(6), image);
        benchmark::DoNotOptimize(image.pixels().data());
        st.PauseTiming();
        renderMapView(f.cells, f.symbols, viewAt(5), image);  // the window holds the 5x drawing before the step
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ZoomStepTo6)->Unit(benchmark::kMillisecond);

// Plane 1 hidden and shown again in turn, at 6x.
void BM_PlaneToggleAt6(benchmark::State& st) {
    ViewFixture& f = fixture();
    bool plane1 = false;
    RgbImage image = renderMapView(f.cells, f.symbols, viewAt(6));
    for (auto _ : st) {
        renderMapView(f.cells, f.symbols, viewAt(6, {true, plane1}), image);
        benchmark::DoNotOptimize(image.pixels().data());
        plane1 = !plane1;
    }
}
BENCHMARK(BM_PlaneToggleAt6)->Unit(benchmark::kMillisecond);

// The grid switched on at 6x.
void BM_GridOnAt6(benchmark::State& st) {
    ViewFixture& f = fixture();
    RgbImage image = renderMapView(f.cells, f.symbols, viewAt(6));
    for (auto _ : st) {
        renderMapView(f.cells, f.symbols, viewAt(6, {}, true), image);
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(BM_GridOnAt6)->Unit(benchmark::kMillisecond);

// The floor: one plain copy of a finished 2688 x 2688 drawing over another, the least any redraw
// of the whole 6x drawing costs.
void BM_FloorCopy6x(benchmark::State& st) {
    const RgbImage finished(mapViewSide(6), mapViewSide(6), kWhite);
    RgbImage image(mapViewSide(6), mapViewSide(6));
    for (auto _ : st) {
        std::memcpy(image.pixels().data(), finished.pixels().data(), sizeof(Colour) * finished.pixels().size());
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(BM_FloorCopy6x)->Unit(benchmark::kMillisecond);

// Every redraw against the floor and against one frame.
void printRatios(const bench::MedianReporter& medians) {
    const auto floor = medians.seconds("BM_FloorCopy6x");
    if (!floor || *floor <= 0) return;
    for (const char* name : {"BM_ZoomStepTo6", "BM_PlaneToggleAt6", "BM_GridOnAt6"}) {
        const auto seconds = medians.seconds(name);
        if (!seconds) continue;
        std::printf("%s: %.3f ms per redraw, %.1f x the floor (%.3f ms), %.2f of a 16 ms frame%s\n", name,
                    *seconds * 1e3, *seconds / *floor, *floor * 1e3, *seconds / kFrameSeconds,
                    *seconds < kFrameSeconds ? "" : "  ** over the goal **");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, printRatios); }
