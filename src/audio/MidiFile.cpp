// The Standard MIDI file reader.
#include "audio/MidiFile.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

// Parses a MIDI file into one list of channel events stamped in seconds. readMidiFile checks the
// header and hands each track chunk to a TrackReader, which sums delta times into absolute ticks
// and keeps events and tempo changes apart. placeTracks merges the tracks that play together,
// sorts them by tick and runs them through a TempoClock, which needs ticks that never go back.
// Formats 0 and 1 take one such call for all tracks, format 2 one call a track.
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats a minute

[[noreturn]] void raise(ErrorKind kind, const std::string& name, const std::string& text) {
    throw RuntimeError(kind, name + ": " + text + ".");
}

// Prints the low 8 bits as two digits, which suits the status and data bytes passed to it.
std::string hex(unsigned v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[(v >> 4) & 0xF] + kDigits[v & 0xF];
}

struct TimedEvent {
    uint64_t tick;
    MidiEvent event;
};

struct TempoChange {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// Times stay in ticks here, because in formats 0 and 1 a tempo change in one track also moves the
// events of the others.
struct Track {
    std::vector<TimedEvent> events;
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
};

// Works on a reader that spans one chunk, so an event cannot run on into the next chunk. It keeps
// a reference to the name, which must outlive it, and read() uses up the reader, so one object
// serves one track.
class TrackReader {
public:
    TrackReader(ByteReader r, int number, const std::string& name) : r_(std::move(r)), number_(number), name_(name) {}

    Track read();

private:
    uint32_t varLen(const char* what);
    uint8_t dataByte(uint8_t status);
    std::string where() const {
        return "track " + std::to_string(number_) + ", event at byte " + std::to_string(eventStart_);
    }

    ByteReader r_;
    int number_;
    const std::string& name_;
    // File offset of the current event, set before its delta time is read so that where() can name
    // it in errors.
    size_t eventStart_ = 0;
};

// Each byte gives 7 bits, high group first, and a set top bit means that more follow: 0x81 0x48 is
// 1 * 128 + 72 = 200. Four bytes make at most 28 bits, so the shift cannot overflow.
uint32_t TrackReader::varLen(const char* what) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = r_.u8(what);
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80) == 0) return value;
    }
    raise(ErrorKind::BadValue, name_, where() + ": a variable-length number runs over 4 bytes");
}

// A set top bit marks a status byte, so an event short of data is caught here instead of
// swallowing the next status.
uint8_t TrackReader::dataByte(uint8_t status) {
    const uint8_t b = r_.u8("an event's data");
    if (b & 0x80)
        raise(ErrorKind::BadValue, name_,
              where() + ": the data byte " + hex(b) + " of status " + hex(status) + " has its top bit set");
    return b;
}

Track TrackReader::read() {
    Track track;
    uint64_t tick = 0;
    // 0 means no channel status yet; it cannot be mistaken for one, as a status has its top bit
    // set.
    uint8_t running = 0;
    // A track may end without its end-of-track event: the chunk's end ends it.
    while (!r_.atEnd()) {
        eventStart_ = r_.fileOffset();
        // Counted for skipped events too, since the next delta is relative to whatever event came
        // before it.
        tick += varLen("an event's delta time");
        // Only peeked at: under running status this is a data byte that dataByte must still read.
        uint8_t status = r_.peek("an event's status");
        if (status & 0x80) {
            r_.skip(1, "an event's status");
        } else {
            // Running status: the byte is the first data byte of another event like the last one.
            if (running == 0)
                raise(ErrorKind::BadValue, name_,
                      where() + ": the data byte " + hex(status) + " has no status byte before it");
            status = running;
        }
        // The standard has meta and sysex events cancel running status, but many files go on in
        // running status right after them, and lenient readers play those with the status from
        // before: so does this one (a file that keeps to the standard never meets the difference).
        if (status == 0xFF) {
            const uint8_t type = r_.u8("a meta event's type");
            const uint32_t length = varLen("a meta event's length");
            const uint8_t* body = r_.take(length, "a meta event");
            // The delta of this event is already in tick, so endTick includes any silence before
            // the end of the track.
            if (type == 0x2F) break;
            if (type != 0x51) continue;
            if (length != 3)
                raise(ErrorKind::BadValue, name_,
                      where() + ": a tempo event of " + std::to_string(length) + " bytes (3 expected)");
            // High byte first: 07 A1 20 is 500000 microseconds, or 120 beats a minute.
            const uint32_t tempo = (uint32_t{body[0]} << 16) | (uint32_t{body[1]} << 8) | body[2];
            if (tempo == 0)
                raise(ErrorKind::BadValue, name_, where() + ": a tempo of 0 microseconds per quarter note");
            track.tempos.push_back({tick, tempo});
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            r_.skip(varLen("a sysex event's length"), "a sysex event");
            continue;
        }
        if (status > 0xF0)
            raise(ErrorKind::Unsupported, name_, where() + ": the status byte " + hex(status) + " does not belong in a file");
        // Only channel statuses, 0x80 to 0xEF, get this far, so a meta or sysex status never
        // becomes the running one.
        running = status;
        MidiEvent e;
        e.status = status;
        e.data1 = dataByte(status);
        const int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte; taking a second would eat the
        // next delta time.
        if (kind != 0xC0 && kind != 0xD0) e.data2 = dataByte(status);
        // Dropped only after its data is read, so the reader stands at the next event.
        if (kind == 0xA0 || kind == 0xD0) continue;  // pressure: not played
        // Only the stored event is changed. running keeps 0x9n, so in 90 3C 40, 3C 00, 3E 40
        // (deltas left out) the last note is still a note-on.
        if (kind == 0x90 && e.data2 == 0) e.status = static_cast<uint8_t>(0x80 | (status & 0x0F));
        track.events.push_back({tick, e});
    }
    track.endTick = tick;
    return track;
}

