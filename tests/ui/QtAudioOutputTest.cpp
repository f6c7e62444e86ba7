// The real sound output: on a machine without a sound device it says so and plays nothing; with
// one, a short sound plays to its end without holding up the window's thread.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include "audio/SoundSource.h"
#include "fixtures/RaisedError.h"
#include "ui/AudioOutput.h"

namespace gf::test {
namespace {

std::unique_ptr<SoundSource> shortBeep() {
    Pcm pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    for (int i = 0; i < 22050 / 5; ++i) pcm.samples.push_back(static_cast<int16_t>(i % 50 < 25 ? 8000 : -8000));
    return std::make_unique<PcmSource>(std::move(pcm));
}

TEST(QtAudioOutput, WithoutADeviceItSaysSoInPlainWords) {
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has a sound device";
    const std::unique_ptr<AudioOutput> out = makeQtAudioOutput();
    EXPECT_EQ(out->unavailableReason(), "No sound device was found, so sounds cannot be played.");
    const auto error = raisedBy([&] { out->play(shortBeep()); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(errorNumber(*error), 75);
    EXPECT_EQ(error->description(), out->unavailableReason());
    EXPECT_FALSE(out->isPlaying());
    out->stop();
}

TEST(QtAudioOutput, WithADeviceAShortSoundPlaysToItsEnd) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has no sound device";
    const std::unique_ptr<AudioOutput> out = makeQtAudioOutput();
    EXPECT_EQ(out->unavailableReason(), "");
    int finished = 0;
    out->onFinished = [&] { ++finished; };
    QElapsedTimer clock;
    clock.start();
    out->play(shortBeep());
    // play() returns at once; the sound goes on while events are processed.
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_TRUE(out->isPlaying());
    while (finished == 0 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(out->isPlaying());
    EXPECT_GE(clock.elapsed(), 200);  // not before the sound's own length
    // Stopping in the middle ends it without the finish.
    out->play(shortBeep());
    out->stop();
    EXPECT_FALSE(out->isPlaying());
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
}

TEST(QtAudioOutput, WithADeviceThePositionMovesOnAndASeekTakesItThere) {
    if (QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has no sound device";
    const std::unique_ptr<AudioOutput> out = makeQtAudioOutput();
    int finished = 0;
    out->onFinished = [&] { ++finished; };
    Pcm pcm;  // 3 s of a quiet square wave
    pcm.sampleRate = 22050;
    pcm.samples.resize(3 * 22050);
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = (i / 50) % 2 ? 2000 : -2000;
    out->play(std::make_unique<PcmSource>(pcm));
    EXPECT_LT(out->positionSeconds(), 0.5);
    out->seek(2.5);
    EXPECT_GE(out->positionSeconds(), 2.5);
    QElapsedTimer clock;
    clock.start();
    while (finished == 0 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Half a second was left, and whatever the device holds back.
    EXPECT_EQ(finished, 1);
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_EQ(out->positionSeconds(), 0.0);
}

}  // namespace
}  // namespace gf::test
