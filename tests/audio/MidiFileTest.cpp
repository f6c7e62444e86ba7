// Tests of the MIDI file reader: hand-made songs, their event times, and bad files.
#include "audio/MidiFile.h"

#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "demo/SoundBuilder.h"

namespace gf {
namespace {

using demo::buildMidiFile;
using demo::TrackBuilder;
using test::bytesOf;
using test::errorOf;

struct Expected {
    double seconds;
    uint8_t status, data1, data2;
};

void expectEvents(const MidiSong& song, const std::vector<Expected>& expected) {
    ASSERT_EQ(song.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_NEAR(song.events[i].seconds, expected[i].seconds, 1e-9);
        EXPECT_EQ(song.events[i].status, expected[i].status);
        EXPECT_EQ(song.events[i].data1, expected[i].data1);
        EXPECT_EQ(song.events[i].data2, expected[i].data2);
    }
}

TEST(MidiFile, ReadsTheHeaderAndTheEventsOfOneTrack) {
    // 480 ticks a quarter at the default 120 beats a minute: a tick is 1/960 s.
    const Bytes track = TrackBuilder()
                            .program(0, 3, 41)
                            .noteOn(0, 3, 60, 100)
                            .control(240, 3, 7, 90)
                            .pitchBend(0, 3, 0x2001)  // low 7 bits 1, high 7 bits 0x40
                            .noteOff(240, 3, 60, 64)
                            .end(480)
                            .bytes();
    const MidiSong song = readMidiFile(buildMidiFile(0, 480, {track}), "MIDI 3");
    EXPECT_EQ(song.format, 0);
    EXPECT_EQ(song.trackCount, 1);
    EXPECT_EQ(song.ticksPerQuarter, 480);
    EXPECT_FALSE(song.cut);
    EXPECT_DOUBLE_EQ(song.seconds, 1.0);  // the end of track at tick 960
    expectEvents(
        song, {{0, 0xC3, 41, 0}, {0, 0x93, 60, 100}, {0.25, 0xB3, 7, 90}, {0.25, 0xE3, 1, 0x40}, {0.5, 0x83, 60, 64}});
}

TEST(MidiFile, RunningStatusAndSilentNoteOnsAndSkippedEvents) {
    // Written byte by byte: note-on 60, then 62 and 60 (velocity 0: a note-off) in running
    // status; a sysex, a text meta event, key pressure and channel pressure are not kept.
    const Bytes track =
        bytesOf({0x00, 0x90, 60,   100,  0x60, 62,   101,  // delta 96
                 0x81, 0x00, 60,   0,                      // delta 128
                 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x03, 'a', 'b',  'c', 0x00,
                 0xA0, 62,   10,   0x00, 0xD0, 5,    0x00, 0xB0, 64,   127, 0x00, 65,  0,  // control in running status
                 0x00, 0xFF, 0x2F, 0x00});
    const MidiSong song = readMidiFile(buildMidiFile(0, 96, {track}), "MIDI 4");
    // 96 ticks a quarter: a tick is 1/192 s.
    expectEvents(song, {{0, 0x90, 60, 100},
                        {0.5, 0x90, 62, 101},
                        {224 / 192.0, 0x80, 60, 0},
                        {224 / 192.0, 0xB0, 64, 127},
                        {224 / 192.0, 0xB0, 65, 0}});
}

TEST(MidiFile, RunningStatusGoesOnAfterAMetaOrSysexEvent) {
    // Many files leave out the status byte right after a meta or sysex event, though the standard
    // cancels running status there: the status from before it goes on.
    const Bytes track = bytesOf({0x00, 0x90, 60,   100,                          // note-on
                                 0x00, 0xFF, 0x01, 0x01, 'x',  0x60, 62,   101,  // text, then note 62 at 96
                                 0x00, 0xF0, 0x01, 0xF7, 0x60, 60,   0,          // sysex, then note 60 off at 192
                                 0x00, 0xB0, 7,    90,   0x00, 0xFF, 0x06, 0x00, 0x00, 10, 20,  // a marker, control 10
                                 0x00, 0xFF, 0x2F, 0x00});
    const MidiSong song = readMidiFile(buildMidiFile(0, 96, {track}), "MIDI 4");
    expectEvents(song, {{0, 0x90, 60, 100}, {0.5, 0x90, 62, 101}, {1.0, 0x80, 60, 0}, {1.0, 0xB0, 7, 90},
                        {1.0, 0xB0, 10, 20}});
}

TEST(MidiFile, FormatOneTakesATempoFromASecondTrack) {
    // The notes in track 1, the tempo in track 2: 250000 us a quarter from tick 480 on.
    const Bytes notes = TrackBuilder().noteOn(0, 0, 60, 80).noteOn(480, 0, 62, 80).noteOn(480, 0, 64, 80).end().bytes();
    const Bytes tempo = TrackBuilder().tempo(480, 250000).end().bytes();
    const MidiSong song = readMidiFile(buildMidiFile(1, 480, {notes, tempo}), "MIDI 7");
    // Tick 480 at 0.5 s, tick 960 a quarter of 0.25 s later.
    expectEvents(song, {{0, 0x90, 60, 80}, {0.5, 0x90, 62, 80}, {0.75, 0x90, 64, 80}});
    EXPECT_DOUBLE_EQ(song.seconds, 0.75);
}

TEST(MidiFile, TempoChangesMoveLaterEventsOnly) {
    // 500000 us a quarter until tick 480, then 250000: ticks 0, 480 and 960 fall at 0, 0.5 and
    // 0.5 + 0.25 s; a change back to 1000000 at 960 puts tick 1440 at 0.75 + 1 s.
    const Bytes track = TrackBuilder()
                            .noteOn(0, 0, 60, 90)
                            .tempo(480, 250000)
                            .noteOn(0, 0, 62, 90)
                            .noteOn(480, 0, 64, 90)
                            .tempo(0, 1000000)
                            .noteOn(480, 0, 65, 90)
                            .end()
                            .bytes();
    const MidiSong song = readMidiFile(buildMidiFile(0, 480, {track}), "MIDI 5");
    expectEvents(song, {{0, 0x90, 60, 90}, {0.5, 0x90, 62, 90}, {0.75, 0x90, 64, 90}, {1.75, 0x90, 65, 90}});
    EXPECT_DOUBLE_EQ(song.seconds, 1.75);
}

TEST(MidiFile, FormatOneMergesTracksUnderTheTempoOfAnyTrack) {
    // Track 1 holds the tempos, tracks 2 and 3 the notes; events of one tick keep track order.
    const Bytes tempos = TrackBuilder().tempo(0, 1000000).tempo(960, 500000).end(960).bytes();
    const Bytes first = TrackBuilder().noteOn(480, 0, 60, 80).noteOff(960, 0, 60).end().bytes();
    const Bytes second = TrackBuilder().noteOn(480, 1, 67, 81).noteOn(1440, 1, 69, 82).end().bytes();
    const MidiSong song = readMidiFile(buildMidiFile(1, 480, {tempos, first, second}), "MIDI 6");
    EXPECT_EQ(song.trackCount, 3);
    // Ticks 480 -> 1 s; 1440 -> 2 s + 480 ticks at 0.5 s a quarter = 2.5 s; 1920 -> 3 s.
    expectEvents(song, {{1.0, 0x90, 60, 80}, {1.0, 0x91, 67, 81}, {2.5, 0x80, 60, 0}, {3.0, 0x91, 69, 82}});
    EXPECT_DOUBLE_EQ(song.seconds, 3.0);
}

TEST(MidiFile, FormatTwoPlaysTracksOneAfterAnother) {
    // Each track has its own tempo: the first lasts 960 ticks at 120 beats a minute (1 s), the
    // second starts there at 60 beats a minute.
    const Bytes first = TrackBuilder().noteOn(0, 0, 60, 80).noteOff(480, 0, 60).end(480).bytes();
    const Bytes second = TrackBuilder().tempo(0, 1000000).noteOn(480, 0, 62, 80).end(480).bytes();
    const MidiSong song = readMidiFile(buildMidiFile(2, 480, {first, second}), "MIDI 7");
    expectEvents(song, {{0, 0x90, 60, 80}, {0.5, 0x80, 60, 0}, {2.0, 0x90, 62, 80}});
    EXPECT_DOUBLE_EQ(song.seconds, 3.0);
}

TEST(MidiFile, TimeCodeDivisionsCountTicksPerSecond) {
    // 25 frames a second of 40 ticks: 1000 ticks a second, whatever the tempo says.
    const Bytes track = TrackBuilder().tempo(0, 1000000).noteOn(500, 0, 60, 80).end(1500).bytes();
    const MidiSong song = readMidiFile(buildMidiFile(0, 0xE728, {track}), "MIDI 8");
    EXPECT_EQ(song.ticksPerQuarter, 0);
    EXPECT_EQ(song.framesPerSecond, 25);
    EXPECT_EQ(song.ticksPerFrame, 40);
    expectEvents(song, {{0.5, 0x90, 60, 80}});
    EXPECT_DOUBLE_EQ(song.seconds, 2.0);
}

TEST(MidiFile, OtherChunksAreSkippedAndTracksMayLackTheirEnd) {
    Bytes file = buildMidiFile(1, 480, {}, 2);
    for (const char* id : {"XFIH", "MTrk", "MTrk"}) {
        const Bytes body = std::string(id) == "XFIH" ? bytesOf({1, 2, 3}) : bytesOf({0x00, 0x90, 60, 70});
        file.insert(file.end(), id, id + 4);
        file.insert(file.end(), {0, 0, 0, static_cast<uint8_t>(body.size())});
        file.insert(file.end(), body.begin(), body.end());
    }
    const MidiSong song = readMidiFile(file, "MIDI 9");
    expectEvents(song, {{0, 0x90, 60, 70}, {0, 0x90, 60, 70}});
    EXPECT_EQ(song.seconds, 0);
}

TEST(MidiFile, SongsPastTheMaximumLengthAreCut) {
    // 1 tick a quarter: a delta of 0x0FFFFFFF ticks is 268435455 half seconds, about four years.
    const Bytes track =
        TrackBuilder().noteOn(0, 0, 60, 80).noteOn(4, 0, 62, 80).noteOn(0x0FFFFFFF, 0, 64, 80).end().bytes();
    const MidiSong song = readMidiFile(buildMidiFile(0, 1, {track}), "MIDI 10");
    EXPECT_TRUE(song.cut);
    EXPECT_EQ(song.seconds, kMaxSongSeconds);
    expectEvents(song, {{0, 0x90, 60, 80}, {2.0, 0x90, 62, 80}});
}

struct BadSong {
    const char* what;
    Bytes file;
    const char* error;
};

Bytes withByte(Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

Bytes oneTrack(const Bytes& body) { return buildMidiFile(0, 480, {body}); }

TEST(MidiFile, BadSongsRaiseClearErrors) {
    const Bytes good = oneTrack(TrackBuilder().noteOn(0, 0, 60, 80).end().bytes());
    Bytes longTrack = good;
    longTrack[21] = 100;  // the track's length says 100 bytes; 8 follow
    const BadSong cases[] = {
        {"no header", withByte(good, 0, 'X'), "error 13: MIDI 2: not a MIDI file (no \"MThd\" header)."},
        {"too short for a header", bytesOf({'M', 'T'}),
         "error 62: MIDI 2: the header at byte 0 runs past the end (4 bytes needed, 2 left)."},
        {"short header length", withByte(good, 7, 4), "error 9: MIDI 2: a header of 4 bytes (6 expected)."},
        {"header length past the end", withByte(good, 4, 1),
         "error 62: MIDI 2: the header at byte 8 runs past the end (16777222 bytes needed, 22 left)."},
        {"unknown format", withByte(good, 9, 3), "error 13: MIDI 2: the unknown format 3 (0, 1 or 2 expected)."},
        {"no tracks", withByte(good, 11, 0), "error 9: MIDI 2: the header announces no tracks."},
        {"division 0", withByte(withByte(good, 12, 0), 13, 0),
         "error 9: MIDI 2: a division of 0 ticks per quarter note."},
        {"bad time code", withByte(withByte(good, 12, 0xE4), 13, 10),
         "error 9: MIDI 2: the time-code division of 28 frames per second and 10 ticks per frame."},
        {"fewer tracks than announced", withByte(good, 11, 2),
         "error 62: MIDI 2: the file ends after 1 of its 2 tracks."},
        {"track past the end", longTrack,
         "error 62: MIDI 2: track 1 (100 bytes) at byte 22 runs past the end (100 bytes needed, 8 left)."},
        {"long variable-length number", oneTrack(bytesOf({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1})),
         "error 9: MIDI 2: track 1, event at byte 22: a variable-length number runs over 4 bytes."},
        {"data byte first", oneTrack(bytesOf({0x00, 60, 100})),
         "error 9: MIDI 2: track 1, event at byte 22: the data byte 0x3C has no status byte before it."},
        {"data byte with its top bit", oneTrack(bytesOf({0x00, 0x90, 0x90, 100})),
         "error 9: MIDI 2: track 1, event at byte 22: the data byte 0x90 of status 0x90 has its top bit set."},
        {"event past the end", oneTrack(bytesOf({0x00, 0x90, 60})),
         "error 62: MIDI 2: track 1: an event's data at byte 25 runs past the end (1 byte needed, 0 left)."},
        {"meta past the end", oneTrack(bytesOf({0x00, 0xFF, 0x01, 0x09, 'a'})),
         "error 62: MIDI 2: track 1: a meta event at byte 26 runs past the end (9 bytes needed, 1 left)."},
        {"sysex past the end", oneTrack(bytesOf({0x00, 0xF0, 0x7F})),
         "error 62: MIDI 2: track 1: a sysex event at byte 25 runs past the end (127 bytes needed, 0 left)."},
        {"short tempo", oneTrack(bytesOf({0x00, 0xFF, 0x51, 0x02, 1, 2})),
         "error 9: MIDI 2: track 1, event at byte 22: a tempo event of 2 bytes (3 expected)."},
        {"tempo 0", oneTrack(bytesOf({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})),
         "error 9: MIDI 2: track 1, event at byte 22: a tempo of 0 microseconds per quarter note."},
        {"system status", oneTrack(bytesOf({0x00, 0xF8})),
         "error 13: MIDI 2: track 1, event at byte 22: the status byte 0xF8 does not belong in a file."},
        {"second track bad", buildMidiFile(1, 480, {TrackBuilder().end().bytes(), bytesOf({0x00, 0xF3, 1})}),
         "error 13: MIDI 2: track 2, event at byte 34: the status byte 0xF3 does not belong in a file."},
    };
    for (const BadSong& c : cases) EXPECT_EQ(errorOf([&] { readMidiFile(c.file, "MIDI 2"); }), c.error) << c.what;
}

}  // namespace
}  // namespace gf
