// Benchmark of Export All images on a large episode: into an empty folder, over an identical and
// over a changed earlier export, against copying its output folder and against plain writes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BigEpisode.h"
#include "demo/ArchiveBuilder.h"
#include "export/Export.h"
#include "export/ExportAll.h"
#include "gamedata/Episode.h"
#include "gamedata/Game.h"
#include "gamedata/GameFolder.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListItem.h"
#include "gamedata/PaletteFiles.h"
#include "picture/BitmapFile.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

using bench::imagesIn;

// A game folder whose IMG.1 fills all 511 groups with 8 or 9 images of 64 x 64 (4433 images),
// loaded the way the window has it before Export All: palette and group directory read.
class ExportFixture {
public:
    ExportFixture() {
        root_ = fs::temp_directory_path() / ("gloamfell-bench-export-" + std::to_string(std::random_device{}()));
        gameFolder_ = (root_ / "game").u8string();
        fs::create_directories(gameFolder_);

        std::array<demo::Rgb, 256> colours{};
        for (size_t i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
        demo::writeBytes(joinPath(gameFolder_, "GAME.PAL"), demo::buildPaletteFile(colours));

        demo::writeBytes(joinPath(gameFolder_, imageArchiveName(1)), demo::buildImageArchive(bench::bigEpisodeGroups()));

        game_.folder = GameFolder(gameFolder_);
        game_.palette = loadPalette(game_.folder);
        episode_.number = 1;
        episode_.groups = loadImageDirectory(game_.folder, 1);

        // The same files Export All writes, built once, for the plain-write floor, and one export
        // on disk for the copy floor to copy.
        for (int g = 1; g < kGroupCount; ++g)
            for (int k = 0; k < imagesIn(g); ++k)
                files_.push_back({pictureFileName(1, g, k),
                                  bitmapFile(readEpisodeImage(game_.folder, episode_, g, k), game_.palette)});
        source_ = folder("source");
        exportAllImages(game_, episode_, source_);

        // The same episode under other colours: every file it writes differs from the game's
        // (in its colour table, near the start).
        changedGame_ = game_;
        for (auto& colour : changedGame_.palette) colour[0] = static_cast<uint8_t>(colour[0] ^ 0x5A);
    }
    ~ExportFixture() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const Game& game() const { return game_; }
    const Game& changedGame() const { return changedGame_; }
    const Episode& episode() const { return episode_; }
    const std::string& source() const { return source_; }
    const std::vector<std::pair<std::string, Bytes>>& files() const { return files_; }

    // An empty folder of that name under the fixture's root (emptied when it exists).
    std::string folder(const std::string& name) const {
        const fs::path path = root_ / name;
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path);
        return path.u8string();
    }
    std::string existingFolder(const std::string& name) const {
        fs::create_directories(root_ / name);
        return (root_ / name).u8string();
    }

    // Brings what the preparation of a run wrote or removed to the disk, so that the flush of the
    // run timed next does not pay for it.
    void settle() const {
        const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }

private:
    fs::path root_;
    std::string gameFolder_, source_;
    Game game_, changedGame_;
    Episode episode_;
    std::vector<std::pair<std::string, Bytes>> files_;
};

ExportFixture& fixture() {
    static ExportFixture fixture;
    return fixture;
}

// The median seconds of one run of each benchmark, for the ratios printed at the end: other work on
// the machine lengthens single runs, the median keeps them out.
struct Figures {
    double fresh = 0, overIdentical = 0, overChanged = 0, sequential = 0, png = 0, copyFloor = 0, copyFlushedFloor = 0,
           plainFloor = 0;
    double pairedRatio = 0;  // median of export / copy over pairs run back to back
    size_t pairs = 0;
    // Medians over turns of a fresh export and the two over an earlier one, run back to back.
    double identicalInTurns = 0, changedInTurns = 0;
    size_t turns = 0;
} g_figures;

// Times body once per iteration; prepare runs before each, outside the time.
template <typename Prepare, typename Body>
void timed(benchmark::State& state, double& median, Prepare&& prepare, Body&& body) {
    std::vector<double> runs;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    std::sort(runs.begin(), runs.end());
    median = runs.empty() ? 0 : runs[runs.size() / 2];
    state.SetItemsProcessed(static_cast<int64_t>(runs.size() * fixture().files().size()));
}

ExportAllOptions options(ImageFormat format, unsigned threads) {
    ExportAllOptions o;
    o.format = format;
    o.threads = threads;
    return o;
}

