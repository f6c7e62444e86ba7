// Tests of the wave export of voices and songs: names, the dialog's answer, the files, Export All.
#include "export/SoundWavExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "audio/EntryAudio.h"
#include "audio/SoundDetails.h"
#include "demo/ArchiveBuilder.h"
#include "export/Export.h"
#include "fixtures/FolderListing.h"
#include "fixtures/GameFixture.h"
#include "fixtures/RaisedError.h"
#include "fixtures/TempDir.h"
#include "gamedata/SoundArchive.h"

namespace gf {
namespace {

using test::namesIn;
using test::TempDir;

using test::errorOf;

// Checks the wave export of voices and songs against files assembled by hand, so that the
// program's own wave writer is not its own judge. The little-endian readers here pick fields out
// of a rendered song, while monoWav8 builds the full expected file for a voice. The fixture class
// writes a game folder and opens it for each test; tests that replace SND.DAT must open it again.
// From there the tests go from names and dialog answers to single files, damaged entries, Export
// All and a cancelled save.
uint32_t le32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// The wave file of an 8-bit mono voice, written out by hand: the RIFF header, then the voice's
// own sample bytes unchanged, and the pad byte RIFF puts after a chunk of odd size.
Bytes monoWav8(uint32_t rate, const Bytes& samples) {
    Bytes w;
    // Copies exactly four characters and no terminator, so a tag has to be four long; that is why
    // fmt carries a trailing space below.
    auto text = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    // Lowest byte first, as RIFF wants its numbers.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { w.push_back(static_cast<uint8_t>(v)); w.push_back(static_cast<uint8_t>(v >> 8)); };
    const uint32_t pad = samples.size() % 2;
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 give 36. The
    // pad byte counts here.
    u32(36 + static_cast<uint32_t>(samples.size()) + pad);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // frames a second
    u32(rate);  // bytes a second
    u16(1);     // bytes a frame
    u16(8);
    text("data");
    // The chunk's own size does not include the pad byte, unlike the RIFF size above.
    u32(static_cast<uint32_t>(samples.size()));
    w.insert(w.end(), samples.begin(), samples.end());
    if (pad) w.push_back(0);
    return w;
}

// The fixture's voices: one 8-bit block at time constant 256 - 1000000 / 11025 = 166, that is
// 1000000 / 90 = 11111 Hz, its samples from byte 32 to the terminator.
Bytes expectedVoiceWav(int entry) {
    const Bytes voc = test::fixtureSoundEntry(entry);
    return monoWav8(11111, Bytes(voc.begin() + 32, voc.end() - 1));
}

class SoundWavExportTest : public ::testing::Test {
protected:
    TempDir gameDir;
    TempDir outDir;
    Game game;

