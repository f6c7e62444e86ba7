// The Sounds panel: playing, stopping and switching sounds under the recording output, the
// details and the waveform of each kind, the panel without a sound device, and wave export.
#include <QLabel>
#include <QStatusBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include "WindowFixture.h"
#include "fixtures/FolderListing.h"
#include "export/Export.h"
#include "ui/WaveformView.h"

namespace gf::test {
namespace {

// The rows of the sound list, as the fixture lists them.
constexpr int kBankRow = 0, kSongRow = 1, kVoiceRow = 2, kVoice2Row = 3;

// What the decoder must make of the fixture's voices: one 8-bit block whose samples run from
// byte 32 to the terminator, each value v stored as (v - 128) * 256.
std::vector<int16_t> fixtureVoiceSamples(int entry) {
    const Bytes voc = fixtureSoundEntry(entry);
    std::vector<int16_t> samples;
    for (size_t i = 32; i + 1 < voc.size(); ++i) samples.push_back(static_cast<int16_t>((voc[i] - 128) * 256));
    return samples;
}

std::vector<std::pair<std::string, std::string>> rowsOf(const QTableWidget* table) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows.push_back({table->item(r, 0)->text().toStdString(), table->item(r, 1)->text().toStdString()});
    return rows;
}

class SoundsPanelTest : public WindowTest {
protected:
    TempDir outDir;

