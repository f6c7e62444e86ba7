// Tests of gloamfell-cli's wave exports: export-sound to a .wav name, export-all-sounds --wav.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/CliRun.h"
#include "export/SoundWavExport.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "demo/ArchiveBuilder.h"
#include "gamedata/SoundArchive.h"

namespace gf::test {
namespace {

class CliSoundWavTest : public ::testing::Test {
protected:
    TempDir game;
    TempDir out;
    void SetUp() override { writeGameFolder(game); }

    // The wave file of an entry, made by the export core on an opened folder of the test's own.
    Bytes wavOf(int entry) const {
        return soundWavFile(fixtureGame(game), entry);
    }
};

TEST_F(CliSoundWavTest, ExportSoundWritesAWaveFileForAWavNameInAnyCase) {
    for (const char* name : {"a.wav", "b.WAV", "c.Wav"}) {
        const CliResult r = runTool({"export-sound", game.path(), "5", out.file(name)});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(out.read(name), wavOf(kFixtureSoundVoc)) << name;
    }
    EXPECT_EQ(runTool({"export-sound", game.path(), "3", out.file("song.wav")}).code, 0);
    EXPECT_EQ(out.read("song.wav"), wavOf(kFixtureSoundMidi));
    // Any other name keeps the entry's bytes unchanged.
    EXPECT_EQ(runTool({"export-sound", game.path(), "5", out.file("a.wave")}).code, 0);
    EXPECT_EQ(out.read("a.wave"), fixtureSoundEntry(kFixtureSoundVoc));
}

TEST_F(CliSoundWavTest, TheBankHasNoWaveButKeepsItsBytes) {
    const CliResult r = runTool({"export-sound", game.path(), "0", out.file("bank.wav")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "gloamfell-cli: error 13: InstBank 0: an instrument bank holds no sound to play or write as a "
              "wave file.\n");
    EXPECT_TRUE(namesIn(out.path()).empty());
    EXPECT_EQ(runTool({"export-sound", game.path(), "0", out.file("bank.ibk")}).code, 0);
    EXPECT_EQ(out.read("bank.ibk"), fixtureSoundEntry(kFixtureSoundInstrumentBank));
}

TEST_F(CliSoundWavTest, ExportAllSoundsWithWavWritesWaveFilesAndTheBank) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-all-sounds", game.path(), out.path(), "--wav"},
          std::vector<std::string>{"export-all-sounds", "--wav", game.path(), out.path()}}) {
        const CliResult r = runTool(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(namesIn(out.path()),
                  (std::set<std::string>{"Gloamfell.ibk", "Song 003.wav", "Sound 005.wav", "Sound 006.wav"}));
        EXPECT_EQ(out.read("Sound 006.wav"), wavOf(kFixtureSoundVoc2));
        EXPECT_EQ(out.read("Song 003.wav"), wavOf(kFixtureSoundMidi));
        EXPECT_EQ(out.read("Gloamfell.ibk"), fixtureSoundEntry(kFixtureSoundInstrumentBank));
    }
}

// An entry that cannot be rendered costs only its own file: the others are written, the errors
// follow in entry order with a last line that names the entries, and the exit status is 1. As
// stored, the same folder is written whole.
TEST_F(CliSoundWavTest, ExportAllSoundsWithWavListsTheEntriesItCouldNotRender) {
    const Bytes voice = fixtureSoundEntry(kFixtureSoundVoc);
    const Bytes cutVoice(voice.begin(), voice.begin() + 40);  // its block runs past the end
    const Bytes song = fixtureSoundEntry(kFixtureSoundMidi);
    Bytes archive = demo::buildSoundArchive({{1, song}, {3, song}, {5, voice}, {7, cutVoice}});
    archive[6 * 1] = 2;  // entry 1 holds 2 bytes, "MT": listed, but no song
    archive[6 * 1 + 1] = 0;
    game.write("SND.DAT", archive);
    const CliResult one = runTool({"export-sound", game.path(), "1", out.file("one.wav")});
    const CliResult seven = runTool({"export-sound", game.path(), "7", out.file("seven.wav")});
    ASSERT_EQ(one.code, 1);
    ASSERT_EQ(seven.code, 1);
    ASSERT_EQ(one.err.rfind("gloamfell-cli: error 62: MIDI 1: ", 0), 0u) << one.err;
    ASSERT_EQ(seven.err.rfind("gloamfell-cli: error 62: VOC 7: ", 0), 0u) << seven.err;
    EXPECT_TRUE(namesIn(out.path()).empty());

    const CliResult r = runTool({"export-all-sounds", game.path(), out.path(), "--wav"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, one.err + seven.err +
                         "gloamfell-cli: 2 entries could not be rendered and were not written: MIDI 1, VOC 7.\n");
    EXPECT_EQ(namesIn(out.path()), (std::set<std::string>{"Song 003.wav", "Sound 005.wav"}));
    EXPECT_EQ(out.read("Sound 005.wav"), wavOf(kFixtureSoundVoc));

    TempDir stored;
    const CliResult raw = runTool({"export-all-sounds", game.path(), stored.path()});
    EXPECT_EQ(raw.code, 0) << raw.err;
    EXPECT_EQ(namesIn(stored.path()),
              (std::set<std::string>{"Song 001.mid", "Song 003.mid", "Sound 005.voc", "Sound 007.voc"}));
    EXPECT_EQ(stored.read("Sound 007.voc"), cutVoice);
}

TEST_F(CliSoundWavTest, TheFlagBelongsToExportAllSoundsOnly) {
    const CliResult wrong = runTool({"export-sound", game.path(), "5", out.file("x.voc"), "--wav"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.err.rfind("gloamfell-cli: export-sound has no option --wav\n", 0), 0u) << wrong.err;
    const CliResult missing = runTool({"export-all-sounds", game.path(), "--wav"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err.rfind("gloamfell-cli: export-all-sounds takes GAME FOLDER\n", 0), 0u) << missing.err;
    const CliResult twice = runTool({"export-all-sounds", game.path(), out.path(), "--wav", "--wav"});
    EXPECT_EQ(twice.code, 2);
    EXPECT_EQ(twice.err.rfind("gloamfell-cli: --wav is given twice\n", 0), 0u) << twice.err;
    EXPECT_NE(missing.err.find("  export-all-sounds GAME FOLDER [--wav]\n"), std::string::npos);
    EXPECT_TRUE(namesIn(out.path()).empty());
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// The address sanitizer reserves terabytes of address space, so a limit on it cannot be tried there.

// A song of a few bytes whose one note is followed by a delta of 0x0FFFFFFF ticks and no end of its
// track: it plays to the 30-minute limit.
Bytes endlessSong() {
    const Bytes events = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x8F, 0xFF, 0xFF, 0x7F, 0x3C, 0x00};
    Bytes song = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                  static_cast<uint8_t>(events.size())};
    song.insert(song.end(), events.begin(), events.end());
    return song;
}

// Pages of address space the process holds now.
size_t addressSpaceNow() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(CliSoundWavLength, AnEndlessSongIsWrittenToTheLimitInLittleMemoryAndSaidToBeCut) {
    TempDir game, out;
    game.write("SND.DAT", demo::buildSoundArchive({{4, endlessSong()}}));
    // The whole song would be 318 MB of samples: the tool runs in a child allowed 64 MB more address
    // space than it has, so a song made whole in memory fails there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const size_t limit = addressSpaceNow() + (size_t{64} << 20);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        int code = 99;
        try {
            const CliResult r = runTool({"export-sound", game.path(), "4", out.file("long.wav")});
            std::ofstream(out.file("err.txt")) << r.err;
            code = r.code;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out.readText("err.txt");
    EXPECT_EQ(out.readText("err.txt"),
              "gloamfell-cli: MIDI 4 is cut at 30:00.0: its events go on longer than a song is played.\n");

    // 30 minutes and the second of release after them, 44100 frames a second of 4 bytes each.
    const uint64_t dataSize = (30 * 60 + 1) * 44100ull * 4;
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(out.file("long.wav"), ec), 44 + dataSize);
    std::ifstream wav(out.file("long.wav"), std::ios::binary);
    uint8_t header[44] = {};
    wav.read(reinterpret_cast<char*>(header), sizeof header);
    const auto u32At = [&](size_t at) {
        return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | uint32_t{header[at + 3]} << 24;
    };
    EXPECT_EQ(u32At(4), 36 + dataSize);
    EXPECT_EQ(u32At(40), dataSize);
    std::filesystem::remove(out.file("long.wav"), ec);
}

#endif

TEST(CliSoundWavHelp, TellsOfTheWaveFiles) {
    const CliResult r = runTool({"--help"});
    EXPECT_NE(r.out.find("  export-all-sounds GAME FOLDER [--wav]\n"), std::string::npos);
    EXPECT_NE(r.out.find("When FILE ends in .wav (any case)"), std::string::npos);
    EXPECT_NE(r.out.find("      --wav: voices and songs as wave files (Sound nnn.wav, Song nnn.wav), the bank "
                         "unchanged\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("example: gloamfell-cli export-all-sounds ~/games/gloamfell out/sounds --wav\n"),
              std::string::npos);
}

}  // namespace
}  // namespace gf::test
