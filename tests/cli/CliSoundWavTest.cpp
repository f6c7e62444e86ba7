// Tests of gloamfell-cli's wave exports: export-sound to a .wav name, export-all-sounds --wav.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "cli/CliRun.h"
#include "export/SoundWavExport.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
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