    SoundsPanel& openSounds(const GameFolderOptions& options = {}) {
        MainWindow& w = startOn(options);
        showWindow();
        w.panelActions()[layout::kSoundsPanel]->trigger();
        return *w.soundsPanel();
    }
    SoundsPanel& panel() const { return *window->soundsPanel(); }
    QListWidget* list() const { return panel().soundList().widget(); }
    std::string status() const { return panel().statusLabel()->text().toStdString(); }
    void play() { QTest::mouseClick(panel().playButton(), Qt::LeftButton); }
    void stop() { QTest::mouseClick(panel().stopButton(), Qt::LeftButton); }
    void focusList() {
        list()->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(SoundsPanelTest, PlayPlaysTheSelectedVoiceAsDecodedAndStopStopsIt) {
    openSounds();
    clickRow(list(), kVoiceRow);
    EXPECT_FALSE(panel().stopButton()->isEnabled());

    play();

    ASSERT_EQ(audio.plays.size(), 1u);
    // Time constant 166: 1000000 / (256 - 166) = 11111 Hz.
    EXPECT_EQ(audio.plays[0].sampleRate, 11111);
    EXPECT_EQ(audio.plays[0].channels, 1);
    EXPECT_EQ(audio.plays[0].samples, fixtureVoiceSamples(kFixtureSoundVoc));
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_EQ(panel().playingEntry(), kFixtureSoundVoc);
    EXPECT_EQ(status(), "Playing VOC 5 (0:00.1)");
    EXPECT_TRUE(panel().stopButton()->isEnabled());

    stop();

    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(audio.stops, 1);
    EXPECT_EQ(panel().playingEntry(), -1);
    EXPECT_EQ(status(), "Stopped");
    EXPECT_FALSE(panel().stopButton()->isEnabled());
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SoundsPanelTest, PlayingAnotherStopsTheFirst) {
    openSounds();
    clickRow(list(), kVoiceRow);
    play();
    clickRow(list(), kVoice2Row);
    // Choosing another entry shows it and leaves the sound playing.
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_EQ(audio.stops, 0);

    play();

    EXPECT_EQ(audio.stops, 1);
    ASSERT_EQ(audio.plays.size(), 2u);
    EXPECT_EQ(audio.plays[1].samples, fixtureVoiceSamples(kFixtureSoundVoc2));
    EXPECT_EQ(panel().playingEntry(), kFixtureSoundVoc2);
    EXPECT_EQ(status(), "Playing VOC 6 (0:00.1)");
}

TEST_F(SoundsPanelTest, ASongPlaysRenderedAt44100HzStereo) {
    openSounds();
    clickRow(list(), kSongRow);
    play();
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].sampleRate, 44100);
    EXPECT_EQ(audio.plays[0].channels, 2);
    // Four notes of half a quarter each at 120 quarters a minute, and a second for the releases.
    EXPECT_EQ(audio.plays[0].totalFrames, 2 * 44100);
    EXPECT_EQ(audio.plays[0].samples.size(), 2u * 2 * 44100);
    // The duration the details give: the song's, without the second of release after it.
    EXPECT_EQ(status(), "Playing MIDI 3 (0:01.0)");
}

TEST_F(SoundsPanelTest, AtTheEndOfASoundThePanelIsReadyAgain) {
    openSounds();
    clickRow(list(), kVoiceRow);
    play();
    audio.finish();
    EXPECT_EQ(panel().playingEntry(), -1);
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(panel().stopButton()->isEnabled());
}

TEST_F(SoundsPanelTest, DoubleClickAndEnterPlayAndSpaceToggles) {
    openSounds();
    const QRect voice = list()->visualItemRect(list()->item(kVoiceRow));
    // A double click as the toolkit delivers one: a click, then the double-click event.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, voice.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, voice.center());
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(panel().playingEntry(), kFixtureSoundVoc);

    focusList();
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(audio.plays.size(), 1u);
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_TRUE(audio.isPlaying());
    EXPECT_EQ(audio.plays.size(), 2u);

    QTest::keyClick(list(), Qt::Key_Down);  // VOC 6
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(audio.plays.size(), 3u);
    EXPECT_EQ(panel().playingEntry(), kFixtureSoundVoc2);
    EXPECT_EQ(audio.plays[2].samples, fixtureVoiceSamples(kFixtureSoundVoc2));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SoundsPanelTest, TheBankIsNotPlayedButSaysWhatItIs) {
    openSounds();
    clickRow(list(), kBankRow);
    play();
    EXPECT_TRUE(audio.plays.empty());
    EXPECT_EQ(status(), "InstBank 0 is the instrument bank: it makes no sound itself, the songs play with it.");
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SoundsPanelTest, DetailsAndWaveformShowForEachKind) {
    openSounds();
    // The first entry is selected when the list is filled: the bank, with the fixture's names.
    const auto bankRows = rowsOf(panel().detailsTable());
    ASSERT_EQ(bankRows.size(), 3u + 128u);
    EXPECT_EQ(bankRows[0], (std::pair<std::string, std::string>{"Kind", "Instrument bank"}));
    EXPECT_EQ(bankRows[1], (std::pair<std::string, std::string>{"Entry", "0"}));
    EXPECT_EQ(bankRows[2], (std::pair<std::string, std::string>{"Size", "3204 bytes"}));
    EXPECT_EQ(bankRows[3 + 127], (std::pair<std::string, std::string>{"Instrument 127", "inst127"}));
    EXPECT_FALSE(panel().waveform()->hasSound());

    clickRow(list(), kSongRow);
    EXPECT_EQ(rowsOf(panel().detailsTable()), (std::vector<std::pair<std::string, std::string>>{
                                                  {"Kind", "Song"},
                                                  {"Entry", "3"},
                                                  {"Size", std::to_string(fixtureSoundEntry(3).size()) + " bytes"},
                                                  {"Format", "0"},
                                                  {"Tracks", "1"},
                                                  {"Ticks per quarter note", "480"},
                                                  {"Duration", "0:01.0"},
                                                  {"Instruments", "0 inst0"},
                                                  {"Instrument bank", "InstBank 0"},
                                              }));
    // A song's waveform comes from its rendering (SoundsPanelPlaybackTest).
    EXPECT_TRUE(panel().waveform()->hasSound());

    clickRow(list(), kVoiceRow);
    // 26-byte header, 4-byte block header, time constant and codec, 1323 samples, terminator.
    EXPECT_EQ(rowsOf(panel().detailsTable()), (std::vector<std::pair<std::string, std::string>>{
                                                  {"Kind", "Voice"},
                                                  {"Entry", "5"},
                                                  {"Size", "1356 bytes"},
                                                  {"Sample rate", "11111 Hz"},
                                                  {"Channels", "1 (mono)"},
                                                  {"Bits per sample", "8"},
                                                  {"Duration", "0:00.1"},
                                              }));
    // The waveform: one column a pixel, the loudest near the start of the fading beep.
    const WaveformView* wave = panel().waveform();
    ASSERT_TRUE(wave->hasSound());
    ASSERT_EQ(static_cast<int>(wave->columns().size()), wave->width());
    const std::vector<int16_t> samples = fixtureVoiceSamples(kFixtureSoundVoc);
    const int16_t loudest = *std::max_element(samples.begin(), samples.end());
    int16_t highest = 0;
    for (const WaveColumn& c : wave->columns()) highest = std::max(highest, c.high);
    EXPECT_EQ(highest, loudest);
    // The beep fades: its first tenth reaches higher than its last.
    const size_t tenth = wave->columns().size() / 10;
    int16_t early = 0, late = 0;
    for (size_t x = 0; x < tenth; ++x) {
        early = std::max(early, wave->columns()[x].high);
        late = std::max(late, wave->columns()[wave->columns().size() - 1 - x].high);
    }
    EXPECT_GT(early, late);
}

TEST_F(SoundsPanelTest, DetailRowsAreSizedAtTheWidthTheTableIsShownAt) {
    // The bank's details are filled before the panel is first shown, when the table is still
    // narrow: "Instrument bank" must not keep the height of two wrapped lines once there is room.
    openSounds();
    QApplication::processEvents();
    const QTableWidget* table = panel().detailsTable();
    ASSERT_EQ(table->item(0, 1)->text().toStdString(), "Instrument bank");
    ASSERT_GT(table->columnWidth(1), table->fontMetrics().horizontalAdvance(table->item(0, 1)->text()));
    EXPECT_EQ(table->rowHeight(0), table->rowHeight(1));
}

TEST_F(SoundsPanelTest, WithoutASoundDeviceThePanelSaysSoAndEverythingElseWorks) {
    audio.unavailable = "No sound device was found, so sounds cannot be played.";
    openSounds();
    EXPECT_EQ(status(), audio.unavailable);
    // One line beside the slider, cut short if it must be, the whole text in the tool tip.
    const QFontMetrics metrics(panel().statusLabel()->font());
    EXPECT_LT(panel().statusLabel()->height(), 2 * metrics.lineSpacing());
    EXPECT_EQ(panel().statusLabel()->toolTip().toStdString(), audio.unavailable);
    // Nothing plays: the slider is disabled and looks it, unlike the same slider enabled.
    QSlider* slider = panel().positionSlider();
    EXPECT_FALSE(slider->isEnabled());
    const QImage idle = slider->grab().toImage();
    slider->setEnabled(true);
    EXPECT_NE(slider->grab().toImage(), idle);
    slider->setEnabled(false);
    clickRow(list(), kVoiceRow);
    play();
    EXPECT_TRUE(audio.plays.empty());
    EXPECT_EQ(status(), audio.unavailable);
    EXPECT_TRUE(fake.messages.empty());
    // The details, the waveform and the export go on as ever.
    EXPECT_EQ(rowsOf(panel().detailsTable())[0].second, "Voice");
    EXPECT_TRUE(panel().waveform()->hasSound());
    fake.saveAnswers.push_back(outDir.file("raw.voc"));
    window->exportAction()->trigger();
    EXPECT_EQ(outDir.read("raw.voc"), fixtureSoundEntry(kFixtureSoundVoc));
}

TEST_F(SoundsPanelTest, ABadEntryStopsPlayingAndTheWaveWithItsErrorButExportsItsBytes) {
    const Bytes voice = fixtureSoundEntry(kFixtureSoundVoc);
    const Bytes cut(voice.begin(), voice.begin() + 100);  // its block runs past the end
    writeGameFolder(gameDir);
    gameDir.write("SND.DAT", demo::buildSoundArchive({{7, cut}}));
    rememberFolder(gameDir.path());
    start();
    showWindow();
    window->panelActions()[layout::kSoundsPanel]->trigger();
    const std::string error =
        "VOC 7: block 1 (type 1) at byte 26 runs past the end (1325 bytes of data, 70 left).";
    EXPECT_EQ(rowsOf(panel().detailsTable()).back(),
              (std::pair<std::string, std::string>{"Error", "error 62: " + error}));
    EXPECT_FALSE(panel().waveform()->hasSound());

    play();
    EXPECT_TRUE(audio.plays.empty());
    EXPECT_EQ(fake.messageTexts(), (std::vector<std::string>{"Error: 62\r\nDescription: " + error}));

    fake.saveAnswers.push_back(outDir.file("bad.wav"));
    window->exportAction()->trigger();
    EXPECT_EQ(fake.messageTexts().back(), "Error: 62\r\nDescription: " + error);
    EXPECT_FALSE(fileExists(outDir.file("bad.wav")));
    fake.saveAnswers.push_back(outDir.file("bad.voc"));
    window->exportAction()->trigger();
    EXPECT_EQ(outDir.read("bad.voc"), cut);
}

TEST_F(SoundsPanelTest, ExportAsWaveByTheFilterOrTheName) {
    openSounds();
    clickRow(list(), kVoiceRow);
    // The proposal stays the entry's own name and format.
    fake.saveAnswers.push_back(outDir.file("Sound 005.voc"));
    fake.filterAnswers.push_back("Wave Files (*.wav)");
    window->exportAction()->trigger();
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].fileName, "Sound 005.voc");
    EXPECT_EQ(fake.saves[0].defaultExt, "voc");
    EXPECT_FALSE(fileExists(outDir.file("Sound 005.voc")));
    const Bytes wav = outDir.read("Sound 005.wav");
    ASSERT_EQ(wav.size(), 44u + 1323u + 1u);  // header, samples, pad byte of the odd chunk
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    const Bytes voc = fixtureSoundEntry(kFixtureSoundVoc);
    EXPECT_EQ(Bytes(wav.begin() + 44, wav.end() - 1), Bytes(voc.begin() + 32, voc.end() - 1));

    clickRow(list(), kSongRow);
    fake.saveAnswers.push_back(outDir.file("tune.WAV"));
    window->exportAction()->trigger();
    const Bytes song = outDir.read("tune.WAV");
    ASSERT_GT(song.size(), 44u);
    EXPECT_EQ(song.size(), 44u + 2u * 44100u * 4u);
    EXPECT_EQ(fake.busyDepth, 0);

    fake.saveAnswers.push_back(outDir.file("plain.mid"));
    window->exportAction()->trigger();
    EXPECT_EQ(outDir.read("plain.mid"), fixtureSoundEntry(kFixtureSoundMidi));
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(SoundsPanelTest, OpeningAFolderAgainStopsTheSound) {
    openSounds();
    clickRow(list(), kVoiceRow);
    play();
    window->runCommand([this] { window->openGameFolder(); });
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(panel().playingEntry(), -1);
}

