// Benchmark of the first-person view: a 640 x 400 frame of the largest demo map against a plain
// copy of a 640 x 400 palette image, on one core.
//
// The goal: a frame costs at most 25 copies. Every pixel of a frame is written at least once, and
// the walls and sprites fetch a texel for each, so a frame can never cost less than the copy.
// On a busy machine run it as bench_walk_view --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true: the ratio then comes from the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BenchSupport.h"
#include "demo/DemoGame.h"
#include "demo/DemoMaps.h"
#include "mapview/SymbolFiles.h"
#include "session/Session.h"
#include "walkview/WalkRenderer.h"
#include "walkview/WalkScene.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kGoal = 25.0;
constexpr int kAngles = 16;  // the frames look round the start in steps of 22.5 degrees

// The demo game written to a temporary folder and opened as the window opens it; the scene of
// its largest map: the one of every episode with the most cells that are no wall, so the most
// floor to cast over, seen from its start.
class WalkFixture {
public:
    WalkFixture() {
        const fs::path folder = fs::temp_directory_path() / ("gloamfell-bench-walk-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        demo::writeDemoGame(folder.u8string());
        demo::writeDemoSymbols(folder.u8string());
        int mostOpen = -1;
        for (int32_t number = kFirstEpisode; number <= kLastEpisode; ++number) {
            const Session session = Session::open(
                GameFolder(folder.u8string()),
                [&](int32_t episode) { return symbolFilePath(folder.u8string(), episode); }, number);
            for (size_t map = 0; map < session.episode().maps.size(); ++map) {
                WalkScene candidate = readWalkScene(session.game().folder, session.episode(), session.codeImages(),
                                                    session.game().palette, static_cast<int>(map));
                int open = 0;
                for (const uint16_t cell : candidate.cells) open += !candidate.textures.solid[cell & 0xFF];
                if (open <= mostOpen) continue;
                mostOpen = open;
                scene = std::move(candidate);
                name = "episode " + std::to_string(number) + ", map " + std::to_string(map);
            }
        }
        openCells = mostOpen;
        for (int i = 0; i < kMapCellCount; ++i)
            if (scene.cells[static_cast<size_t>(i)] >> 8 == demo::CodeStart) eye = eyeAtCell(i % kMapSide, i / kMapSide, 0);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    WalkScene scene;
    WalkEye eye;
    std::string name;
    int openCells = 0;
};

WalkFixture& fixture() {
    static WalkFixture fixture;
    return fixture;
}

void BM_WalkFrame(benchmark::State& st) {
    WalkFixture& f = fixture();
    WalkRenderer renderer(kWalkDefaultWidth, kWalkDefaultHeight);
    int turn = 0;
    for (auto _ : st) {
        WalkEye eye = f.eye;
        eye.angle = 360.0 * turn / kAngles;
        turn = (turn + 1) % kAngles;
        benchmark::DoNotOptimize(renderer.render(f.scene, eye).pixels.data());
    }
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

// The floor: one plain copy of a 640 x 400 palette image over another.
void BM_FloorCopy(benchmark::State& st) {
    IndexedImage finished{kWalkDefaultWidth, kWalkDefaultHeight, {}};
    finished.pixels.assign(static_cast<size_t>(kWalkDefaultWidth) * kWalkDefaultHeight, 7);
    IndexedImage image = finished;
    for (auto _ : st) {
        std::memcpy(image.pixels.data(), finished.pixels.data(), finished.pixels.size());
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorCopy)->Unit(benchmark::kMicrosecond);

void printRatios(const bench::MedianReporter& medians) {
    const auto floor = medians.seconds("BM_FloorCopy");
    const auto frame = medians.seconds("BM_WalkFrame");
    if (!floor || !frame || *floor <= 0) return;
    const WalkFixture& f = fixture();
    std::printf("BM_WalkFrame: %s (%d open cells), %d x %d: %.1f us per frame (%.0f frames per second), "
                "%.1f x the floor (a copy: %.2f us), goal at most %.0f x%s\n",
                f.name.c_str(), f.openCells, kWalkDefaultWidth, kWalkDefaultHeight, *frame * 1e6, 1.0 / *frame,
                *frame / *floor, *floor * 1e6, kGoal, *frame / *floor <= kGoal ? "" : "  ** over the goal **");
}

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv, printRatios); }
