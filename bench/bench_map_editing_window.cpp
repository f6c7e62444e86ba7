// Benchmarks of editing in the Maps panel as the window does it, on the big game (IMG.1 of 4433
// images, MAP.1 of 100 maps): the undo and the redo of a fill of all 4,096 cells, and a pencil
// stroke, each from the step to the map painted again, at zoom 1 and 6.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <QApplication>

#include "BenchPanelHost.h"
#include "BenchSupport.h"
#include "BigEpisode.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "edit/MapEditing.h"
#include "session/SessionHolder.h"
#include "ui/MapsPanel.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr double kFrameSeconds = 0.016;
constexpr int kMaps = 100;

// The panel over the big game's episode 1 with the session and its history held as the window
// holds them: a step is recorded, laid over the game, and the panel shows the edits.
class BenchHost : public bench::BenchPanelHost {
public:
    BenchHost()
        : folder_(fs::temp_directory_path() / ("gloamfell-bench-editing-" + std::to_string(std::random_device{}()))),
          holder_([this](int32_t episode) { return symbolFilePath(folder_.u8string(), episode); }, "gloamfell") {
        fs::create_directories(folder_);
        const std::string game = folder_.u8string();
        bench::writeBigDemoGame(game);
        demo::writeDemoSymbols(game);
        std::vector<MapCellTable> maps;
        const std::vector<MapCellTable> demoMaps = demo::demoGameMaps(1);
        for (int m = 0; m < kMaps; ++m) maps.push_back(demoMaps[static_cast<size_t>(m) % demoMaps.size()]);
        demo::writeBytes(joinPath(game, mapArchiveName(1)), demo::buildMapArchive(maps));
        holder_.setFolder(folder_.u8string());
        holder_.open();
    }
    ~BenchHost() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    MapsPanel* panel = nullptr;

    const Session& session() const override { return holder_.session(); }
    void applyEdit(const std::string& text, GameEdits after) override {
        if (holder_.edit(text, std::move(after))) panel->showEdits();
    }
    void undo() {
        holder_.undo();
        panel->showEdits();
    }
    void redo() {
        holder_.redo();
        panel->showEdits();
    }

private:
    fs::path folder_;
    SessionHolder holder_;
};

struct PanelFixture {
    BenchHost host;
    MapsPanel panel{host, nullptr};
    PanelFixture() {
        host.panel = &panel;
        // A large window: at zoom 6 the map area shows 1280 x 900 of the 2688 x 2688 drawing.
        panel.resize(panel.sizeForColumns(kMapPixels) + QSize(1280 - 448, 900 - 448));
        panel.show();
        panel.listMaps(mapItems(host.episode().maps));
        panel.setEditing(true);
        QApplication::processEvents();
        // Code 255 on plane 0, which no map of the demo holds: the fill changes every cell.
        const Session& session = host.session();
        const EditOutcome fill = fillRectangle(EditedGame{session.game().folder, session.edits()},
                                               MapRef{1, 0}, EditPlanes::Zero, 0, 0, 63, 63, 255);
        if (fill.count != kMapCellCount) throw std::logic_error("the fill does not change every cell");
        host.applyEdit(fill.text, fill.edits);
    }
    // The paint the event loop would run next, now.
    void paint() { panel.mapPicture()->repaint(); }
};

PanelFixture& fixture() {
    static PanelFixture fixture;
    return fixture;
}

void undoFill(benchmark::State& st, int zoom) {
    PanelFixture& f = fixture();
    f.panel.setZoom(zoom);
    for (auto _ : st) {
        f.host.undo();
        f.paint();
        st.PauseTiming();
        f.host.redo();
        f.paint();
        st.ResumeTiming();
    }
}
void BM_UndoFill4096At1(benchmark::State& st) { undoFill(st, 1); }
void BM_UndoFill4096At6(benchmark::State& st) { undoFill(st, 6); }
BENCHMARK(BM_UndoFill4096At1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFill4096At6)->Unit(benchmark::kMillisecond);

