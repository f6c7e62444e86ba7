// Benchmark: loading INI documents of 1,000,000 keys in one section (in saved order and in random
// order, with words that sort after the digits or among them), of 1,000,000 sections, and of
// 1,000,000 repetitions of one key or one section head, against the goal of 2 s each; and texts of
// tens of kB (repeated names, keys out of order, symbol files of every code and of long values),
// the cases the fuzz targets leave to this program, against the goal of 100 ns a byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"
#include "mapview/SymbolSet.h"
#include "settings/IniDocument.h"

namespace {

using gf::IniDocument;
using gf::SymbolSet;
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
// ---- Texts of tens of kB, read from memory ----

constexpr double kGoalSecondsPerByte = 100e-9;

// The texts, made once: in the INI format, what a document of a few hundred lines can hold at its
// worst for the key tree and the name tables; and symbol files, read by the map viewer.
struct Text {
    const char* what;
    std::string text;
    double seconds = 0;
};

std::vector<Text> makeTexts() {
    std::vector<Text> texts;
    std::string repeatedKeys = "[S]\r\n";
    for (int i = 0; i < 8000; ++i) repeatedKeys += i % 100 == 0 ? "1=" + std::to_string(i) + "\r\n" : "1=\r\n";
    texts.push_back({"8,000 keys of one name (\"1=\")", repeatedKeys});
    std::string repeatedHeads;
    for (int i = 0; i < 6000; ++i) repeatedHeads += i % 500 == 0 ? "[x]\r\nk=" + std::to_string(i) + "\r\n" : "[x]\r\n";
    texts.push_back({"6,000 heads of one name (\"[x]\")", repeatedHeads});
    std::string scrambled = "[Codes]\r\n";
    for (int i = 0; i < 3000; ++i) {
        const int v = i * 7919 % 3000;
        scrambled += (v % 9 == 0 ? "w" : "") + std::to_string(v) + (v % 13 == 0 ? "a" : "") + "=v" + std::to_string(i) + "\r\n";
    }
    texts.push_back({"3,000 keys out of order, words among them", scrambled});

    const char* digits = "0123456789ABCDEFabcdef";
    std::string every;
    for (int plane = 0; plane < 2; ++plane) {
        every += "[Plane " + std::to_string(plane) + "]\r\n";
        for (int code = 0; code < 256; ++code) {
            std::string pattern;
            for (int k = 0; k < 49; ++k) pattern += digits[(code * 7 + k * 3 + plane) % 22];
            every += std::to_string(code) + "=T" + std::to_string(code % 10) + "," + pattern + ",Symbol " +
                     std::to_string(code) + ", plane " + std::to_string(plane) + "\r\n";
        }
    }
    texts.push_back({"symbol file of all 512 codes", every});
    texts.push_back({"symbol file, 20 kB pattern bad at digit 31",
                     "[Plane 0]\r\n1=W," + std::string(30, 'F') + "G" + std::string(20000, '0') + ",Wall\r\n"});
    texts.push_back({"symbol file, 30 kB value without commas", "[Plane 1]\r\n9=" + std::string(30000, 'x') + "\r\n"});
    return texts;
}

std::vector<Text>& texts() {
    static std::vector<Text> texts = makeTexts();
    return texts;
}

// Times the load of text t alone; check, outside the timing, tells whether the document holds it.
template <typename Check>
void loadText(benchmark::State& state, size_t t, Check&& check) {
    Text& text = texts()[t];
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        IniDocument ini;
        ini.setAllowSave(false);
        ini.loadText(text.text);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (!check(ini)) state.SkipWithError("the document lost a key");
    }
    text.seconds = runs > 0 ? total / static_cast<double>(runs) : 0;
    state.SetBytesProcessed(runs * static_cast<int64_t>(text.text.size()));
}

// Times text t read as a symbol file into a set, document and tiles; error tells whether the
// load must fail (on the 20 kB pattern and the value without commas).
void loadSymbols(benchmark::State& state, size_t t, bool error) {
    Text& text = texts()[t];
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        SymbolSet symbols;
        bool failed = false;
        const auto start = std::chrono::steady_clock::now();
        try {
            IniDocument ini;
            ini.setAllowSave(false);
            ini.loadText(text.text);
            symbols.load(ini, "Episode1.gfm");
        } catch (const gf::RuntimeError&) {
            failed = true;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (failed != error || (!error && symbols.symbol(1, 255).name != "Symbol 255, plane 1"))
            state.SkipWithError("the symbols are not the file's");
    }
    text.seconds = runs > 0 ? total / static_cast<double>(runs) : 0;
    state.SetBytesProcessed(runs * static_cast<int64_t>(text.text.size()));
}

void BM_TextRepeatedKeys(benchmark::State& state) {
    loadText(state, 0, [](const IniDocument& ini) { return ini.keyCount("S") == 8000 && ini.readString("S", "1") == "0"; });
}
void BM_TextRepeatedHeads(benchmark::State& state) {
    loadText(state, 1, [](const IniDocument& ini) { return ini.sectionCount() == 6000 && ini.readString("x", "k") == "0"; });
}
void BM_TextScrambledKeys(benchmark::State& state) {
    loadText(state, 2, [](const IniDocument& ini) { return ini.keyCount("Codes") == 3000 && ini.readString("Codes", "w0a") == "v0"; });
}
void BM_SymbolsEveryCode(benchmark::State& state) { loadSymbols(state, 3, false); }
void BM_SymbolsLongPattern(benchmark::State& state) { loadSymbols(state, 4, true); }
void BM_SymbolsLongValue(benchmark::State& state) { loadSymbols(state, 5, true); }

BENCHMARK(BM_LoadKeysSavedOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadKeysRandomOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadSections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadKeysDigitWords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDuplicateKeys)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadRepeatedHeads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextRepeatedKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRepeatedHeads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextScrambledKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymbolsEveryCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymbolsLongPattern)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SymbolsLongValue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    files();  // write the files and make the texts before any timing
    texts();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nGoal: each load under %.1f s (ratio = time / goal, below 1.00 meets it)\n", kGoalSeconds);
    for (const Figure& f : g_figures)
        if (f.seconds > 0) std::printf("  %-50s %7.3f s  ratio %.2f\n", f.what, f.seconds, f.seconds / kGoalSeconds);
    std::printf("\nGoal: texts of tens of kB read at %.0f ns a byte (ratio = time / goal, below 1.00 meets it)\n",
                kGoalSecondsPerByte * 1e9);
    for (const Text& t : texts()) {
        if (t.seconds <= 0) continue;
        const double goal = kGoalSecondsPerByte * static_cast<double>(t.text.size());
        std::printf("  %-44s %6zu bytes %8.1f us  ratio %.2f\n", t.what, t.text.size(), t.seconds * 1e6, t.seconds / goal);
    }
    return 0;
}
