// Benchmarks of editing on the big game (IMG.1 of bench_export's 4433 images, MAP.1 of 100
// maps): undo and redo of a fill of every cell of a map, with the session's rereading of the
// edited archive; and Save as New Game Folder of one edited map against pack of the same edit.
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
#include "edit/ArchiveEdits.h"
#include "edit/EditHistory.h"
#include "edit/ImageEditing.h"
#include "edit/MapEditing.h"
#include "gamedata/GameFolder.h"
#include "modding/ModLayout.h"
#include "modding/Pack.h"
#include "modding/SaveGame.h"
#include "modding/TmxWriter.h"
#include "modding/Unpack.h"
#include "session/Session.h"
#include "session/SessionEdits.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kFrameSeconds = 0.016;
constexpr int kMaps = 100;

class EditFixture {
public:
    EditFixture() {
        game_ = scratch_.path("game");
        bench::writeBigDemoGame(game_);
        std::vector<MapCellTable> maps;
        const std::vector<MapCellTable> demoMaps = demo::demoGameMaps(1);
        for (int m = 0; m < kMaps; ++m) maps.push_back(demoMaps[static_cast<size_t>(m) % demoMaps.size()]);
        demo::writeBytes(joinPath(game_, mapArchiveName(1)), demo::buildMapArchive(maps));
        session_ = Session::open(GameFolder(game_), {});
        unpacked_ = scratch_.path("unpacked");
        unpackGame(game_, unpacked_, {});
        // The same one-map edit for the save and for pack: map 7 filled with one code.
        const EditedGame game = editedGameOf(session_);
        edit_ = fillRectangle(game, {1, 7}, EditPlanes::Both, 0, 0, 63, 63, 0x0203).edits;
        const std::string tmx = buildTmxMap(*edit_.maps.at({1, 7}), modTilesetName(1, 0), modTilesetName(1, 1));
        demo::writeBytes(joinPath(unpacked_, std::string(kMapsFolder) + "/" + modMapName(1, 7)), Bytes(tmx.begin(), tmx.end()));
    }
    const Session& session() const { return session_; }
    const GameEdits& edit() const { return edit_; }
    const std::string& unpacked() const { return unpacked_; }
    std::string fresh(const std::string& name) const { return scratch_.fresh(name); }

private:
    bench::ScratchFolder scratch_{"edit"};
    std::string game_, unpacked_;
    Session session_;
    GameEdits edit_;
};

EditFixture& fixture() {
    static EditFixture f;
    return f;
}

// Undo, then redo, of a fill of all 4096 cells of map 3, each with the session built on the
// edits it leaves, as the window shows them: the time of each, by manual timing.
void undoRedo(benchmark::State& state, bool redo) {
    const Session& start = fixture().session();
    EditHistory history([&](int32_t e, int32_t m) { return start.originalMap(e, m); });
    const EditedGame game = editedGameOf(start);
    history.record("Fill", fillRectangle(game, {1, 3}, EditPlanes::Both, 0, 0, 63, 63, 0x0A0B).edits);
    Session session = start.withEdits(history.edits());
    for (auto _ : state) {
        if (redo) {
            history.undo();
            session = session.withEdits(history.edits());
        }
        const auto begin = std::chrono::steady_clock::now();
        if (redo) history.redo();
        else history.undo();
        session = session.withEdits(history.edits());
        benchmark::DoNotOptimize(session.episode().maps.size());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!redo) {
            history.redo();
            session = session.withEdits(history.edits());
        }
    }
}
void BM_UndoFill(benchmark::State& state) { undoRedo(state, false); }
void BM_RedoFill(benchmark::State& state) { undoRedo(state, true); }
BENCHMARK(BM_UndoFill)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_RedoFill)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5)->Repetitions(5);

// Replace Image of one image of a group of 9, from the group read under the edits to the session
// built on the result: what the window does between the dialog's OK and the new picture.
void BM_ReplaceImage(benchmark::State& state) {
    const Session& start = fixture().session();
    IndexedImage image{64, 64, std::vector<uint8_t>(64 * 64, 5)};
    for (auto _ : state) {
        const Session edited = start.withEdits(replaceImage(editedGameOf(start), 1, 200, 3, image).edits);
        benchmark::DoNotOptimize(edited.episode().groups[200].images.size());
    }
}
BENCHMARK(BM_ReplaceImage)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

template <typename Prepare, typename Body>
void timed(benchmark::State& state, Prepare&& prepare, Body&& body) {
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Save as New Game Folder with map 7 edited: the session's edits placed, every file written.
void BM_SaveOneMap(benchmark::State& state) {
    std::string out;
    timed(state, [&] { out = fixture().fresh("saved"); }, [&] {
        const Session edited = fixture().session().withEdits(fixture().edit());
        saveGameFolder(edited.game().folder, out);
    });
}
BENCHMARK(BM_SaveOneMap)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

// The floor: pack of the unpacked folder with the same map edited in Tiled's file.
void BM_PackOneMap(benchmark::State& state) {
    std::string out;
    timed(state, [&] { out = fixture().fresh("packed"); }, [&] { packGame(fixture().unpacked(), out, {}); });
}
BENCHMARK(BM_PackOneMap)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    fixture();  // the game and its unpacked folder before any timing
    return gf::bench::runBenchmarks(argc, argv, [](const gf::bench::MedianReporter& r) {
        std::printf("\n4433 images of 64 x 64, %d maps, %u cores; medians:\n", kMaps, std::thread::hardware_concurrency());
        for (const auto& [name, what] : {std::pair<const char*, const char*>{"BM_UndoFill", "undo of a 4096-cell fill"},
                                         {"BM_RedoFill", "redo of a 4096-cell fill"}})
            if (const auto s = r.seconds(name))
                std::printf("  %-44s %8.2f ms  ratio %.3f against a frame of 16 ms (goal <= 1.0)\n", what, *s * 1000,
                            *s / kFrameSeconds);
        if (const auto s = r.seconds("BM_ReplaceImage"))
            std::printf("  %-44s %8.2f ms  ratio %.3f against a frame of 16 ms (no goal; for comparison)\n",
                        "Replace Image of a 64 x 64 image", *s * 1000, *s / kFrameSeconds);
        const auto save = r.seconds("BM_SaveOneMap"), pack = r.seconds("BM_PackOneMap");
        if (pack) std::printf("  %-44s %8.1f ms\n", "pack of one edited map (floor)", *pack * 1000);
        if (save && pack)
            std::printf("  %-44s %8.1f ms  ratio %.2f against pack (goal <= 1.0)\n", "Save as New Game Folder of one edited map",
                        *save * 1000, *save / *pack);
    });
}
