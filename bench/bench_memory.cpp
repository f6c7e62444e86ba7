// Benchmark of the memory unpack and pack take: each run in a child process of its own, its peak
// resident memory beside the bytes it writes, against the goal of at most twice those bytes,
// also with a stray gigabyte in the folder, a sound archive of half a gigabyte and PNG files far
// larger than an image of the game.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "BigEpisode.h"
#include "ScratchFolder.h"
#include "base/FileBytes.h"
#include "demo/ArchiveBuilder.h"
#include "demo/DemoGame.h"
#include "gamedata/GameFolder.h"
#include "gamedata/SoundArchive.h"
#include "modding/ModLayout.h"
#include "modding/Pack.h"
#include "modding/PaletteMapping.h"
#include "modding/Unpack.h"
#include "picture/PngFile.h"

namespace {

namespace fs = std::filesystem;
using namespace gf;

constexpr uint64_t kMiB = uint64_t{1} << 20;
// Sparse, so it takes no disk where it is made: a stray file of the game folder, which unpack keeps
// in original/ a piece at a time as it keeps every file; in an unpacked folder, one pack never reads.
constexpr uint64_t kStrayBytes = uint64_t{1} << 30;
constexpr uint64_t kBigSoundBytes = uint64_t{512} << 20;
constexpr double kGoal = 2.0;  // peak memory at most twice the bytes written
constexpr int kEditedImages = 256;
constexpr int kHugePngs = 4;
constexpr int kHugeSide = 4096;

// A sparse file of size bytes at path: made at once, takes no disk.
void sparseFile(const fs::path& path, uint64_t size) {
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
}

uint64_t bytesUnder(const fs::path& folder) {
    uint64_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

// The games and unpacked folders the runs read, made once before any run.
class MemoryFixture {
public:
    MemoryFixture() {
        // The big episode of bench_modding, with the demo's other files.
        const fs::path& root = scratch_.root();
        const fs::path game = root / "game";
        bench::writeBigDemoGame(game.string());
        for (int32_t e : {2, 3})
            for (const std::string& name : {imageArchiveName(e), mapArchiveName(e)}) fs::remove(game / name);
        // The same with a gigabyte beside the game's files.
        fs::copy(game, root / "game-stray", fs::copy_options::recursive);
        sparseFile(root / "game-stray" / "STRAY.DAT", kStrayBytes);
        // The demo's sound archive grown to half a gigabyte, a voice at its very end.
        const fs::path bigSound = root / "game-bigsound";
        demo::writeDemoGame(bigSound.string());
        Bytes snd = readFileBytes((bigSound / "SND.DAT").string());
        const Bytes voice = demo::makeVoiceBeep();
        const SoundDirectory sounds = readSoundDirectory(MemorySource(snd, "SND.DAT"));
        int free = kSoundEntryCount - 1;
        while (free > 0 && sounds[static_cast<size_t>(free)].offset != 0) --free;
        const uint64_t at = kBigSoundBytes - voice.size();
        writeSoundEntry(snd, free, static_cast<uint16_t>(voice.size()), static_cast<int32_t>(at));
        demo::writeBytes((bigSound / "SND.DAT").string(), snd);
        fs::resize_file(bigSound / "SND.DAT", at);
        {
            std::ofstream out(bigSound / "SND.DAT", std::ios::binary | std::ios::app);
            out.write(reinterpret_cast<const char*>(voice.data()), static_cast<std::streamsize>(voice.size()));
        }

        unpackGame(game.string(), (root / "mod").string(), {});
        unpackGame(bigSound.string(), (root / "mod-bigsound").string(), {});
        fs::copy(root / "mod", root / "mod-stray", fs::copy_options::recursive);
        sparseFile(root / "mod-stray" / kImagesFolder / "Stray.png", kStrayBytes);
        // Images edited: each one's pixels turned round, so that each is decoded and placed.
        const PaletteRgb palette = gamePaletteRgb(readFileBytes((game / "GAME.PAL").string()));
        fs::copy(root / "mod", root / "mod-edited", fs::copy_options::recursive);
        for (int k = 0; k < kEditedImages; ++k) {
            const int group = 1 + k / 2;
            Bytes pixels(bench::kImageSide * bench::kImageSide);
            for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(255 - (p * 5 + k) % 256);
            demo::writeBytes((root / "mod-edited" / kImagesFolder / modImageName(1, group, k % 2)).string(),
                             encodeIndexedPng(bench::kImageSide, bench::kImageSide, pixels.data(), palette));
        }
        // PNG files of 4096 x 4096 pixels under images' names: refused by their size.
        fs::copy(root / "mod", root / "mod-hugepng", fs::copy_options::recursive);
        const Bytes flat(static_cast<size_t>(kHugeSide) * kHugeSide, 3);
        const Bytes huge = encodeIndexedPng(kHugeSide, kHugeSide, flat.data(), palette);
        for (int k = 0; k < kHugePngs; ++k)
            demo::writeBytes((root / "mod-hugepng" / kImagesFolder / modImageName(1, 1 + k, 0)).string(), huge);
    }
    std::string path(const std::string& name) const { return scratch_.path(name); }
    std::string fresh(const std::string& name) const { return scratch_.fresh(name); }

private:
    bench::ScratchFolder scratch_{"memory"};
};

MemoryFixture& fixture() {
    static MemoryFixture f;
    return f;
}

// A field of /proc/self/status in bytes ("VmHWM"); 0 when it cannot be read.
uint64_t statusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size())) * 1024;
    return 0;
}