// A song saved as a wave file is rendered on a worker under the progress window; the status bar
// says where it went.
TEST_F(SoundsPanelTest, ASongSavedAsWaveRendersUnderTheProgressWindow) {
    openSounds();
    clickRow(list(), kSongRow);
    fake.saveAnswers.push_back(outDir.file("Song 003.mid"));
    fake.filterAnswers.push_back("Wave Files (*.wav)");
    window->exportAction()->trigger();
    EXPECT_EQ(outDir.read("Song 003.wav").size(), 44u + 2u * 44100u * 4u);
    EXPECT_EQ(fake.progressTitles, std::vector<std::string>{"Export"});
    ASSERT_EQ(fake.progressUpdates.size(), 2u);
    EXPECT_EQ(fake.progressUpdates[1].fileName, "Song 003.wav");
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Song 003.wav written to " + outDir.path());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.busyDepth, 0);
}

TEST_F(SoundsPanelTest, CancelOfAWaveExportLeavesNoFileAndNoTemporaryFile) {
    openSounds();
    clickRow(list(), kSongRow);
    fake.saveAnswers.push_back(outDir.file("tune.wav"));
    fake.cancelAfter = 0;  // at the first report
    window->exportAction()->trigger();
    EXPECT_TRUE(namesIn(outDir.path()).empty());
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Export cancelled: tune.wav not written");
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(fake.openProgressWindows, 0);
}

