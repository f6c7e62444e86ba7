// The Sounds panel while a sound plays: elapsed time and the position slider, seeking, and the
// waveform of a song drawn from its rendering as it comes.
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include "WindowFixture.h"
#include "audio/MidiFile.h"
#include "audio/SongRenderer.h"
#include "audio/Waveform.h"
#include "export/SoundWavExport.h"
#include "gamedata/SoundArchive.h"
#include "ui/WaveformView.h"

namespace gf::test {
namespace {

constexpr int kSongRow = 1, kVoiceRow = 2;

class SoundsPanelPlaybackTest : public WindowTest {
protected:
    SoundsPanel& openSounds() {
        MainWindow& w = startOn({});
        showWindow();
        w.panelActions()[layout::kSoundsPanel]->trigger();
        return *w.soundsPanel();
    }
    SoundsPanel& panel() const { return *window->soundsPanel(); }
    std::string elapsed() const { return panel().elapsedLabel()->text().toStdString(); }
    void waitForWaveform() {
        // Rendered on a worker: generous for a slow, busy machine (a sanitizer build on two cores).
        for (int i = 0; i < 3000 && !panel().waveformFinished(); ++i) {
            QTest::qWait(20);
            panel().refreshProgress();
        }
        ASSERT_TRUE(panel().waveformFinished());
    }
};

TEST_F(SoundsPanelPlaybackTest, ElapsedTimeAndTheSliderFollowTheSoundAndMoveIt) {
    openSounds();
    QSlider* slider = panel().positionSlider();
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(elapsed(), "");
    clickRow(panel().soundList().widget(), kSongRow);
    panel().playSelected();
    // The song of the fixture lasts a second: the slider counts its milliseconds.
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->maximum(), 1000);
    EXPECT_EQ(elapsed(), "0:00.0 / 0:01.0");

    audio.position = 0.46;
    panel().refreshProgress();
    EXPECT_EQ(elapsed(), "0:00.5 / 0:01.0");
    EXPECT_EQ(slider->value(), 460);
    // The waveform spans the song and the second of release after it.
    EXPECT_NEAR(panel().waveform()->playhead(), 0.46 / 2, 1e-9);
    // Past the song's end (its release rings on): the duration the details give, not more.
    audio.position = 1.7;
    panel().refreshProgress();
    EXPECT_EQ(elapsed(), "0:01.0 / 0:01.0");

    // Let go of the slider, or a step of it: the sound moves there.
    slider->setSliderDown(true);
    slider->setValue(250);
    slider->setSliderDown(false);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(audio.seeks.size(), 2u);
    EXPECT_DOUBLE_EQ(audio.seeks[0], 0.25);
    // A page is a tenth of the sound, a second at least: from 0.25 s of this one, its end.
    EXPECT_EQ(slider->pageStep(), 1000);
    EXPECT_DOUBLE_EQ(audio.seeks[1], 1.0);
    panel().seekTo(5.0);  // past the end: at the end
    EXPECT_DOUBLE_EQ(audio.seeks.back(), 1.0);

    audio.finish();
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(elapsed(), "");
    EXPECT_LT(panel().waveform()->playhead(), 0);
}

TEST_F(SoundsPanelPlaybackTest, AClickInTheGrooveAndPageKeysMoveTheSoundByWholeSteps) {
    openSounds();
    QSlider* slider = panel().positionSlider();
    clickRow(panel().soundList().widget(), kSongRow);
    panel().playSelected();
    QApplication::processEvents();
    ASSERT_EQ(slider->maximum(), 1000);
    // A click three quarters along the groove puts the sound there, not a page towards it.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const QPoint at(groove.left() + groove.width() * 3 / 4, groove.center().y());
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(audio.seeks.size(), 1u);
    EXPECT_NEAR(audio.seeks[0], 0.75, 0.1);
    // Page Down and Page Up: a second at least (the song lasts one), so start and end.
    audio.position = 0.5;
    panel().refreshProgress();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp);
    ASSERT_EQ(audio.seeks.size(), 2u);
    EXPECT_DOUBLE_EQ(audio.seeks[1], 1.0);
    audio.position = 0.5;
    panel().refreshProgress();
    QTest::keyClick(slider, Qt::Key_PageDown);
    ASSERT_EQ(audio.seeks.size(), 3u);
    EXPECT_DOUBLE_EQ(audio.seeks[2], 0.0);
    // Moving plays on: nothing was stopped or started again.
    EXPECT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.stops, 0);
}

TEST_F(SoundsPanelPlaybackTest, AVoiceShowsItsOwnDuration) {
    openSounds();
    clickRow(panel().soundList().widget(), kVoiceRow);
    panel().playSelected();
    // 1323 samples at 11111 Hz.
    EXPECT_EQ(elapsed(), "0:00.0 / 0:00.1");
    EXPECT_EQ(panel().positionSlider()->maximum(), 119);
}

TEST_F(SoundsPanelPlaybackTest, ASongsWaveformIsItsRenderingAsItPlays) {
    openSounds();
    clickRow(panel().soundList().widget(), kSongRow);
    const WaveformView* wave = panel().waveform();
    ASSERT_TRUE(wave->hasSound());
    waitForWaveform();
    // The same columns as the whole rendering with the bank the song plays with.
    const Game game = fixtureGame(gameDir);
    const Pcm whole = renderSong(readMidiFile(readSoundEntry(game, kFixtureSoundMidi), "MIDI 3"),
                                 readSongBank(game), FmEmulator::Precise);
    EXPECT_EQ(wave->columns().size(), static_cast<size_t>(wave->width()));
    const std::vector<WaveColumn> expected = waveformColumns(whole, wave->width());
    ASSERT_EQ(wave->columns().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wave->columns()[i].low, expected[i].low) << i;
        EXPECT_EQ(wave->columns()[i].high, expected[i].high) << i;
    }
    // Another entry drops it; the voice has its own.
    clickRow(panel().soundList().widget(), kVoiceRow);
    EXPECT_TRUE(panel().waveformFinished());
    EXPECT_TRUE(wave->hasSound());
}

}  // namespace
}  // namespace gf::test
