// Benchmark of rendering a 3-minute song through each FM emulator, against the song's own
// length and the goal of rendering it in under a second on one core.
#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/RenderAhead.h"
#include "audio/SoundSource.h"
#include "audio/SongRenderer.h"
#include "demo/DemoAudio.h"
#include "demo/SoundBuilder.h"

namespace {

using namespace gf;

constexpr double kGoalSeconds = 1.0;
constexpr double kStartGoalMs = 100.0;  // from the Play command to the first sound
constexpr uint32_t kQuarter = 480, kBar = 4 * kQuarter;
constexpr int kBars = 90;  // at 120 beats a minute: 180 s

// A busy song for its length: melody, bass, three-note chords and drums, so that six to nine of
// the chip's voices sound most of the time.
MidiSong benchSong() {
    std::vector<demo::NoteSpec> melody, bass, chords, drums;
    const int roots[4] = {57, 53, 48, 55};
    for (uint32_t bar = 0; bar < kBars; ++bar) {
        const uint32_t at = bar * kBar;
        const int root = roots[bar % 4];
        for (uint32_t e = 0; e < 8; ++e)
            melody.push_back(
                {at + e * kQuarter / 2, kQuarter / 2 - 20, root + 12 + static_cast<int>((e * 5 + bar) % 12), 90});
        bass.push_back({at, kBar / 2 - 20, root - 12, 100});
        bass.push_back({at + kBar / 2, kBar / 2 - 20, root - 5, 100});
        for (int step : {0, 4, 7}) chords.push_back({at, kBar - 30, root + step, 70});
        for (uint32_t q = 0; q < 4; ++q) drums.push_back({at + q * kQuarter, 60, q % 2 == 0 ? 36 : 38, 100});
        for (uint32_t e = 0; e < 8; ++e) drums.push_back({at + e * kQuarter / 2, 30, 42, 60});
    }
    const Bytes file = demo::buildMidiFile(1, kQuarter,
                                           {demo::noteTrack(0, 73, melody), demo::noteTrack(1, 33, bass),
                                            demo::noteTrack(2, 48, chords), demo::noteTrack(9, -1, drums)});
    return readMidiFile(file, "bench song");
}

const MidiSong& song() {
    static const MidiSong s = benchSong();
    return s;
}

const InstrumentBank& bank() {
    static const InstrumentBank b = demo::demoInstrumentBank();
    return b;
}

void renderWhole(benchmark::State& state, FmEmulator emulator) {
    for (auto _ : state) {
        const Pcm pcm = renderSong(song(), bank(), emulator);
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    state.counters["song_s"] = song().seconds;
}

void BM_RenderSongPrecise(benchmark::State& state) { renderWhole(state, FmEmulator::Precise); }
BENCHMARK(BM_RenderSongPrecise)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_RenderSongFast(benchmark::State& state) { renderWhole(state, FmEmulator::Fast); }
BENCHMARK(BM_RenderSongFast)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The floor: the emulator alone, making as many frames with no notes, in the renderer's pieces.
template <typename Chip>
void emulatorAlone(benchmark::State& state, Chip& chip) {
    const auto frames = static_cast<int64_t>((song().seconds + SongRenderer::kTailSeconds) * SongRenderer::kSampleRate);
    std::vector<int16_t> buffer(2 * 512);
    for (auto _ : state) {
        chip.init();
        for (int64_t done = 0; done < frames; done += 512) chip.update(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
}
void BM_EmulatorAlonePrecise(benchmark::State& state) {
    CNemuopl chip(SongRenderer::kSampleRate);
    emulatorAlone(state, chip);
}
BENCHMARK(BM_EmulatorAlonePrecise)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
void BM_EmulatorAloneFast(benchmark::State& state) {
    CEmuopl chip(SongRenderer::kSampleRate, true, true);
    emulatorAlone(state, chip);
}
BENCHMARK(BM_EmulatorAloneFast)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// What a player waits for before the first sound: a renderer made and its first 100 ms.
void firstChunk(benchmark::State& state, FmEmulator emulator) {
    std::vector<int16_t> buffer(2 * 4410);
    for (auto _ : state) {
        SongRenderer renderer(song(), bank(), emulator);
        benchmark::DoNotOptimize(renderer.render(buffer.data(), 4410));
    }
}
void BM_FirstChunkPrecise(benchmark::State& state) { firstChunk(state, FmEmulator::Precise); }
BENCHMARK(BM_FirstChunkPrecise)->Unit(benchmark::kMillisecond);
void BM_FirstChunkFast(benchmark::State& state) { firstChunk(state, FmEmulator::Fast); }
BENCHMARK(BM_FirstChunkFast)->Unit(benchmark::kMillisecond);

// What the window's Play waits for before its first write to the device: the song read, its
// read-ahead worker started and the first 40 ms of sound rendered by it.
void BM_PlayStartPrecise(benchmark::State& state) {
    for (auto _ : state) {
        RenderAhead ahead(std::make_unique<SongSource>(song(), bank(), FmEmulator::Precise), 22050);
        benchmark::DoNotOptimize(ahead.waitForFrames(1764));
    }
}
BENCHMARK(BM_PlayStartPrecise)->Unit(benchmark::kMillisecond);

// Each emulator's render time against the song and the goal, then the waits before the first sound.
void printRatios(const bench::MedianReporter& medians) {
    const double length = song().seconds + SongRenderer::kTailSeconds;
    for (const char* emulator : {"Precise", "Fast"}) {
        const auto seconds = medians.seconds(std::string("BM_RenderSong") + emulator);
        if (!seconds || *seconds <= 0) continue;
        std::printf(
            "%s emulator: %.1f s of song rendered in %.3f s on one core: %.0f x real time, %.2f x the "
            "goal of %.1f s (%s)",
            emulator, length, *seconds, length / *seconds, *seconds / kGoalSeconds, kGoalSeconds,
            *seconds < kGoalSeconds ? "met" : "not met");
        const auto floor = medians.seconds(std::string("BM_EmulatorAlone") + emulator);
        if (floor && *floor > 0) std::printf("; %.2f x the emulator alone (%.3f s)", *seconds / *floor, *floor);
        std::printf("\n");
    }
    for (const char* name : {"BM_FirstChunkPrecise", "BM_FirstChunkFast"}) {
        if (const auto seconds = medians.seconds(name))
            std::printf("%s: the first 100 ms of sound ready after %.2f ms\n", name, *seconds * 1e3);
    }
    if (const auto start = medians.seconds("BM_PlayStartPrecise"))
        std::printf("Play with the precise emulator: the first write to the device after %.2f ms, %.3f x the "
                    "goal of %.0f ms (%s)\n",
                    *start * 1e3, *start * 1e3 / kStartGoalMs, kStartGoalMs,
                    *start * 1e3 < kStartGoalMs ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
    song();  // built before any timing
    return bench::runBenchmarks(argc, argv, printRatios);
}
