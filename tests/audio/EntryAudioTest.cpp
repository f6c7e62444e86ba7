// Tests of an entry's sound by its kind: voices decoded, songs rendered, banks refused.
#include "audio/EntryAudio.h"

#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "audio/VoiceDecoder.h"
#include "audio/WavFile.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

TEST(EntryAudio, VoicesDecodeAndSongsRender) {
    // The three sample bytes are 8-bit unsigned; from8() turns them into -32512, -32256 and
    // -32000, the values expected below.
    const Bytes voc = demo::VoiceBuilder().sound(156, 0, test::bytesOf({1, 2, 3})).end().bytes();
    const InstrumentBank bank = defaultInstrumentBank();
    const Pcm voice = entryPcm(SoundKind::Voice, voc, "VOC 5", bank);
    EXPECT_EQ(voice.samples, test::from8({1, 2, 3}));
    // The wave image must equal the decoded samples passed through wavFileImage(), so playing and
    // exporting cannot drift apart.
    EXPECT_EQ(entryWavImage(SoundKind::Voice, voc, "VOC 5", bank), wavFileImage(voice));

    // A song of 0.5 s: 0.5 s and the 1 s tail at 44100 Hz, 16-bit stereo.
    const Bytes mid = demo::buildMidiFile(0, 480, {demo::noteTrack(0, 0, {{0, 480, 60}})});
    // The note lasts 480 ticks at 480 ticks a quarter, 0.5 s at the default tempo; with the tail,
    // 1.5 * 44100 = 66150 frames.
    const Pcm song = entryPcm(SoundKind::Midi, mid, "MIDI 3", bank, FmEmulator::Fast);
    EXPECT_EQ(song.sampleRate, 44100);
    EXPECT_EQ(song.channels, 2);
    EXPECT_EQ(song.frames(), 66150u);
    const Bytes wav = entryWavImage(SoundKind::Midi, mid, "MIDI 3", bank, FmEmulator::Fast);
    // A frame takes 4 bytes: two channels of two bytes each.
    EXPECT_EQ(wav.size(), kWavHeaderSize + 4 * 66150u);
    EXPECT_EQ(wav, wavFileImage(song));
}

TEST(EntryAudio, BanksAndUnknownKindsHaveNoSound) {
    const InstrumentBank bank = defaultInstrumentBank();
    // The bytes have a bank's full length but no signature, and the error still speaks of the
    // kind: the refusal does not depend on the content.
    EXPECT_EQ(test::errorOf([&] { entryPcm(SoundKind::InstrumentBank, Bytes(3204, 0), "InstBank 0", bank); }),
              "error 13: InstBank 0: an instrument bank holds no sound to play or write as a wave file.");
    EXPECT_EQ(test::errorOf([&] { entryWavImage(SoundKind::None, Bytes(4, 0), "entry 9", bank); }),
              "error 13: entry 9: not a sound of a known kind.");
    // Four bytes pass the "MThd" check and fail at the length behind it, which shows that the song
    // reader's error comes through with the entry's name.
    EXPECT_EQ(test::errorOf([&] {
                  entryWavImage(SoundKind::Midi, test::bytesOf({'M', 'T', 'h', 'd'}), "MIDI 3", bank);
              }),
              "error 62: MIDI 3: the header length at byte 4 runs past the end (4 bytes needed, 0 left).");
}

}  // namespace
}  // namespace gf
