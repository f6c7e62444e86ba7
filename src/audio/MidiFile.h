// The Standard MIDI file reader: tracks merged into one time-ordered list of channel events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FileSystem.h"

namespace gf {

// Events later than this are dropped and the song ends here: a song whose deltas add up to
// days is still played, as its first half hour.
inline constexpr double kMaxSongSeconds = 30.0 * 60.0;

// A channel event. A note-on of velocity 0 arrives as a note-off (status 0x8n, velocity 0).
struct MidiEvent {
    double seconds = 0;  // from the start of the song, tempo map applied
    uint8_t status = 0;  // 0x8n note off, 0x9n note on, 0xBn control, 0xCn program, 0xEn pitch bend
    uint8_t data1 = 0;   // note, controller, program, or the low 7 bits of a bend
    uint8_t data2 = 0;   // velocity, value, or the high 7 bits of a bend (0 for a program)

    int channel() const { return status & 0x0F; }
    int kind() const { return status & 0xF0; }
};

struct MidiSong {
    int format = 0;           // 0, 1 or 2
    int trackCount = 0;       // tracks the header announces (and the file holds)
    int ticksPerQuarter = 0;  // the header's division; 0 for time-code (SMPTE) timing
    int framesPerSecond = 0;  // time-code timing: frames per second and ticks per frame
    int ticksPerFrame = 0;
    std::vector<MidiEvent> events;  // time order; events of one tick keep their file order
    double seconds = 0;             // the end of the last track (its end-of-track event)
    bool cut = false;               // events past kMaxSongSeconds were dropped
};

// Reads a whole Standard MIDI file: "MThd" header, then its "MTrk" chunks (other chunks are
// skipped). Formats 0 and 1 play their tracks together under one tempo map gathered from all
// tracks; format 2 plays its tracks one after another, each with its own tempos. Running status,
// sysex (skipped), meta events (tempo 0x51 and end of track 0x2F used, the rest skipped) and
// time-code divisions are understood; key pressure and channel pressure are dropped. Running
// status goes on across meta and sysex events, as lenient readers take it.
// name (e.g. "MIDI 3") starts every error description: 13 for no header, an unknown format or
// a status byte that has no place in a file; 62 for a chunk or event past the end, or fewer
// tracks than announced; 9 for bad values (no tracks, a division or tempo of 0, a
// variable-length number over 4 bytes, a data byte with its top bit set).
MidiSong readMidiFile(const uint8_t* data, size_t size, const std::string& name);
inline MidiSong readMidiFile(const Bytes& bytes, const std::string& name) {
    return readMidiFile(bytes.data(), bytes.size(), name);
}

}  // namespace gf
