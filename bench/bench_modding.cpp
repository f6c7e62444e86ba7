// Benchmark of unpack and pack of a full episode against the PNG Export All of the same images.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "BenchSupport.h"
#include "BigEpisode.h"
#include "ScratchFolder.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "export/ExportAll.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "modding/Pack.h"
#include "modding/Unpack.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

// The big episode of bench_export (BigEpisode.h), with the demo's palette, interface index, sound
// archive and maps beside it.

class ModFixture {
public:
    ModFixture() {
        game_ = scratch_.path("game");
        bench::writeBigDemoGame(game_);
        for (int32_t e : {2, 3})
            for (const std::string& name : {imageArchiveName(e), mapArchiveName(e)}) fs::remove(fs::path(game_) / name);
        loaded_.folder = GameFolder(game_);
        loaded_.palette = loadPalette(loaded_.folder);
        episode_.number = 1;
        episode_.groups = loadImageDirectory(loaded_.folder, 1);
        unpacked_ = scratch_.path("unpacked");
        unpackGame(game_, unpacked_, {});
    }
    const std::string& game() const { return game_; }
    const std::string& unpacked() const { return unpacked_; }
    const Game& loaded() const { return loaded_; }
    const Episode& episode() const { return episode_; }
    std::string fresh(const std::string& name) const { return scratch_.fresh(name); }

private:
    bench::ScratchFolder scratch_{"modding"};
    std::string game_, unpacked_;
    Game loaded_;      // the game as Export All is given it
    Episode episode_;
};

ModFixture& fixture() {
    static ModFixture f;
    return f;
}

template <typename Prepare, typename Body>
void timed(benchmark::State& state, Prepare&& prepare, Body&& body) {
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The floor: Export All of the episode's images as PNG into an empty folder.
void BM_ExportAllPng(benchmark::State& state) {
    std::string out;
    timed(state, [&] { out = fixture().fresh("export"), fs::create_directory(out); }, [&] {
        ExportAllOptions o;
        o.format = ImageFormat::Png;
        exportAllImages(fixture().loaded(), fixture().episode(), out, o);
    });
}
BENCHMARK(BM_ExportAllPng)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

// Unpack of the whole game: the images as PNG, the maps, the sounds, the kept files, the manifest.
void BM_Unpack(benchmark::State& state) {
    std::string out;
    timed(state, [&] { out = fixture().fresh("unpack"); }, [&] { unpackGame(fixture().game(), out, {}); });
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

// Pack of the folder as unpack left it: every file read and its fingerprint compared.
void BM_PackUnedited(benchmark::State& state) {
    std::string out;
    timed(state, [&] { out = fixture().fresh("pack"); }, [&] { packGame(fixture().unpacked(), out, {}); });
}
BENCHMARK(BM_PackUnedited)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    fixture();  // the game and one unpacked folder before any timing
    return gf::bench::runBenchmarks(argc, argv, [](const gf::bench::MedianReporter& r) {
        const auto floor = r.seconds("BM_ExportAllPng");
        std::printf("\n4433 images of 64 x 64, %u cores; medians:\n", std::thread::hardware_concurrency());
        if (floor) std::printf("  %-40s %8.1f ms\n", "PNG Export All of the images (floor)", *floor * 1000);
        auto line = [&](const char* name, const char* what, double goal) {
            const auto s = r.seconds(name);
            if (s && floor)
                std::printf("  %-40s %8.1f ms  ratio %.2f against the export (goal <= %.1f)\n", what, *s * 1000,
                            *s / *floor, goal);
        };
        line("BM_Unpack", "unpack of the game", 1.5);
        line("BM_PackUnedited", "pack of the unedited folder", 1.0);
    });
}
