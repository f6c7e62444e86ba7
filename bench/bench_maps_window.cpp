// Benchmarks of the Maps panel's own redraws at 6x in a large window: a zoom step, a plane
// toggle, the grid, and a hover or a selection, each with the paint that follows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QScrollArea>

#include "BenchPanelHost.h"
#include "BenchSupport.h"
#include "demo/DemoGame.h"
#include "gamedata/MapArchive.h"
#include "base/RuntimeError.h"
#include "ui/MapsPanel.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kFrameSeconds = 0.016;
constexpr int kZoom = 6;

// The panel over the demo game's episode 1, as the window holds it.
class BenchHost : public bench::BenchPanelHost {
public:
    BenchHost() {
        folder_ = fs::temp_directory_path() / ("gloamfell-bench-window-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        demo::writeDemoGame(folder_.u8string());
        demo::writeDemoSymbols(folder_.u8string());
        game_.folder = GameFolder(folder_.u8string());
        episode_ = loadEpisode(game_.folder, 1);
        symbols_.load(symbolFilePath(folder_.u8string(), 1));
    }
    ~BenchHost() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const Game& game() const override { return game_; }
    const Episode& episode() const override { return episode_; }
    const SymbolSet& symbols() const override { return symbols_; }
    // The benchmark reads the game through its own values and never edits.
    const Session& session() const override { return session_; }

private:
    fs::path folder_;
    Game game_;
    Episode episode_;
    SymbolSet symbols_;
    Session session_;
};

struct PanelFixture {
    BenchHost host;
    MapsPanel panel{host, nullptr};
    PanelFixture() {
        // A large window: the map area shows 1280 x 900 of the 2688 x 2688 drawing.
        panel.resize(panel.sizeForColumns(kMapPixels) + QSize(1280 - 448, 900 - 448));
        panel.show();
        panel.listMaps(mapItems(host.episode().maps));
        panel.setZoom(kZoom);
        QApplication::processEvents();
    }
    // The paint the event loop would run next, now.
    void paint() { panel.mapPicture()->repaint(); }
};

PanelFixture& fixture() {
    static PanelFixture fixture;
    return fixture;
}

void BM_WindowZoomStepTo6(benchmark::State& st) {
    PanelFixture& f = fixture();
    for (auto _ : st) {
        st.PauseTiming();
        f.panel.setZoom(kZoom - 1);
        f.paint();
        st.ResumeTiming();
        f.panel.setZoom(kZoom);
        f.paint();
    }
}
BENCHMARK(BM_WindowZoomStepTo6)->Unit(benchmark::kMillisecond);

void BM_WindowPlaneToggleAt6(benchmark::State& st) {
    PanelFixture& f = fixture();
    bool plane1 = false;
    for (auto _ : st) {
        f.panel.setPlanes({true, plane1});
        f.paint();
        plane1 = !plane1;
    }
    f.panel.setPlanes({});
}
BENCHMARK(BM_WindowPlaneToggleAt6)->Unit(benchmark::kMillisecond);

void BM_WindowGridToggleAt6(benchmark::State& st) {
    PanelFixture& f = fixture();
    bool grid = true;
    for (auto _ : st) {
        f.panel.setGrid(grid);
        f.paint();
        grid = !grid;
    }
    f.panel.setGrid(false);
}
BENCHMARK(BM_WindowGridToggleAt6)->Unit(benchmark::kMillisecond);

// A selection moves one cell: only the two outlines are painted again.
void BM_WindowSelectCellAt6(benchmark::State& st) {
    PanelFixture& f = fixture();
    int x = 0;
    for (auto _ : st) {
        f.panel.selectCell(MapCellPos{x, 3});
        QApplication::processEvents();
        x = (x + 1) % 8;
    }
}
BENCHMARK(BM_WindowSelectCellAt6)->Unit(benchmark::kMicrosecond);

// Every redraw against one frame.
void printRatios(const bench::MedianReporter& medians) {
    for (const auto& [name, seconds] : medians.allSeconds())
        std::printf("%s: %.3f ms, %.2f of a 16 ms frame%s\n", name.c_str(), seconds * 1e3, seconds / kFrameSeconds,
                    seconds < kFrameSeconds ? "" : "  ** over the goal **");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, printRatios);
}