// Ticks to seconds under one tempo map, walked forward as the ticks grow.
class TempoClock {
public:
    TempoClock(const MidiSong& song, std::vector<TempoChange> tempos) : tempos_(std::move(tempos)) {
        if (song.ticksPerQuarter == 0) {
            // 29 stands for 29.97 frames a second. With 25 frames of 40 ticks, a tick lasts 1 / 25
            // / 40 = 0.001 seconds.
            secondsPerTick_ = 1.0 / (song.framesPerSecond == 29 ? 29.97 : song.framesPerSecond) / song.ticksPerFrame;
            tempos_.clear();  // time-code timing has no tempo
        } else {
            ticksPerQuarter_ = song.ticksPerQuarter;
            secondsPerTick_ = kDefaultTempo / 1e6 / ticksPerQuarter_;
        }
    }

    // Calls must come with ticks that do not decrease, as changes already passed are folded into
    // the base and cannot be undone. With 480 ticks per quarter and a change to 250000 at tick
    // 480, tick 960 gives 0.5 + 0.25 = 0.75 seconds.
    double seconds(uint64_t tick) {
        // A change on the asked tick is applied too. Of several on one tick the last one holds, as
        // the others span no ticks.
        while (next_ < tempos_.size() && tempos_[next_].tick <= tick) {
            const TempoChange& t = tempos_[next_++];
            baseSeconds_ += static_cast<double>(t.tick - baseTick_) * secondsPerTick_;
            baseTick_ = t.tick;
            secondsPerTick_ = t.microsPerQuarter / 1e6 / ticksPerQuarter_;
        }
        return baseSeconds_ + static_cast<double>(tick - baseTick_) * secondsPerTick_;
    }

private:
    std::vector<TempoChange> tempos_;
    size_t next_ = 0;
    int ticksPerQuarter_ = 1;
    uint64_t baseTick_ = 0;
    double baseSeconds_ = 0;
    double secondsPerTick_ = 0;
};

// Adds the tracks' events to the song from offset seconds on, under their shared tempo map.
// Returns the end of the last of them.
double placeTracks(MidiSong& song, std::vector<Track*> tracks, double offset) {
    std::vector<TempoChange> tempos;
    std::vector<TimedEvent> events;
    uint64_t endTick = 0;
    for (Track* t : tracks) {
        tempos.insert(tempos.end(), t->tempos.begin(), t->tempos.end());
        events.insert(events.end(), t->events.begin(), t->events.end());
        endTick = std::max(endTick, t->endTick);
    }
    // Stable: events of one tick keep track order, then file order.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
    TempoClock clock(song, std::move(tempos));
    for (TimedEvent& e : events) {
        e.event.seconds = offset + clock.seconds(e.tick);
        // The events are in time order, so all after the first late one are late too. One at
        // exactly the limit is kept.
        if (e.event.seconds > kMaxSongSeconds) {
            song.cut = true;
            break;
        }
        song.events.push_back(e.event);
    }
    // endTick is no smaller than the tick of any event placed, so the clock still moves forwards
    // here, even after a cut.
    return offset + clock.seconds(endTick);
}

}  // namespace

