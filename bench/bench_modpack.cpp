// Benchmark of making a mod package of a one-cell edit on the big episode, and of applying it,
// against the floor of one second the package commands aim well under.
#include <benchmark/benchmark.h>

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
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "modding/SaveGame.h"
#include "modpack/ApplyMods.h"
#include "modpack/GameDiff.h"
#include "modpack/ModPackage.h"
#include "session/Session.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

void saveEdited(const std::string& game, const GameEdits& edits, const std::string& out) {
    saveGameFolder(Session::open(GameFolder(game), {}).withEdits(edits).game().folder, out);
}

Bytes makeMod(const std::string& original, const std::string& edited) {
    const GameFolder game(original);
    return packageBytes(buildModPackage(game, diffGameFolders(game, GameFolder(edited)), {"bench", "", ""}, "1.0.0"),
                        loadPalette(game));
}

// The demo with IMG.1 the big episode's 511 groups of 4433 images, and a copy of it with one map
// cell changed.
class ModPackFixture {
public:
    ModPackFixture() {
        game_ = scratch_.path("game");
        bench::writeBigDemoGame(game_);
        MapCellTable cells = demo::demoGameMaps(1)[0];
        cells[2000] = static_cast<uint16_t>(cells[2000] ^ 1);
        GameEdits edits;
        edits.maps[{1, 0}] = std::make_shared<const MapCellTable>(cells);
        edited_ = scratch_.path("edited");
        saveEdited(game_, edits, edited_);
        package_ = makeMod(game_, edited_);
    }
    const std::string& game() const { return game_; }
    const std::string& edited() const { return edited_; }
    const Bytes& package() const { return package_; }
    std::string fresh(const std::string& name) const { return scratch_.fresh(name); }

private:
    bench::ScratchFolder scratch_{"modpack"};
    std::string game_, edited_;
    Bytes package_;
};

ModPackFixture& fixture() {
    static ModPackFixture f;
    return f;
}

// make-mod: both folders compared item by item (a group of the same bytes is not read), the
// original's files hashed, the package zipped.
void BM_MakeModOneCell(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(makeMod(fixture().game(), fixture().edited()));
}
BENCHMARK(BM_MakeModOneCell)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// apply: the package read and checked, the game's items compared, the new game folder written.
void BM_ApplyOneCell(benchmark::State& state) {
    for (auto _ : state) {
        const std::string out = fixture().fresh("applied");
        const auto start = std::chrono::steady_clock::now();
        const ModApplyPlan plan = planModApply(GameFolder(fixture().game()), {readModPackage(fixture().package(), "bench.gfmod")});
        saveEdited(fixture().game(), plan.edits, out);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_ApplyOneCell)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return gf::bench::runBenchmarks(argc, argv, [](const gf::bench::MedianReporter& r) {
        constexpr double kFloor = 1.0;
        std::printf("\nIMG.1 of 4433 images of 64 x 64 (%ju bytes), every game file hashed, %u cores; medians:\n",
                    static_cast<uintmax_t>(fs::file_size(fs::path(fixture().game()) / "IMG.1")),
                    std::thread::hardware_concurrency());
        std::printf("  package of a one-cell edit: %zu bytes (goal: a few KB)\n", fixture().package().size());
        auto line = [&](const char* name, const char* what, double goal) {
            if (const auto s = r.seconds(name))
                std::printf("  %-36s %8.1f ms  ratio %.3f against 1 s (goal <= %.2f)\n", what, *s * 1000, *s / kFloor, goal);
        };
        line("BM_MakeModOneCell", "make-mod of a one-cell edit", 0.25);
        line("BM_ApplyOneCell", "apply of it into a new game folder", 0.5);
    });
}