// Export All as the window and the command-line tool run it, into an empty folder, as `cp -r`
// writes into a new one.
void BM_ExportAllImages(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.fresh,
          [&] {
              out = fixture().folder("out");
              fixture().settle();
          },
          [&] { exportAllImages(fixture().game(), fixture().episode(), out); });
}
BENCHMARK(BM_ExportAllImages)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The same over the files of an identical earlier run: each file is compared with the one there
// and left alone.
void BM_ExportAllOverIdenticalExport(benchmark::State& state) {
    const std::string out = fixture().existingFolder("over");
    exportAllImages(fixture().game(), fixture().episode(), out);
    fixture().settle();
    timed(state, g_figures.overIdentical, [] {}, [&] { exportAllImages(fixture().game(), fixture().episode(), out); });
}
BENCHMARK(BM_ExportAllOverIdenticalExport)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Over an earlier run whose every file differs: each replaced as a whole, the new contents flushed
// to the disk before they take the old names, and the old files' blocks freed.
void BM_ExportAllOverChangedExport(benchmark::State& state) {
    const std::string out = fixture().existingFolder("changed");
    timed(state, g_figures.overChanged,
          [&] {
              exportAllImages(fixture().changedGame(), fixture().episode(), out);
              fixture().settle();
          },
          [&] { exportAllImages(fixture().game(), fixture().episode(), out); });
}
BENCHMARK(BM_ExportAllOverChangedExport)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The three in turns, each turn back to back, so that other work on the machine weighs on all of
// them alike: the medians of the turns' ratios are the figures for the goal.
void BM_FreshAndOverEarlierInTurns(benchmark::State& state) {
    std::vector<double> identical, changed;
    const auto seconds = [](auto&& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const std::string over = fixture().existingFolder("turns-over");
    for (auto _ : state) {
        const std::string fresh = fixture().folder("turns-fresh");
        fixture().settle();
        const double freshSeconds = seconds([&] { exportAllImages(fixture().game(), fixture().episode(), fresh); });
        fixture().settle();
        const double identicalSeconds = seconds([&] { exportAllImages(fixture().game(), fixture().episode(), fresh); });
        exportAllImages(fixture().changedGame(), fixture().episode(), over);
        fixture().settle();
        const double changedSeconds = seconds([&] { exportAllImages(fixture().game(), fixture().episode(), over); });
        state.SetIterationTime(freshSeconds + identicalSeconds + changedSeconds);
        identical.push_back(identicalSeconds / freshSeconds);
        changed.push_back(changedSeconds / freshSeconds);
    }
    std::sort(identical.begin(), identical.end());
    std::sort(changed.begin(), changed.end());
    g_figures.turns = identical.size();
    g_figures.identicalInTurns = identical.empty() ? 0 : identical[identical.size() / 2];
    g_figures.changedInTurns = changed.empty() ? 0 : changed[changed.size() / 2];
}
BENCHMARK(BM_FreshAndOverEarlierInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(6.0);

// On one thread, to show what the cores add.
void BM_ExportAllOneThread(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.sequential, [&] { out = fixture().folder("out"); },
          [&] { exportAllImages(fixture().game(), fixture().episode(), out, options(ImageFormat::Bmp, 1)); });
}
BENCHMARK(BM_ExportAllOneThread)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void BM_ExportAllPng(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.png, [&] { out = fixture().folder("out"); },
          [&] { exportAllImages(fixture().game(), fixture().episode(), out, options(ImageFormat::Png, 0)); });
}
BENCHMARK(BM_ExportAllPng)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The `cp -r` floor: the folder one export wrote copied into an empty folder, file by file in
// directory order, each with open, read, close and a create, write, close of the copy.
bool copyFolder(const std::string& from, const std::string& to) {
    static std::vector<char> buffer(1 << 17);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().u8string();
        const int in = ::open(entry.path().c_str(), O_RDONLY);
        const int copy = ::open(joinPath(to, name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (in < 0 || copy < 0) return false;
        ssize_t n;
        while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(copy, buffer.data(), static_cast<size_t>(n)) != n) return false;
        ::close(in);
        ::close(copy);
    }
    return true;
}

void BM_CopyFolderFloor(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.copyFloor,
          [&] {
              out = fixture().folder("copy");
              fixture().settle();
          },
          [&] {
              if (!copyFolder(fixture().source(), out)) state.SkipWithError("cannot copy the export folder");
          });
}
BENCHMARK(BM_CopyFolderFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The copy brought to the disk as Export All brings its files (`cp -r` and `sync -f`): the floor
// for writes that a power loss cannot leave torn.
void BM_CopyFolderAndFlushFloor(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.copyFlushedFloor,
          [&] {
              out = fixture().folder("copy");
              fixture().settle();
          },
          [&] {
              if (!copyFolder(fixture().source(), out)) state.SkipWithError("cannot copy the export folder");
              fixture().settle();
          });
}
BENCHMARK(BM_CopyFolderAndFlushFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Export All and the flushed copy floor in turns, each pair timed back to back, so that other work
// on the machine weighs on both alike: the median of the pairs' ratios is the figure for the goal.
// Export All brings every file to the disk before it takes its name, so its floor is a copy that
// is brought to the disk too.
void BM_ExportThenCopyInTurns(benchmark::State& state) {
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::string out = fixture().folder("turns-export");
        fixture().settle();
        auto start = std::chrono::steady_clock::now();
        exportAllImages(fixture().game(), fixture().episode(), out);
        const double exportSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string copy = fixture().folder("turns-copy");
        fixture().settle();
        start = std::chrono::steady_clock::now();
        if (!copyFolder(fixture().source(), copy)) state.SkipWithError("cannot copy the export folder");
        fixture().settle();
        const double copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(exportSeconds + copySeconds);
        ratios.push_back(exportSeconds / copySeconds);
    }
    std::sort(ratios.begin(), ratios.end());
    g_figures.pairedRatio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    g_figures.pairs = ratios.size();
}
BENCHMARK(BM_ExportThenCopyInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);

