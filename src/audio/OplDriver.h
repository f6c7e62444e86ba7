// The song driver: MIDI channel events turned into register writes of an FM chip in OPL2 layout.
#pragma once

#include <array>
#include <cstdint>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"

class Copl;  // the chip emulators' interface, from the emulator library

namespace gf {

inline constexpr int kFmVoices = 9;  // two-operator channels of the chip
inline constexpr int kMidiChannels = 16;
inline constexpr int kPercussionChannel = 9;   // MIDI channel 10
inline constexpr double kFmClockHz = 49716.0;  // the chip's sample clock: F-numbers count in it

// A channel's F-number (10 bits) and block (octave, 3 bits): the chip plays
// fnum * kFmClockHz / 2^(20 - block) hertz.
struct FNumber {
    int fnum = 0;
    int block = 0;
};
// The lowest block whose F-number fits, which keeps the most precision; frequencies past the
// chip's top play at its top.
FNumber fNumberFor(double hz);
double frequencyOf(FNumber f);

// What a note of the percussion channel plays. Notes of the usual drum map choose among five
// instruments of the percussive family (program numbers 112 to 119 of the bank): bass drums
// (35, 36) instrument 116 at note 36, snares and claps (38 to 40) instrument 118 at note 60,
// toms (41, 43, 45, 47, 48, 50) instrument 117 at their own note, hi-hats and cymbals (42, 44,
// 46, 49, 51 to 53, 55, 57, 59) instrument 119 at note 84, every other note instrument 115
// (a block) at its own note. pitch -1 means the note itself.
struct PercussionSound {
    int program;
    int pitch;
};
PercussionSound percussionSound(int note);

// Plays one song's events on one chip. Program change chooses the bank's instrument; notes take
// the nine channels, a free one first (the one silent longest) and else the oldest note's
// (stolen). Velocity, channel volume (CC 7) and expression (CC 11) attenuate the carrier (and the
// modulator of an additive instrument) by 40 log10 of each over 127, as MIDI volume curves do;
// pitch bend spans 2 semitones each way; the sustain pedal (CC 64) holds released notes; all
// notes off (CC 123, and 120, 124 to 127) releases a channel's notes, pedal or not; reset
// controllers (CC 121) restores expression, pedal and bend. Pan (CC 10) is kept but not played:
// the chip's OPL2 layout has one output, heard on both sides.
class OplDriver {
public:
    // Keeps both references; call reset() before the first event.
    OplDriver(Copl& chip, const InstrumentBank& bank) : chip_(chip), bank_(bank) {}

    // The chip in melodic OPL2 layout, every voice silent, every channel at its defaults
    // (program 0, volume 100, expression 127, no pedal, no bend).
    void reset();
    void play(const MidiEvent& e);
    // Releases every note (the end of a song).
    void releaseAll();
    int soundingVoices() const;  // voices keyed on

private:
    struct Channel {
        int program = 0;
        int volume = 100;
        int expression = 127;
        int pan = 64;
        bool pedal = false;
        double bend = 0;  // semitones
    };
    struct Voice {
        int channel = -1;
        int note = -1;  // as the song sent it, for its note-off
        int pitch = 0;  // the note it sounds, transposed or mapped
        int velocity = 0;
        int program = 0;
        bool keyOn = false;
        bool held = false;  // released while the pedal was down
        uint64_t started = 0;
        uint64_t released = 0;
    };

    void noteOn(int channel, int note, int velocity);
    void noteOff(int channel, int note);
    void control(int channel, int controller, int value);
    void bend(int channel, int value);
    int chooseVoice(int channel, int note) const;
    void loadInstrument(int v);
    void writeLevels(int v);
    void writePitch(int v, bool keyOn);
    void keyOff(int v);

    Copl& chip_;
    const InstrumentBank& bank_;
    std::array<Channel, kMidiChannels> channels_{};
    std::array<Voice, kFmVoices> voices_{};
    uint64_t clock_ = 0;  // counts note starts and ends, for oldest and longest silent
};

}  // namespace gf