// While a song renders, the window counts the seconds written of its length (the fixture's song
// lasts 2 s, written in blocks of 65536 frames, about 1.5 s), and a Cancel meanwhile stops it with
// nothing written.
TEST_F(SoundsPanelTest, ASongsWaveExportShowsTheSecondsAndHearsCancelMeanwhile) {
    openSounds();
    clickRow(list(), kSongRow);
    fake.saveAnswers.push_back(outDir.file("tune.wav"));
    window->exportAction()->trigger();
    EXPECT_EQ(fake.secondsUpdates, (std::vector<std::pair<uint64_t, uint64_t>>{{1, 2}, {2, 2}}));
    ASSERT_EQ(fake.progressUpdates.size(), 2u);
    EXPECT_EQ(fake.progressUpdates[1].fileName, "tune.wav");

    TempDir other;
    fake.secondsUpdates.clear();
    fake.saveAnswers.push_back(other.file("tune.wav"));
    fake.cancelAfterSeconds = 1;
    window->exportAction()->trigger();
    EXPECT_EQ(fake.secondsUpdates, (std::vector<std::pair<uint64_t, uint64_t>>{{1, 2}}));
    EXPECT_TRUE(namesIn(other.path()).empty());
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "Export cancelled: tune.wav not written");
    EXPECT_EQ(fake.openProgressWindows, 0);
    EXPECT_TRUE(fake.messages.empty());
}

