// Benchmark: loading INI documents of 1,000,000 keys in one section (in saved order and in random
// order, with words that sort after the digits or among them), of 1,000,000 sections, and of
// 1,000,000 repetitions of one key or one section head, against the goal of 2 s each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "settings/IniDocument.h"

namespace {

using gf::IniDocument;
namespace fs = std::filesystem;

constexpr int kCount = 1000000;
constexpr double kGoalSeconds = 2.0;

// The test files, written once into a scratch folder.
class IniFiles {
public:
    IniFiles() {
        folder_ = fs::temp_directory_path() / ("gloamfell-bench-ini-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        std::vector<int> codes(kCount);
        for (int i = 0; i < kCount; ++i) codes[static_cast<size_t>(i)] = i;

        // As the program saves it: numeric names in order of value.
        std::string sorted = "[Symbols]\r\n";
        for (const int c : codes) sorted += std::to_string(c) + "=W,1,name" + std::to_string(c) + "\r\n";
        write("sorted.ini", sorted);

        // Hand-edited: the same keys in random order, words among them.
        std::shuffle(codes.begin(), codes.end(), std::mt19937(1));
        std::string shuffled = "[Symbols]\r\n";
        for (const int c : codes)
            shuffled += (c % 10 == 0 ? "w" + std::to_string(c) : std::to_string(c)) + "=W,1,name\r\n";
        write("shuffled.ini", shuffled);

        // The same, but the words begin with digits ("120w"): such a name sorts before the names of
        // larger numbers, so the rule puts it among them and the keys after it depend on the line
        // order; from the first of them on, the keys are placed one by one.
        std::string digitWords = "[Symbols]\r\n";
        for (const int c : codes)
            digitWords += std::to_string(c) + (c % 10 == 0 ? "w" : "") + "=W,1,name\r\n";
        write("digitwords.ini", digitWords);

        std::string sections;
        for (int s = 0; s < kCount; ++s) sections += "[Section " + std::to_string(s) + "]\r\nkey=" + std::to_string(s) + "\r\n";
        write("sections.ini", sections);

        // One name over and over: the format keeps every duplicate, and the first one is found.
        std::string duplicateKeys = "[S]\r\n";
        for (int i = 0; i < kCount; ++i) duplicateKeys += "1=\r\n";
        duplicateKeys += "last=1\r\n";
        write("duplicatekeys.ini", duplicateKeys);
        std::string repeatedHeads;
        for (int i = 0; i < kCount; ++i) repeatedHeads += "[x]\r\n";
        repeatedHeads += "k=1\r\n";
        write("repeatedheads.ini", repeatedHeads);
    }
    ~IniFiles() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string path(const char* name) const { return (folder_ / name).string(); }

private:
    void write(const char* name, const std::string& text) {
        gf::writeFileAtomic(path(name), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    fs::path folder_;
};

IniFiles& files() {
    static IniFiles files;
    return files;
}

struct Figure {
    const char* what;
    double seconds = 0;
};
Figure g_figures[] = {{"1,000,000 keys in one section, in saved order"},
                      {"1,000,000 keys in one section, in random order"},
                      {"1,000,000 sections of one key"},
                      {"1,000,000 keys, random order, words like 120w"},
                      {"1,000,000 keys of one name (\"1=\")"},
                      {"1,000,000 heads of one name (\"[x]\")"}};

void load(benchmark::State& state, const char* file, Figure& figure, const char* section, const char* key,
          const char* value = nullptr) {
    const std::string path = files().path(file);
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        IniDocument ini;
        ini.load(path);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // Looked up outside the timing: the document must hold what was loaded.
        const std::string found = ini.readString(section, key, "(none)");
        if (value != nullptr ? found != value : found.empty()) state.SkipWithError("the document lost a key");
    }
    figure.seconds = runs > 0 ? total / static_cast<double>(runs) : 0;
    state.SetItemsProcessed(runs * kCount);
}

void BM_LoadKeysSavedOrder(benchmark::State& state) { load(state, "sorted.ini", g_figures[0], "Symbols", "999999"); }
void BM_LoadKeysRandomOrder(benchmark::State& state) { load(state, "shuffled.ini", g_figures[1], "Symbols", "999999"); }
void BM_LoadSections(benchmark::State& state) { load(state, "sections.ini", g_figures[2], "Section 999999", "key"); }
void BM_LoadKeysDigitWords(benchmark::State& state) { load(state, "digitwords.ini", g_figures[3], "Symbols", "999999"); }
void BM_LoadDuplicateKeys(benchmark::State& state) {
    load(state, "duplicatekeys.ini", g_figures[4], "S", "last", "1");
}
void BM_LoadRepeatedHeads(benchmark::State& state) {
    // The key follows the last head, so the first section of the name holds none.
    load(state, "repeatedheads.ini", g_figures[5], "x", "k", "(none)");
}
BENCHMARK(BM_LoadKeysSavedOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadKeysRandomOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadKeysDigitWords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDuplicateKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadRepeatedHeads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    files();  // write the files before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nGoal: each load under %.1f s (ratio = time / goal, below 1.00 meets it)\n", kGoalSeconds);
    for (const Figure& f : g_figures)
        if (f.seconds > 0) std::printf("  %-50s %7.3f s  ratio %.2f\n", f.what, f.seconds, f.seconds / kGoalSeconds);
    return 0;
}
