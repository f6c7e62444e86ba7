// Tests of the sound details: the facts of each kind of entry, their rows, and bad entries.
#include "audio/SoundDetails.h"

#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

using demo::buildMidiFile;
using demo::noteTrack;
using demo::TrackBuilder;
using demo::VoiceBuilder;

// Flattens rows into label and value pairs in their order, so one EXPECT_EQ on the result checks
// the texts, the order and the number of rows together.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::vector<DetailRow>& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const DetailRow& r : rows) out.push_back({r.label, r.value});
    return out;
}

TEST(SoundDetails, VoiceRowsGiveRateChannelsBitsAndDuration) {
    // 3000 frames of stereo at 2000 Hz: 1.5 s.
    const Bytes voc = VoiceBuilder().newSound(2000, 8, 2, 0, Bytes(6000, 128)).end().bytes();
    // The 6000 data bytes are 8-bit stereo, two bytes a frame, so 3000 frames. The last argument
    // is a bank that a voice has no rows for.
    const SoundDetails d = describeSound(SoundKind::Voice, 12, voc, "VOC 12", defaultInstrumentBank());
    // ASSERT rather than EXPECT, because d.voice is dereferenced below. A described entry fills
    // the one optional of its kind and leaves the other two empty.
    ASSERT_TRUE(d.voice);
    EXPECT_FALSE(d.song);
    EXPECT_FALSE(d.bank);
    EXPECT_EQ(d.voice->frames, 3000u);
    EXPECT_EQ(pairsOf(detailRows(d)), (std::vector<std::pair<std::string, std::string>>{
                                          {"Kind", "Voice"},
                                          {"Entry", "12"},
                                          {"Size", "6043 bytes"},  // 26 + 4 + 12 + 6000 + 1
                                          {"Sample rate", "2000 Hz"},
                                          {"Channels", "2 (stereo)"},
                                          {"Bits per sample", "8"},
                                          {"Duration", "0:01.5"},
                                      }));
}

TEST(SoundDetails, SongRowsListTheInstrumentsThatPlay) {
    // A changed copy of the default bank: the two names set here make the expected texts for 5 and
    // 40 independent of the default names.
    InstrumentBank bank = defaultInstrumentBank();
    bank.names[5] = "Five";
    bank.names[40] = "Forty";
    // Channel 1 changes to 40 before its second note; channel 2 sets 7 but plays nothing;
    // channel 10 plays a bass drum (116) and a snare (118).
    const Bytes tempo = TrackBuilder().tempo(0, 1000000).end(960).bytes();
    const Bytes first = TrackBuilder()
                            .program(0, 0, 5)
                            .noteOn(0, 0, 60, 90)
                            .noteOff(100, 0, 60)
                            .program(0, 0, 40)
                            .noteOn(0, 0, 62, 90)
                            .noteOff(100, 0, 62)
                            .end()
                            .bytes();
    const Bytes silent = TrackBuilder().program(0, 1, 7).end().bytes();
    // Three drum notes but two expected entries: keys 36 and 35 both lead to instrument 116, and
    // an instrument is listed once however often it plays.
    const Bytes drums = noteTrack(9, -1, {{0, 10, 36}, {10, 10, 38}, {20, 10, 35}});
    // The tempo track alone decides the duration. It ends at tick 960, which is 960 / 480 = 2
    // quarter notes of 1000000 microseconds, while the notes are over by tick 200.
    const Bytes file = buildMidiFile(1, 480, {tempo, first, silent, drums});
    const SoundDetails d = describeSound(SoundKind::Midi, 3, file, "MIDI 3", bank);
    ASSERT_TRUE(d.song);
    // Instrument 7 must be missing here: a program change without a note does not count as use.
    // The flag is true for the percussion instruments.
    EXPECT_EQ(d.song->instruments,
              (std::vector<UsedInstrument>{
                  {5, "Five", false}, {40, "Forty", false}, {116, "Kick", true}, {118, "Snare", true}}));
    const auto rows = pairsOf(detailRows(d));
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"Kind", "Song"},
                        {"Entry", "3"},
                        {"Size", std::to_string(file.size()) + " bytes"},
                        {"Format", "1"},
                        {"Tracks", "4"},
                        {"Ticks per quarter note", "480"},
                        {"Duration", "0:02.0"},  // 960 ticks at a second a quarter
                        {"Instruments", "5 Five, 40 Forty, 116 Kick (percussion), 118 Snare (percussion)"},
                    }));

    // Time-code timing and a cut song say so.
    const Bytes timeCode = buildMidiFile(0, 0xE728, {TrackBuilder().noteOn(0x0FFFFFFF, 0, 60, 1).end().bytes()});
    // The division 0xE728 is time code: the high byte 0xE7 is -25 as a signed byte, the low byte
    // 0x28 is 40, so 1000 ticks a second. The note waits 0x0FFFFFFF = 268435455 ticks, about 74
    // hours, far beyond the cut at 30 minutes.
    const auto codeRows = pairsOf(detailRows(describeSound(SoundKind::Midi, 4, timeCode, "MIDI 4", bank)));
    // The time-code row stands at index 5, where a song in quarter-note timing has its ticks row,
    // so the indexes of the later rows do not shift.
    EXPECT_EQ(codeRows[5],
              (std::pair<std::string, std::string>{"Time code", "25 frames per second, 40 ticks per frame"}));
    EXPECT_EQ(codeRows[6], (std::pair<std::string, std::string>{"Duration", "30:00.0 (cut at 30:00.0)"}));
    // The only note starts after the cut, so no instrument is heard and the row says none instead
    // of being left empty.
    EXPECT_EQ(codeRows[7], (std::pair<std::string, std::string>{"Instruments", "none"}));
}

