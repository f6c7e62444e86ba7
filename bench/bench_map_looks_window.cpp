// Benchmarks of the Maps panel's two looks on the demo map with the most to draw: switching look,
// and a zoom step of the images look, once each drawing has been made the first time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <QApplication>

#include "BenchPanelHost.h"
#include "BenchSupport.h"
#include "demo/DemoGame.h"
#include "gamedata/MapArchive.h"
#include "session/Session.h"
#include "ui/MapsPanel.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kFrameSeconds = 1.0 / 60;  // 16.7 ms

// The demo game opened as the window opens it, at the episode of the map with the fewest cells
// of solid rock (plane-0 code 0): the one the images look draws most of.
class BenchHost : public bench::BenchPanelHost {
public:
    BenchHost() {
        folder_ = fs::temp_directory_path() / ("gloamfell-bench-looks-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        demo::writeDemoGame(folder_.u8string());
        demo::writeDemoSymbols(folder_.u8string());
        size_t fewestRock = static_cast<size_t>(kMapSide * kMapSide) + 1;
        for (int episode = 1; episode <= 3; ++episode) {
            const std::vector<MapCellTable> maps = demo::demoGameMaps(episode);
            for (size_t m = 0; m < maps.size(); ++m) {
                size_t rock = 0;
                for (const uint16_t cell : maps[m]) rock += (cell & 0xFF) == 0;
                if (rock < fewestRock) {
                    fewestRock = rock;
                    episode_ = episode;
                    map_ = static_cast<int>(m);
                }
            }
        }
        const std::string folder = folder_.u8string();
        session_ = Session::open(GameFolder(folder), [folder](int32_t e) { return symbolFilePath(folder, e); }, episode_);
    }
    ~BenchHost() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    int episodeNumber() const { return episode_; }
    int map() const { return map_; }
    const Session& session() const override { return session_; }

private:
    fs::path folder_;
    Session session_;
    int episode_ = 1;
    int map_ = 0;
};

struct PanelFixture {
    BenchHost host;
    MapsPanel panel{host, nullptr};
    PanelFixture() {
        // A large window: the map area shows 1280 x 900 of the drawing.
        panel.resize(panel.sizeForColumns(kMapPixels) + QSize(1280 - 448, 900 - 448));
        panel.show();
        panel.listMaps(mapItems(host.episode().maps));
        panel.mapList().select(host.map());
        std::printf("the map: episode %d, map %d\n", host.episodeNumber(), host.map());
        // The first drawing of every cell size, which the benchmarks then only show.
        panel.setLook(MapLook::Images);
        for (int zoom = 1; zoom <= kMaxImageZoom; ++zoom) {
            panel.setZoom(zoom);
            wait();
        }
        QApplication::processEvents();
    }
    void wait() {
        while (panel.drawingPending()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The paint the event loop would run next, now.
    void paint() { panel.mapPicture()->repaint(); }
};

PanelFixture& fixture() {
    static PanelFixture fixture;
    return fixture;
}

// Symbols to images and back at the images' largest cells (64 pixels, a 4096 x 4096 drawing) and
// the symbols' zoom 3: each way with its paint.
void BM_LookSwitchAt64(benchmark::State& st) {
    PanelFixture& f = fixture();
    f.panel.setZoom(3);
    for (auto _ : st) {
        f.panel.setLook(MapLook::Symbols);
        f.paint();
        f.panel.setLook(MapLook::Images);
        f.paint();
        if (f.panel.drawingPending()) st.SkipWithError("the switch drew the map again");
    }
    st.counters["switches"] = benchmark::Counter(2.0 * static_cast<double>(st.iterations()));
}
BENCHMARK(BM_LookSwitchAt64)->Unit(benchmark::kMillisecond);

// A zoom step of the images look, 32 to 64 pixels, with its paint.
void BM_ImageZoomStepTo64(benchmark::State& st) {
    PanelFixture& f = fixture();
    f.panel.setLook(MapLook::Images);
    for (auto _ : st) {
        st.PauseTiming();
        f.panel.setZoom(2);
        f.paint();
        st.ResumeTiming();
        f.panel.setZoom(3);
        f.paint();
        if (f.panel.drawingPending()) st.SkipWithError("the step drew the map again");
    }
}
BENCHMARK(BM_ImageZoomStepTo64)->Unit(benchmark::kMillisecond);

// The first drawing of the images look at 64-pixel cells on the worker, for comparison: what a
// switch would cost without the kept drawings.
void BM_FirstImagesDrawingAt64(benchmark::State& st) {
    PanelFixture& f = fixture();
    f.panel.setLook(MapLook::Images);
    f.panel.setZoom(3);
    for (auto _ : st) {
        f.panel.setPlanes({true, false});  // a change of planes forgets the kept drawings
        f.wait();
        f.panel.setPlanes({});
        f.wait();
        f.paint();
    }
    st.counters["drawings"] = benchmark::Counter(2.0 * static_cast<double>(st.iterations()));
}
BENCHMARK(BM_FirstImagesDrawingAt64)->Unit(benchmark::kMillisecond);

void printRatios(const bench::MedianReporter& medians) {
    const auto line = [](const char* what, double seconds) {
        std::printf("%s: %.3f ms, %.3f of a 16.7 ms frame%s\n", what, seconds * 1e3, seconds / kFrameSeconds,
                    seconds < kFrameSeconds ? "" : "  ** over the goal **");
    };
    if (const auto s = medians.seconds("BM_LookSwitchAt64")) line("one look switch, after the first drawing", *s / 2);
    if (const auto s = medians.seconds("BM_ImageZoomStepTo64")) line("one zoom step of the images look", *s);
    if (const auto s = medians.seconds("BM_FirstImagesDrawingAt64"))
        std::printf("a first drawing at 64 pixels (not a goal): %.3f ms\n", *s / 2 * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, printRatios);
}
