// Benchmark of Export All images on a large episode against the floor of plain whole-file writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "demo/ArchiveBuilder.h"
#include "export/Export.h"
#include "gamedata/GameSession.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/ListItem.h"
#include "gamedata/PaletteFiles.h"
#include "picture/BitmapFile.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr int kImagesPerGroup = 8;
constexpr int kSide = 64;

// A game folder whose IMG.1 fills all 511 groups with 8 images of 64 x 64 (4088 images), loaded
// the way the window has it before Export All: palette and group directory read.
class ExportFixture {
public:
    ExportFixture() {
        root_ = fs::temp_directory_path() / ("gloamfell-bench-export-" + std::to_string(std::random_device{}()));
        game_ = (root_ / "game").u8string();
        out_ = (root_ / "out").u8string();
        floor_ = (root_ / "floor").u8string();
        fs::create_directories(game_);
        fs::create_directories(out_);
        fs::create_directories(floor_);

        std::array<demo::Rgb, 256> colours{};
        for (size_t i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)};
        demo::writeBytes(joinPath(game_, "GAME.PAL"), demo::buildPaletteFile(colours));

        std::vector<demo::GroupSpec> groups;
        for (int g = 1; g < kGroupCount; ++g) {
            demo::GroupSpec group;
            group.number = g;
            for (int k = 0; k < kImagesPerGroup; ++k) {
                demo::ImageSpec image;
                image.width = kSide;
                image.height = kSide;
                image.pixels.resize(kSide * kSide);
                for (size_t p = 0; p < image.pixels.size(); ++p)
                    image.pixels[p] = static_cast<uint8_t>(p * 7 + static_cast<size_t>(g) * 13 + static_cast<size_t>(k));
                group.images.push_back(std::move(image));
            }
            groups.push_back(std::move(group));
        }
        demo::writeBytes(joinPath(game_, "IMG.1"), demo::buildImageArchive(groups));

        session_.folder = game_;
        session_.episode = 1;
        loadPalette(session_);
        loadImageGroups(session_);

        // The same files Export All writes, built once, for the floor.
        for (int g = 1; g < kGroupCount; ++g)
            for (int k = 0; k < kImagesPerGroup; ++k)
                files_.push_back({pictureFileName(1, g, k), bitmapFile(readImage(session_, g, k), session_.palette)});
    }
    ~ExportFixture() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    const GameSession& session() const { return session_; }
    const std::string& out() const { return out_; }
    const std::string& floor() const { return floor_; }
    const std::vector<std::pair<std::string, Bytes>>& files() const { return files_; }

private:
    fs::path root_;
    std::string game_, out_, floor_;
    GameSession session_;
    std::vector<std::pair<std::string, Bytes>> files_;
};

ExportFixture& fixture() {
    static ExportFixture fixture;
    return fixture;
}

// Seconds per iteration of each benchmark, for the ratio printed at the end.
double g_exportSeconds = 0, g_floorSeconds = 0;

template <typename F>
void timed(benchmark::State& state, double& perIteration, F&& body) {
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    perIteration = runs > 0 ? total / static_cast<double>(runs) : 0;
    state.SetItemsProcessed(runs * static_cast<int64_t>(fixture().files().size()));
    int64_t bytes = 0;
    for (const auto& f : fixture().files()) bytes += static_cast<int64_t>(f.second.size());
    state.SetBytesProcessed(runs * bytes);
}

// Export All as the window runs it: per image one open/read/close of IMG.1, a decode and a
// saveBytes (temporary file + rename) over the file of the run before.
void BM_ExportAllImages(benchmark::State& state) {
    ExportFixture& f = fixture();
    timed(state, g_exportSeconds, [&] { exportAllImages(f.session(), f.out()); });
}
BENCHMARK(BM_ExportAllImages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same bytes to the same number of files, one fopen/fwrite/fclose each.
void BM_PlainWriteFloor(benchmark::State& state) {
    ExportFixture& f = fixture();
    timed(state, g_floorSeconds, [&] {
        for (const auto& [name, data] : f.files()) {
            std::FILE* file = std::fopen(joinPath(f.floor(), name).c_str(), "wb");
            if (file == nullptr) {
                state.SkipWithError("cannot write the floor files");
                return;
            }
            std::fwrite(data.data(), 1, data.size(), file);
            std::fclose(file);
        }
    });
}
BENCHMARK(BM_PlainWriteFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts, to see where the difference goes: reading and decoding alone, writing alone.
void BM_LoadImagesOnly(benchmark::State& state) {
    ExportFixture& f = fixture();
    double unused = 0;
    timed(state, unused, [&] {
        for (int g = 1; g < kGroupCount; ++g)
            for (int k = 0; k < kImagesPerGroup; ++k) benchmark::DoNotOptimize(readImage(f.session(), g, k));
    });
}
BENCHMARK(BM_LoadImagesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SaveBytesOnly(benchmark::State& state) {
    ExportFixture& f = fixture();
    double unused = 0;
    timed(state, unused, [&] {
        for (const auto& [name, data] : f.files()) saveBytes(joinPath(f.out(), name), data, true);
    });
}
BENCHMARK(BM_SaveBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fixture();  // build the archive before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_exportSeconds > 0 && g_floorSeconds > 0)
        std::printf("\nExport All: %.1f ms for %zu files; plain writes: %.1f ms; ratio %.2f\n",
                    g_exportSeconds * 1000, fixture().files().size(), g_floorSeconds * 1000,
                    g_exportSeconds / g_floorSeconds);
    return 0;
}