MidiSong readMidiFile(const uint8_t* data, size_t size, const std::string& name) {
    ByteReader r(data, size, name);
    const uint8_t* id = r.take(4, "the header");
    if (std::memcmp(id, "MThd", 4) != 0) raise(ErrorKind::Unsupported, name, "not a MIDI file (no \"MThd\" header)");
    const uint32_t headerLength = r.u32be("the header length");
    if (headerLength < 6)
        raise(ErrorKind::BadValue, name, "a header of " + std::to_string(headerLength) + " bytes (6 expected)");
    // Reading the fields from a part of the announced length lets a header longer than 6 bytes
    // pass, its extra bytes ignored.
    ByteReader header = r.sub(headerLength, "the header");

    MidiSong song;
    song.format = header.u16be("the format");
    song.trackCount = header.u16be("the track count");
    const uint16_t division = header.u16be("the division");
    if (song.format > 2)
        raise(ErrorKind::Unsupported, name, "the unknown format " + std::to_string(song.format) + " (0, 1 or 2 expected)");
    if (song.trackCount == 0) raise(ErrorKind::BadValue, name, "the header announces no tracks");
    // The top bit tells the two timings apart. 0xE728 has the high byte 0xE7, which is -25 when
    // signed, and the low byte 0x28: 25 frames per second of 40 ticks.
    if (division & 0x8000) {
        // Time code: the high byte is minus the frames per second, the low byte ticks per frame.
        const int fps = -static_cast<int8_t>(division >> 8);
        song.framesPerSecond = fps;
        song.ticksPerFrame = division & 0xFF;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || song.ticksPerFrame == 0)
            raise(ErrorKind::BadValue, name,
                  "the time-code division of " + std::to_string(fps) + " frames per second and " +
                      std::to_string(song.ticksPerFrame) + " ticks per frame");
    } else {
        song.ticksPerQuarter = division;
        // Must be refused: TempoClock takes 0 ticks per quarter as the mark of time-code timing,
        // and would then divide by zero frame values.
        if (division == 0) raise(ErrorKind::BadValue, name, "a division of 0 ticks per quarter note");
    }

    std::vector<Track> tracks;
    while (static_cast<int>(tracks.size()) < song.trackCount) {
        if (r.atEnd())
            raise(ErrorKind::CutShort, name,
                  "the file ends after " + std::to_string(tracks.size()) + " of its " +
                      std::to_string(song.trackCount) + " tracks");
        const uint8_t* chunk = r.take(4, "a chunk type");
        const uint32_t length = r.u32be("a chunk length");
        const std::string what =
            "track " + std::to_string(tracks.size() + 1) + " (" + std::to_string(length) + " bytes)";
        // Noted before the body is taken, so that offsets in track errors count from the start of
        // the file.
        const size_t at = r.fileOffset();
        const uint8_t* body = r.take(length, what.c_str());
        // Skipped chunks do not add to tracks, so only MTrk chunks count towards the announced
        // number. Whatever follows the last announced track is not read.
        if (std::memcmp(chunk, "MTrk", 4) != 0) continue;  // chunks of other kinds are skipped
        const int number = static_cast<int>(tracks.size()) + 1;
        const ByteReader events(body, length, name + ": track " + std::to_string(number), at);
        tracks.push_back(TrackReader(events, number, name).read());
    }

    if (song.format == 2) {
        double offset = 0;
        for (Track& t : tracks) {
            // Each call builds a new clock, so a track starts at the default tempo, at the second
            // where the one before it ended.
            offset = placeTracks(song, {&t}, offset);
            if (song.cut) break;
        }
        song.seconds = offset;
    } else {
        std::vector<Track*> all;
        for (Track& t : tracks) all.push_back(&t);
        song.seconds = placeTracks(song, all, 0);
    }
    // Also met without a dropped event, when only the silence at the end of a track runs past the
    // limit.
    if (song.seconds > kMaxSongSeconds) {
        song.seconds = kMaxSongSeconds;
        song.cut = true;
    }
    return song;
}

}  // namespace gf