void redoFill(benchmark::State& st, int zoom) {
    PanelFixture& f = fixture();
    f.panel.setZoom(zoom);
    for (auto _ : st) {
        st.PauseTiming();
        f.host.undo();
        f.paint();
        st.ResumeTiming();
        f.host.redo();
        f.paint();
    }
}
void BM_RedoFill4096At1(benchmark::State& st) { redoFill(st, 1); }
void BM_RedoFill4096At6(benchmark::State& st) { redoFill(st, 6); }
BENCHMARK(BM_RedoFill4096At1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoFill4096At6)->Unit(benchmark::kMillisecond);

// The images look: the undo and the redo of the fill, until the worker's new drawing is on show
// (cells of 16, 32 and 64 pixels by the zoom).
void waitForDrawing(MapsPanel& panel) {
    while (panel.drawingPending()) QApplication::processEvents(QEventLoop::AllEvents, 1);
}

void undoRedoFillImages(benchmark::State& st, int zoom) {
    PanelFixture& f = fixture();
    f.panel.setLook(MapLook::Images);
    f.panel.setZoom(zoom);
    waitForDrawing(f.panel);
    for (auto _ : st) {
        f.host.undo();
        waitForDrawing(f.panel);
        f.paint();
        f.host.redo();
        waitForDrawing(f.panel);
        f.paint();
    }
    f.panel.setLook(MapLook::Symbols);
}
void BM_UndoRedoFill4096ImagesAt1(benchmark::State& st) { undoRedoFillImages(st, 1); }
void BM_UndoRedoFill4096ImagesAt3(benchmark::State& st) { undoRedoFillImages(st, 3); }
BENCHMARK(BM_UndoRedoFill4096ImagesAt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoFill4096ImagesAt3)->Unit(benchmark::kMillisecond);

// One drag step of a stroke: the next cell painted into the preview and shown (the whole visible
// map is painted again here, more than the event loop paints for the cell).
void BM_PencilDragStep(benchmark::State& st) {
    PanelFixture& f = fixture();
    f.panel.setZoom(6);
    f.panel.tools().setKind(MapToolKind::Pencil);
    f.panel.tools().setBrushCode(0, 1);
    int x = 0;
    f.panel.tools().press({0, 10});
    for (auto _ : st) {
        x = (x + 1) % kMapSide;
        f.panel.tools().drag({x, 10 + (x % 2)});
        f.paint();
    }
    f.panel.tools().cancel();
}
BENCHMARK(BM_PencilDragStep)->Unit(benchmark::kMicrosecond);

// A stroke of 12 cells made one step: recorded, laid over the game, the panel shown again.
void BM_PencilStrokeStep(benchmark::State& st) {
    PanelFixture& f = fixture();
    f.panel.setZoom(6);
    f.panel.tools().setKind(MapToolKind::Pencil);
    int code = 1;
    for (auto _ : st) {
        f.panel.tools().setBrushCode(0, code);
        f.panel.tools().press({20, 20});
        f.panel.tools().drag({31, 20});
        f.panel.tools().release({31, 20});
        f.paint();
        code = code == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_PencilStrokeStep)->Unit(benchmark::kMillisecond);

// Every step against one frame.
void printRatios(const bench::MedianReporter& medians) {
    for (const auto& [run, median] : medians.allSeconds()) {
        // An undo and a redo each time round: the figure of one step is half.
        const bool twoSteps = run.find("UndoRedo") != std::string::npos;
        const std::string name = twoSteps ? run + " (one step)" : run;
        const double seconds = twoSteps ? median / 2 : median;
        std::printf("%s: %.3f ms, %.2f of a 16 ms frame%s\n", name.c_str(), seconds * 1e3, seconds / kFrameSeconds,
                    seconds < kFrameSeconds ? "" : "  ** over the goal **");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv, printRatios);
}