TEST(SoundDetails, BankRowsGiveEveryName) {
    // The first and the last name are changed, the last to an empty one, to check both ends of the
    // list and that an unnamed instrument still gets its row.
    InstrumentBank bank = defaultInstrumentBank();
    bank.names[0] = "first";
    bank.names[127] = "";
    // The edited bank goes in as the entry's bytes and the unedited default as the last argument;
    // the expected rows follow the bytes.
    const SoundDetails d =
        describeSound(SoundKind::InstrumentBank, 0, demo::buildInstrumentBank(bank), "InstBank 0", defaultInstrumentBank());
    const auto rows = pairsOf(detailRows(d));
    // Three common rows, then one for each instrument. The ASSERT protects the fixed indexes
    // below, which reach up to row 130.
    ASSERT_EQ(rows.size(), 3u + 128u);
    // 4 signature bytes and 128 times 25 bytes for an instrument with its name: 4 + 3200 = 3204.
    EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"Size", "3204 bytes"}));
    EXPECT_EQ(rows[3], (std::pair<std::string, std::string>{"Instrument 0", "first"}));
    EXPECT_EQ(rows[3 + 33], (std::pair<std::string, std::string>{"Instrument 33", bank.names[33]}));
    EXPECT_EQ(rows[3 + 127], (std::pair<std::string, std::string>{"Instrument 127", ""}));
}

TEST(SoundDetails, BadEntriesKeepKindEntryAndSizeAndTellTheError) {
    // Each case breaks at another point: the voice is cut inside its signature, the song has a
    // whole header that counts 0 tracks, and the bank has its signature but nothing after it.
    const struct {
        SoundKind kind;
        Bytes bytes;
        const char* kindText;
        std::string error;
    } cases[] = {
        {SoundKind::Voice, test::bytesOf({'C', 'r'}), "Voice",
         "error 62: VOC 7: the signature at byte 0 runs past the end (20 bytes needed, 2 left)."},
        {SoundKind::Midi, test::bytesOf({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 1, 0}), "Song",
         "error 9: VOC 7: the header announces no tracks."},
        {SoundKind::InstrumentBank, test::bytesOf({'I', 'B', 'K', 0x1A}), "Instrument bank",
         "error 62: VOC 7: the bank is 4 bytes long, shorter than its 128 instruments and names (3204 bytes)."},
    };
    for (const auto& c : cases) {
        // A bad entry must not throw out of describeSound: the message comes back in d.error. It
        // starts with the name given by the caller, hence "VOC 7" for the song and the bank too.
        const SoundDetails d = describeSound(c.kind, 7, c.bytes, "VOC 7", defaultInstrumentBank());
        EXPECT_EQ(d.error, c.error);
        EXPECT_FALSE(d.voice || d.song || d.bank);
        // The comparison is of the whole list, so the error row has to replace the facts of the
        // kind, not follow them.
        EXPECT_EQ(pairsOf(detailRows(d)), (std::vector<std::pair<std::string, std::string>>{
                                              {"Kind", c.kindText},
                                              {"Entry", "7"},
                                              {"Size", std::to_string(c.bytes.size()) + " bytes"},
                                              {"Error", c.error},
                                          }));
    }
}

// Tenths are rounded to the nearest, and the rounding must come before the split into minutes:
// 59.96 becomes 60.0 and reads 1:00.0, not 0:60.0. Minutes are not padded, and a negative duration
// reads as zero.
TEST(SoundDetails, DurationsReadAsMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00.0"},     {1.54, "0:01.5"},  {1.56, "0:01.6"}, {59.96, "1:00.0"},
                 {185.2, "3:05.2"}, {1800, "30:00.0"}, {-1, "0:00.0"}};
    for (const auto& c : cases) EXPECT_EQ(durationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace gf