    // Reads the archive's directory into game. A test that rewrites SND.DAT has to call this
    // again, or game would go on describing the old archive.
    void open() { game = test::fixtureGame(gameDir); }
    void SetUp() override {
        test::writeGameFolder(gameDir);
        open();
    }
};

// The number is padded to three digits but never cut, so 1234 stays whole. A bank or an unknown
// kind has no wave name. The name test ignores case, needs the dot and looks at the last extension
// only: .wav alone passes, a.wav.voc does not.
TEST(WavFileName, VoicesAndSongsOnlyWithTheEntryNumber) {
    EXPECT_EQ(wavFileName(5, SoundKind::Voice), "Sound 005.wav");
    EXPECT_EQ(wavFileName(42, SoundKind::Midi), "Song 042.wav");
    EXPECT_EQ(wavFileName(1234, SoundKind::Voice), "Sound 1234.wav");
    EXPECT_EQ(wavFileName(0, SoundKind::InstrumentBank), "");
    EXPECT_EQ(wavFileName(0, SoundKind::None), "");
    for (const char* yes : {"a.wav", "A.WAV", "/x/y.Wav", ".wav"}) EXPECT_TRUE(isWavFileName(yes)) << yes;
    for (const char* no : {"a.wave", "wav", "a.wav.voc", "", "a_wav"}) EXPECT_FALSE(isWavFileName(no)) << no;
}

// A name ending in .wav asks for a wave file under any filter. Otherwise the wave filter does, and
// it replaces the extension only if that is the kind's own: .voc becomes .wav for a voice but
// stays for a song, whose content is a wave file all the same. A bare name gets .wav appended.
// Banks and an empty path are never turned into wave files.
TEST(SoundSaveTarget, TheNameOrTheWaveFilterDecides) {
    const struct {
        std::string path;
        const char* filter;
        SoundKind kind;
        std::string expectedPath;
        bool wav;
    } cases[] = {
        {"/o/Sound 005.voc", "VOC Files (*.voc)", SoundKind::Voice, "/o/Sound 005.voc", false},
        {"/o/Sound 005.voc", "All Files (*)", SoundKind::Voice, "/o/Sound 005.voc", false},
        {"/o/Sound 005.voc", "Wave Files (*.wav)", SoundKind::Voice, "/o/Sound 005.wav", true},
        {"/o/Sound 005.VOC", "Wave Files (*.wav)", SoundKind::Voice, "/o/Sound 005.wav", true},
        {"/o/Song 003.mid", "Wave Files (*.wav)", SoundKind::Midi, "/o/Song 003.wav", true},
        {"/o/Song 003.voc", "Wave Files (*.wav)", SoundKind::Midi, "/o/Song 003.voc", true},  // typed on purpose
        {"/o.d/boom", "Wave Files (*.wav)", SoundKind::Voice, "/o.d/boom.wav", true},
        {"/o/boom.WAV", "VOC Files (*.voc)", SoundKind::Voice, "/o/boom.WAV", true},
        {"/o/boom.wav", "", SoundKind::Midi, "/o/boom.wav", true},
        {"/o/Gloamfell.ibk", "Wave Files (*.wav)", SoundKind::InstrumentBank, "/o/Gloamfell.ibk", false},
        {"", "Wave Files (*.wav)", SoundKind::Voice, "", false},
    };
    for (const auto& c : cases) {
        const SoundSaveTarget t = soundSaveTarget(c.path, c.filter, c.kind);
        EXPECT_EQ(t.path, c.expectedPath) << c.path << " filter " << c.filter;
        EXPECT_EQ(t.wav, c.wav) << c.path << " filter " << c.filter;
    }
}

// The wave filter has to be among the choices for voices and songs, or the rule tested above could
// not be reached from the dialog. A bank must not offer it.
TEST(SoundSaveTarget, VoicesAndSongsOfferTheWaveFilter) {
    EXPECT_EQ(std::string(soundSaveDialog(SoundKind::Voice)->filter),
              "VOC Files (*.voc);;Wave Files (*.wav);;All Files (*)");
    EXPECT_EQ(std::string(soundSaveDialog(SoundKind::Midi)->filter),
              "MIDI Files (*.mid);;Wave Files (*.wav);;All Files (*)");
    EXPECT_EQ(std::string(soundSaveDialog(SoundKind::InstrumentBank)->filter),
              "Instrument Bank Files (*.ibk);;All Files (*)");
}

TEST_F(SoundWavExportTest, AVoiceIsItsOwnSamplesAtItsOwnRate) {
    EXPECT_EQ(soundWavFile(game, test::kFixtureSoundVoc), expectedVoiceWav(test::kFixtureSoundVoc));
    EXPECT_EQ(soundWavFile(game, test::kFixtureSoundVoc2), expectedVoiceWav(test::kFixtureSoundVoc2));
}

TEST_F(SoundWavExportTest, ASongIsRenderedAt44100HzSixteenBitStereo) {
    const Bytes wav = soundWavFile(game, test::kFixtureSoundMidi);
    // The header fields are read by position below without a bounds check, so the test has to stop
    // here if the file is too short.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le16(wav, 22), 2);           // channels
    EXPECT_EQ(le32(wav, 24), 44100u);      // rate
    EXPECT_EQ(le16(wav, 34), 16);          // bits
    // The sample data fills everything after the 44-byte header. With frames of 4 bytes its size
    // is even, so no pad byte follows.
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    // Four notes of 240 ticks at 480 ticks a quarter and 120 quarters a minute (1 s), then a
    // second for the releases: 2 s of 4-byte frames.
    EXPECT_EQ(le32(wav, 40), 2u * 44100u * 4u);
    bool sounds = false;
    // Looks at one 16-bit sample at a time and ends at the first that is not zero: a file of the
    // right size could still be silent.
    for (size_t i = 44; i + 1 < wav.size() && !sounds; i += 2) sounds = le16(wav, i) != 0;
    EXPECT_TRUE(sounds);
}

// A bank and an unrecognised entry exist but cannot be heard, so they give error 13 with a text of
// their own. Number 160 is one past the directory's last entry, 159, and gives the subscript error
// instead.
TEST_F(SoundWavExportTest, WhatHasNoSoundIsAnErrorNamingTheEntry) {
    EXPECT_EQ(errorOf([&] { soundWavFile(game, test::kFixtureSoundInstrumentBank); }),
              "error 13: InstBank 0: an instrument bank holds no sound to play or write as a wave file.");
    EXPECT_EQ(errorOf([&] { soundWavFile(game, test::kFixtureSoundJunk); }),
              "error 13: entry 9: not a sound of a known kind.");
    EXPECT_EQ(errorOf([&] { soundWavFile(game, 160); }), "error 9: Subscript out of range: sound entry 160.");
}

TEST_F(SoundWavExportTest, SongsPlayWithTheListedBankOrTheDefaultOne) {
    // The fixture's bank names its instruments inst0 to inst127.
    EXPECT_EQ(readSongBank(game).names[7], "inst7");
    // Changes only the loaded directory, not the archive. With no entry listed as a bank, the
    // default one has to step in.
    game.sounds[test::kFixtureSoundInstrumentBank].kind = SoundKind::None;
    EXPECT_EQ(readSongBank(game).names, defaultInstrumentBank().names);
}

TEST_F(SoundWavExportTest, BadEntriesStopTheWaveButNotTheRawBytes) {
    const Bytes voice = test::fixtureSoundEntry(test::kFixtureSoundVoc);
    const Bytes cutVoice(voice.begin(), voice.begin() + 100);  // its block runs past the end
    const Bytes bank = test::fixtureSoundEntry(test::kFixtureSoundInstrumentBank);
    const Bytes shortBank(bank.begin(), bank.begin() + 1000);
    gameDir.write("SND.DAT", demo::buildSoundArchive({{2, shortBank},
                                                      {4, test::fixtureSoundEntry(test::kFixtureSoundMidi)},
                                                      {7, cutVoice}}));
    open();
    const std::string voiceError = errorOf([&] { soundWavFile(game, 7); });
    EXPECT_EQ(voiceError.rfind("error 62: VOC 7: ", 0), 0u) << voiceError;
    EXPECT_EQ(errorOf([&] { soundWavFile(game, 4); }),
              "error 62: InstBank 2: the bank is 1000 bytes long, shorter than its 128 instruments and names "
              "(3204 bytes).");
    EXPECT_EQ(readSoundEntry(game, 7), cutVoice);
    EXPECT_EQ(readSoundEntry(game, 2), shortBank);
    // Export All as wave files writes what it can and lists the rest: the song, whose bank does
    // not read, and the voice; the bank is written as stored.
    const ExportAllResult result = exportAllSoundsAsWav(game, outDir.path());
    EXPECT_EQ(namesIn(outDir.path()), (std::set<std::string>{"Gloamfell.ibk"}));
    EXPECT_EQ(outDir.read("Gloamfell.ibk"), shortBank);
    EXPECT_EQ(result.written, 1u);
    ASSERT_EQ(result.leftOut.size(), 2u);
    EXPECT_EQ(result.leftOut[0].name, "MIDI 4");
    EXPECT_EQ(errorNumber(result.leftOut[0].error), 62);
    EXPECT_EQ(result.leftOut[0].error.description(),
              "MIDI 4: InstBank 2: the bank is 1000 bytes long, shorter than its 128 instruments and names "
              "(3204 bytes).");
    EXPECT_EQ(result.leftOut[1].name, "VOC 7");
    EXPECT_EQ("error 62: " + result.leftOut[1].error.description(), voiceError);
    EXPECT_EQ(leftOutText(result), "2 entries could not be rendered and were not written: MIDI 4, VOC 7.");
    EXPECT_EQ(exportAllStatusText(result, "/o"),
              "1 file written to /o; 2 entries could not be rendered and were not written: MIDI 4, VOC 7.");
}

// The list's signature of a voice is its 19 letters; the byte 0x1A that follows them in the files
// the game's tools wrote is not part of it. Such a voice, and a song whose directory length
// (2 bytes) is shorter than its signature, are listed: the voice is rendered like any other, the
// song cannot be, and Export All as wave files writes every other entry and names it.
TEST_F(SoundWavExportTest, EveryListedVoiceIsRenderedAndExportAllGoesOnPastASongThatIsNot) {
    Bytes voice = test::fixtureSoundEntry(test::kFixtureSoundVoc);
    ASSERT_EQ(voice[19], 0x1A);
    voice[19] = 0;
    const Bytes song = test::fixtureSoundEntry(test::kFixtureSoundMidi);
    Bytes archive = demo::buildSoundArchive({{1, song}, {2, song}, {5, voice}});
    archive[6 * 1] = 2;  // entry 1: 2 bytes, "MT"
    archive[6 * 1 + 1] = 0;
    gameDir.write("SND.DAT", archive);
    open();
    EXPECT_EQ(game.sounds[1].kind, SoundKind::Midi);
    EXPECT_EQ(game.sounds[5].kind, SoundKind::Voice);
    EXPECT_EQ(soundWavFile(game, 5), expectedVoiceWav(test::kFixtureSoundVoc));
    const std::string songError = errorOf([&] { soundWavFile(game, 1); });

    const ExportAllResult result = exportAllSoundsAsWav(game, outDir.path());
    EXPECT_EQ(namesIn(outDir.path()), (std::set<std::string>{"Song 002.wav", "Sound 005.wav"}));
    EXPECT_EQ(outDir.read("Sound 005.wav"), expectedVoiceWav(test::kFixtureSoundVoc));
    EXPECT_EQ(outDir.read("Song 002.wav"), soundWavFile(game, 2));
    EXPECT_EQ(result.written, 2u);
    EXPECT_FALSE(result.cancelled);
    ASSERT_EQ(result.leftOut.size(), 1u);
    EXPECT_EQ(result.leftOut[0].item, 0u);
    EXPECT_EQ(result.leftOut[0].name, "MIDI 1");
    EXPECT_EQ("error " + std::to_string(errorNumber(result.leftOut[0].error)) + ": " +
                  result.leftOut[0].error.description(),
              songError);
    EXPECT_EQ(songError.rfind("error 62: MIDI 1: ", 0), 0u) << songError;
    EXPECT_EQ(leftOutText(result), "1 entry could not be rendered and was not written: MIDI 1.");

    // As stored, every entry is its bytes: the short song is its 2 bytes.
    TempDir stored;
    const ExportAllResult raw = exportAllSounds(game, stored.path(), {});
    EXPECT_TRUE(raw.leftOut.empty());
    EXPECT_EQ(stored.read("Song 001.mid"), (Bytes{'M', 'T'}));
    EXPECT_EQ(stored.read("Sound 005.voc"), voice);
}

// A mixed result: voices and songs change their format, the bank has no wave form and is copied
// byte for byte. The song is compared with soundWavFile, so a single save and Export All must give
// the same bytes.
TEST_F(SoundWavExportTest, ExportAllWritesVoicesAndSongsAsWaveFilesAndTheBankUnchanged) {
    exportAllSoundsAsWav(game, outDir.path());
    EXPECT_EQ(namesIn(outDir.path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.wav", "Sound 005.wav", "Sound 006.wav"}));
    EXPECT_EQ(outDir.read("Gloamfell.ibk"), test::fixtureSoundEntry(test::kFixtureSoundInstrumentBank));
    EXPECT_EQ(outDir.read("Sound 005.wav"), expectedVoiceWav(test::kFixtureSoundVoc));
    EXPECT_EQ(outDir.read("Sound 006.wav"), expectedVoiceWav(test::kFixtureSoundVoc2));
    EXPECT_EQ(outDir.read("Song 003.wav"), soundWavFile(game, test::kFixtureSoundMidi));
}

TEST_F(SoundWavExportTest, ADamagedBankLeavesTheSongsToTheHighestBankThatReads) {
    const Bytes bank = test::fixtureSoundEntry(test::kFixtureSoundInstrumentBank);
    Bytes damaged = bank;
    // The entry still counts as a bank, since it is listed among those passed over and Export All
    // writes it, but it can no longer be read as one.
    damaged[3] = 'X';  // "IBK" without its fourth byte
    const Bytes song = test::fixtureSoundEntry(test::kFixtureSoundMidi);
    gameDir.write("SND.DAT", demo::buildSoundArchive({{2, bank}, {4, song}, {7, damaged}}));
    open();
    // Entry 7 is the higher bank but unreadable, so the choice falls to entry 2 and records what
    // it passed over, for the text shown to the user.
    const SongBankChoice choice = readSongBankChoice(game);
    EXPECT_EQ(choice.entry, 2);
    EXPECT_EQ(choice.passedOver, std::vector<std::string>{"InstBank 7"});
    EXPECT_EQ(songBankText(choice), "InstBank 2 (InstBank 7 cannot be read)");
    // Renders the song with bank 2 passed in directly; equal bytes prove that the bank reported is
    // also the one used.
    EXPECT_EQ(soundWavFile(game, 4),
              entryWavImage(SoundKind::Midi, song, "MIDI 4", readInstrumentBank(bank, "InstBank 2"), kWavExportEmulator));
    exportAllSoundsAsWav(game, outDir.path());
    // Export All keeps the bank of the highest entry, as it always did.
    EXPECT_EQ(outDir.read("Gloamfell.ibk"), damaged);
    EXPECT_EQ(outDir.read("Song 004.wav"), soundWavFile(game, 4));
}

// First cancels a save over an existing file, then repeats it to the end. A cancelled save must
// neither touch the old content nor leave a temporary file.
TEST_F(SoundWavExportTest, SavingAWaveFileThatIsCancelledLeavesNothing) {
    outDir.write("song.wav", Bytes{1, 2, 3});
    int calls = 0;
    const WavWriteResult stopped = writeSoundWavFile(game, test::kFixtureSoundMidi, outDir.file("song.wav"),
                                                [&](uint64_t, uint64_t) { return ++calls < 1; });
    EXPECT_FALSE(stopped.finished);
    EXPECT_EQ(outDir.read("song.wav"), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(outDir.path()), (std::set<std::string>{"song.wav"}));
    // Without a callback there is nothing to cancel the save, so it runs through and replaces the
    // three old bytes.
    const WavWriteResult done = writeSoundWavFile(game, test::kFixtureSoundMidi, outDir.file("song.wav"));
    EXPECT_TRUE(done.finished);
    EXPECT_FALSE(done.cut);
    EXPECT_EQ(outDir.read("song.wav"), soundWavFile(game, test::kFixtureSoundMidi));
}

}  // namespace
}  // namespace gf