struct Measured {
    uint64_t peakBytes = 0;  // the child's peak resident memory
    bool failed = false;
    std::string error;       // what the child printed when its run failed
};

// Runs this program again as a child process of its own with args (a fresh process: nothing of
// the fixture's memory is counted), and gives its peak resident memory as the child tells it:
// the rusage of a spawned child counts the parent's peak from before the exec.
Measured inChild(const std::vector<std::string>& args) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    std::vector<std::string> all = {"bench_memory", "--child"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        throw std::runtime_error("the child process cannot be started");
    }
    std::string told;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // First line: the peak in bytes; then the error, if any.
    Measured m;
    const size_t end = told.find('\n');
    m.peakBytes = end == std::string::npos ? 0 : std::stoull(told.substr(0, end));
    m.error = end == std::string::npos ? told : told.substr(end + 1);
    m.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return m;
}

// The child's side: one unpack or pack, its error printed; "start" does nothing, for the peak
// of the program alone.
int runChild(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[2] : "";
    std::string error;
    try {
        if (what == "unpack" && argc == 5)
            unpackGame(argv[3], argv[4], {});
        else if (what == "pack" && argc == 5)
            packGame(argv[3], argv[4], {});
        else if (what != "start")
            throw std::runtime_error("unknown child run " + what);
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::printf("%llu\n%s", static_cast<unsigned long long>(statusBytes("VmHWM")), error.c_str());
    return error.empty() ? 0 : 1;
}

struct Figures {
    double peakMiB = 0;
    double writtenMiB = 0;
    std::string error;
};

std::map<std::string, Figures>& figures() {
    static std::map<std::string, Figures> all;
    return all;
}

// One run of body writing into a fresh folder out, measured; its figures kept under the
// benchmark's name.
void measure(benchmark::State& state, const char* name, const char* what, const std::string& from) {
    Figures f;
    for (auto _ : state) {
        const std::string target = fixture().fresh("out");
        const auto start = std::chrono::steady_clock::now();
        const Measured m = inChild({what, fixture().path(from), target});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        f.peakMiB = static_cast<double>(m.peakBytes) / kMiB;
        f.writtenMiB = static_cast<double>(bytesUnder(target)) / kMiB;
        f.error = m.failed ? m.error : "";
        if (m.failed && m.error.empty()) f.error = "the child process failed";
    }
    state.counters["peak_MiB"] = f.peakMiB;
    state.counters["written_MiB"] = f.writtenMiB;
    figures()[name] = f;
}

void BM_UnpackBigEpisode(benchmark::State& state) {
    measure(state, "BM_UnpackBigEpisode", "unpack", "game");
}
void BM_UnpackWithAStrayGigabyte(benchmark::State& state) {
    measure(state, "BM_UnpackWithAStrayGigabyte", "unpack", "game-stray");
}
void BM_UnpackBigSoundArchive(benchmark::State& state) {
    measure(state, "BM_UnpackBigSoundArchive", "unpack", "game-bigsound");
}
void BM_PackUnedited(benchmark::State& state) {
    measure(state, "BM_PackUnedited", "pack", "mod");
}
void BM_PackWithAStrayGigabyte(benchmark::State& state) {
    measure(state, "BM_PackWithAStrayGigabyte", "pack", "mod-stray");
}
void BM_PackBigSoundArchive(benchmark::State& state) {
    measure(state, "BM_PackBigSoundArchive", "pack", "mod-bigsound");
}
void BM_PackEditedImages(benchmark::State& state) {
    measure(state, "BM_PackEditedImages", "pack", "mod-edited");
}
void BM_PackRefusingHugePngs(benchmark::State& state) {
    measure(state, "BM_PackRefusingHugePngs", "pack", "mod-hugepng");
}

#define MEMORY_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1)
MEMORY_BENCHMARK(BM_UnpackBigEpisode);
MEMORY_BENCHMARK(BM_UnpackWithAStrayGigabyte);
MEMORY_BENCHMARK(BM_UnpackBigSoundArchive);
MEMORY_BENCHMARK(BM_PackUnedited);
MEMORY_BENCHMARK(BM_PackWithAStrayGigabyte);
MEMORY_BENCHMARK(BM_PackBigSoundArchive);
MEMORY_BENCHMARK(BM_PackEditedImages);
MEMORY_BENCHMARK(BM_PackRefusingHugePngs);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child") return runChild(argc, argv);
    fixture();  // every game and unpacked folder before any run
    const Measured alone = inChild({"start"});
    return gf::bench::runBenchmarks(argc, argv, [alone](const gf::bench::MedianReporter&) {
        std::printf("\nPeak resident memory of each run (a process of its own, %.1f MiB of it the program's start)\n"
                    "against the bytes it wrote, %u cores:\n",
                    static_cast<double>(alone.peakBytes) / kMiB, std::thread::hardware_concurrency());
        const std::pair<const char*, const char*> lines[] = {
            {"BM_UnpackBigEpisode", "unpack, 4433 images of 64 x 64"},
            {"BM_UnpackWithAStrayGigabyte", "unpack, a stray 1 GiB file beside"},
            {"BM_UnpackBigSoundArchive", "unpack, a 512 MiB SND.DAT"},
            {"BM_PackUnedited", "pack, nothing edited"},
            {"BM_PackWithAStrayGigabyte", "pack, a stray 1 GiB file in images/"},
            {"BM_PackBigSoundArchive", "pack, a 512 MiB SND.DAT"},
            {"BM_PackEditedImages", "pack, 256 images edited"},
        };
        for (const auto& [name, what] : lines) {
            const auto it = figures().find(name);
            if (it == figures().end()) continue;
            const Figures& f = it->second;
            if (!f.error.empty() || f.writtenMiB <= 0) {
                std::printf("  %-38s failed: %s\n", what, f.error.c_str());
                continue;
            }
            std::printf("  %-38s peak %8.1f MiB, wrote %8.1f MiB: ratio %.2f (goal <= %.1f)\n", what, f.peakMiB,
                        f.writtenMiB, f.peakMiB / f.writtenMiB, kGoal);
        }
        const auto huge = figures().find("BM_PackRefusingHugePngs");
        if (huge != figures().end())
            std::printf("  %-38s peak %8.1f MiB, refused (goal: before decoding, far below the %.0f MiB of one "
                        "decoded)\n    %s\n",
                        "pack, four 4096 x 4096 PNGs", huge->second.peakMiB,
                        static_cast<double>(kHugeSide) * kHugeSide * 3 / kMiB, huge->second.error.c_str());
    });
}