// The plain-write floor: the finished bytes to the same number of new files, one fopen, fwrite and
// fclose each, on one thread.
void BM_PlainWriteFloor(benchmark::State& state) {
    std::string out;
    timed(state, g_figures.plainFloor, [&] { out = fixture().folder("plain"); }, [&] {
        for (const auto& [name, data] : fixture().files()) {
            std::FILE* file = std::fopen(joinPath(out, name).c_str(), "wb");
            if (file == nullptr) {
                state.SkipWithError("cannot write the floor files");
                return;
            }
            std::fwrite(data.data(), 1, data.size(), file);
            std::fclose(file);
        }
    });
}
BENCHMARK(BM_PlainWriteFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The parts: reading and decoding alone, one image at a time as the panel does.
void BM_LoadImagesOnly(benchmark::State& state) {
    double unused = 0;
    timed(state, unused, [] {}, [&] {
        for (int g = 1; g < kGroupCount; ++g)
            for (int k = 0; k < imagesIn(g); ++k)
                benchmark::DoNotOptimize(readEpisodeImage(fixture().game().folder, fixture().episode(), g, k));
    });
}
BENCHMARK(BM_LoadImagesOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fixture();  // build the archive before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& f = g_figures;
    const size_t files = fixture().files().size();
    std::printf("\n%zu files, %u cores; medians of the runs:\n", files, std::thread::hardware_concurrency());
    auto line = [](const char* what, double seconds, double floor, const char* floorName) {
        if (seconds > 0 && floor > 0)
            std::printf("  %-34s %8.1f ms  ratio %.2f against %s\n", what, seconds * 1000, seconds / floor, floorName);
    };
    if (f.copyFloor > 0) std::printf("  %-34s %8.1f ms\n", "cp -r floor (copy of the folder)", f.copyFloor * 1000);
    if (f.copyFlushedFloor > 0)
        std::printf("  %-34s %8.1f ms\n", "cp -r and sync -f floor", f.copyFlushedFloor * 1000);
    if (f.plainFloor > 0) std::printf("  %-34s %8.1f ms\n", "plain-write floor", f.plainFloor * 1000);
    if (f.pairedRatio > 0)
        std::printf("  Export All against cp -r and sync -f in turns: median ratio %.2f over %zu pairs (goal <= 1.00)\n",
                    f.pairedRatio, f.pairs);
    line("Export All into an empty folder", f.fresh, f.copyFloor, "cp -r");
    line("Export All into an empty folder", f.fresh, f.plainFloor, "plain writes");
    line("Export All into an empty folder", f.fresh, f.copyFlushedFloor, "cp -r and sync -f");
    line("Export All over an identical export", f.overIdentical, f.copyFloor, "cp -r");
    line("Export All over a changed export", f.overChanged, f.copyFloor, "cp -r");
    line("Export All over a changed export", f.overChanged, f.copyFlushedFloor, "cp -r and sync -f");
    const auto goal = [](const char* what, double ratio) {
        std::printf("  Export All over %s earlier export against one into an empty folder: ratio %.2f (goal <= 1.50)\n",
                    what, ratio);
    };
    if (f.fresh > 0 && f.overIdentical > 0) goal("an identical", f.overIdentical / f.fresh);
    if (f.fresh > 0 && f.overChanged > 0) goal("a changed", f.overChanged / f.fresh);
    if (f.fresh > 0 && f.copyFloor > 0)
        std::printf("  cp -r against Export All into an empty folder: ratio %.2f\n", f.copyFloor / f.fresh);
    if (f.turns > 0) {
        std::printf("  in turns, median over %zu turns:\n", f.turns);
        goal("an identical", f.identicalInTurns);
        goal("a changed", f.changedInTurns);
    }
    if (f.fresh > 0 && f.copyFlushedFloor > 0)
        std::printf("  Export All into an empty folder against cp -r and sync -f: ratio %.2f (goal <= 1.00)\n",
                    f.fresh / f.copyFlushedFloor);
    line("Export All on one thread", f.sequential, f.copyFloor, "cp -r");
    line("Export All as PNG", f.png, f.copyFloor, "cp -r");
    return 0;
}