// Export All as wave files writes every entry it can render, and says at the end which it could
// not, with their errors under Show Details; as stored, the same folder ends with "Done".
TEST_F(SoundsPanelTest, ExportAllAsWaveFilesNamesTheEntriesItCouldNotRender) {
    const Bytes voice = fixtureSoundEntry(kFixtureSoundVoc);
    const Bytes cut(voice.begin(), voice.begin() + 100);  // its block runs past the end
    writeGameFolder(gameDir);
    gameDir.write("SND.DAT", demo::buildSoundArchive({{5, voice}, {7, cut}}));
    rememberFolder(gameDir.path());
    start();
    showWindow();
    window->panelActions()[layout::kSoundsPanel]->trigger();
    TempDir waves, stored;
    fake.browseAnswers = {waves.path(), stored.path()};
    fake.soundFormAnswers = {SoundFileForm::Wave, SoundFileForm::Stored};

    window->exportAllAction()->trigger();
    EXPECT_EQ(namesIn(waves.path()), std::set<std::string>{"Sound 005.wav"});
    const std::string left = "1 entry could not be rendered and was not written: VOC 7.";
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].request.text, "Done. " + left);
    EXPECT_EQ(fake.messages[0].request.icon, MessageIcon::Stop);
    EXPECT_EQ(fake.messages[0].request.details,
              "Error 62: VOC 7: block 1 (type 1) at byte 26 runs past the end (1325 bytes of data, 70 left).\n");
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "1 file written to " + waves.path() + "; " + left);

    window->exportAllAction()->trigger();
    EXPECT_EQ(namesIn(stored.path()), (std::set<std::string>{"Sound 005.voc", "Sound 007.voc"}));
    EXPECT_EQ(fake.messageTexts().back(), "Done");
}

// Export All asks after the folder how to write the entries; as wave files, voices and songs are
// the sounds they make and the bank stays as stored.
TEST_F(SoundsPanelTest, ExportAllAsksAsStoredOrAsWaveFiles) {
    openSounds();
    TempDir stored, waves, none;
    fake.browseAnswers = {stored.path(), waves.path(), none.path()};
    fake.soundFormAnswers = {SoundFileForm::Stored, SoundFileForm::Wave, std::nullopt};
    for (int run = 0; run < 3; ++run) window->exportAllAction()->trigger();
    EXPECT_EQ(fake.soundFormQuestions, 3);
    EXPECT_EQ(namesIn(stored.path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.mid", "Sound 005.voc", "Sound 006.voc"}));
    EXPECT_EQ(namesIn(waves.path()),
              (std::set<std::string>{"Gloamfell.ibk", "Song 003.wav", "Sound 005.wav", "Sound 006.wav"}));
    EXPECT_EQ(waves.read("Gloamfell.ibk"), stored.read("Gloamfell.ibk"));
    const Bytes song = waves.read("Song 003.wav");
    ASSERT_GT(song.size(), 44u);
    EXPECT_TRUE(song[0] == 'R' && song[1] == 'I' && song[2] == 'F' && song[3] == 'F');
    EXPECT_TRUE(namesIn(none.path()).empty());
    EXPECT_EQ(fake.messageTexts(), (std::vector<std::string>{"Done", "Done"}));
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "4 files written to " + waves.path());
}

}  // namespace
}  // namespace gf::test
