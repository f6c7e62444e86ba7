// Benchmarks of map drawing (worst case, overlay-free, bare tile copies) and symbol loading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "demo/ArchiveBuilder.h"
#include "gamedata/GameSession.h"
#include "gamedata/ListItem.h"
#include "gamedata/MapArchive.h"
#include "gamedata/AppInfo.h"
#include "mapview/MapRenderer.h"
#include "mapview/SymbolSet.h"
#include "image/Image.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

// A temporary folder holding Episode1.gfm (all 512 codes defined) and MAP.1 with two maps:
// map 0 the worst case (every plane-1 cell non-zero, no two neighbours alike), map 1 the same
// plane 0 with plane 1 empty.
class MapFixture {
public:
    MapFixture() {
        folder_ = fs::temp_directory_path() / ("gloamfell-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        Program().folder = folder_.u8string();
        initColourTable();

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
        symbolFile_ = Bytes(text.begin(), text.end());
        demo::writeBytes((folder_ / "Episode1.gfm").u8string(), symbolFile_);
        loadMapSymbols(1);

        MapCellTable worst{}, empty{};
        for (int i = 0; i < kMapCellCount; ++i) {
            const auto plane0 = static_cast<uint8_t>((i * 7) % 256);
            const auto plane1 = static_cast<uint8_t>(1 + i % 255);  // never 0, differs from both neighbours
            worst[static_cast<size_t>(i)] = demo::cell(plane0, plane1);
            empty[static_cast<size_t>(i)] = demo::cell(plane0, 0);
        }
        demo::writeBytes((folder_ / "MAP.1").u8string(), demo::buildMapArchive({worst, empty}));
        state.folder = folder_.u8string();
        state.episode = 1;
        loadMapList(state, lstMap);
    }
    ~MapFixture() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    GameSession state;
    MemoryListBox lstMap;
    Bitmap picMap{kMapPixels, kMapPixels, false};

private:
    fs::path folder_;
    Bytes symbolFile_;
};

MapFixture& fixture() {
    static MapFixture fixture;
    return fixture;
}

void BM_DrawMapWorstCase(benchmark::State& st) {
    MapFixture& f = fixture();
    f.lstMap.Select(0);
    for (auto _ : st) {
        drawMap(f.state, f.lstMap, f.picMap);
        benchmark::DoNotOptimize(f.picMap.pixels().data());
    }
}
BENCHMARK(BM_DrawMapWorstCase)->Unit(benchmark::kMillisecond);

void BM_DrawMapPlaneOneEmpty(benchmark::State& st) {
    MapFixture& f = fixture();
    f.lstMap.Select(1);
    for (auto _ : st) {
        drawMap(f.state, f.lstMap, f.picMap);
        benchmark::DoNotOptimize(f.picMap.pixels().data());
    }
}
BENCHMARK(BM_DrawMapPlaneOneEmpty)->Unit(benchmark::kMillisecond);

// The floor: 4096 plain 7 x 7 SRCCOPY copies of one tile into a 448 x 448 surface.
void BM_FloorTileCopies(benchmark::State& st) {
    MapFixture& f = fixture();
    auto surface = CreateCompatibleBitmap(nullptr, kMapPixels, kMapPixels);
    auto dest = CreateCompatibleDC(nullptr);
    auto src = CreateCompatibleDC(nullptr);
    SelectObject(*dest, surface.get());
    SelectObject(*src, Symbols[0][1].Picture->Handle());
    (void)f;
    for (auto _ : st) {
        for (int y = 0; y < kMapSide; ++y)
            for (int x = 0; x < kMapSide; ++x) BitBlt(*dest, 7 * x, 7 * y, 7, 7, *src, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(surface->pixels().data());
    }
}
BENCHMARK(BM_FloorTileCopies)->Unit(benchmark::kMillisecond);

void BM_AddTransparentPictureOneTile(benchmark::State& st) {
    MapFixture& f = fixture();
    auto dest = CreateCompatibleDC(nullptr);
    auto src = CreateCompatibleDC(nullptr);
    SelectObject(*dest, &f.picMap);
    SelectObject(*src, Symbols[1][5].Picture->Handle());
    for (auto _ : st) {
        AddTransparentPicture(*dest, 14, 14, 7, 7, *src, 0, 0, TransparentColour);
        benchmark::DoNotOptimize(f.picMap.pixels().data());
    }
}
BENCHMARK(BM_AddTransparentPictureOneTile)->Unit(benchmark::kMicrosecond);

void BM_LoadMapSymbolsAll512(benchmark::State& st) {
    fixture();
    for (auto _ : st) benchmark::DoNotOptimize(loadMapSymbols(1));
}
BENCHMARK(BM_LoadMapSymbolsAll512)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the worst case and the overlay-free map against the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Each run's time per iteration; with repetitions, the median wins.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            seconds_[r.run_name.function_name] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = seconds_.find("BM_FloorTileCopies");
        if (floor == seconds_.end() || floor->second <= 0) return;
        for (const char* name : {"BM_DrawMapWorstCase", "BM_DrawMapPlaneOneEmpty"}) {
            const auto it = seconds_.find(name);
            if (it == seconds_.end()) continue;
            std::printf("%s: %.3f ms per map, %.1f x the floor (%.3f ms)\n", name, it->second * 1e3,
                        it->second / floor->second, floor->second * 1e3);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
