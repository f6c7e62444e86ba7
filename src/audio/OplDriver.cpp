// The song driver over the FM chip.
#include "audio/OplDriver.h"

#include <adplug/opl.h>

#include <algorithm>
#include <cmath>

namespace gf {

namespace {

// The modulator's operator slot of each channel; its carrier is 3 slots further.
constexpr int kModulatorSlot[kFmVoices] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr int kMaxLevel = 63;  // total level: 0.75 dB steps of attenuation

// Attenuation steps of a MIDI value: -40 log10(value / 127) dB in 0.75 dB steps; 0 is silent.
int attenuationOf(int value) {
    // Built on the first call. 127 gives 0 steps; 64 gives 11.9 dB, which rounds to 16 steps.
    static const std::array<int, 128> table = [] {
        std::array<int, 128> t{};
        // Above kMaxLevel, so a single 0 drives the sum in writeLevels to the clamp whatever the
        // instrument's own level.
        t[0] = kMaxLevel + 1;
        for (int v = 1; v < 128; ++v)
            t[static_cast<size_t>(v)] = static_cast<int>(std::lround(-40.0 * std::log10(v / 127.0) / 0.75));
        return t;
    }();
    return table[static_cast<size_t>(std::clamp(value, 0, 127))];
}

// Covers the notes first to last, both included, with a program and a pitch; a pitch of -1 keeps
// the number of the note played.
struct DrumRow {
    int first, last;
    PercussionSound sound;
};
// Notes in the gaps, such as 37 and 54, match no row and get the fallback in percussionSound.
constexpr DrumRow kDrumMap[] = {
    {35, 36, {116, 36}}, {38, 40, {118, 60}}, {41, 41, {117, -1}}, {43, 43, {117, -1}}, {45, 45, {117, -1}},
    {47, 48, {117, -1}}, {50, 50, {117, -1}}, {42, 42, {119, 84}}, {44, 44, {119, 84}}, {46, 46, {119, 84}},
    {49, 49, {119, 84}}, {51, 53, {119, 84}}, {55, 55, {119, 84}}, {57, 57, {119, 84}}, {59, 59, {119, 84}},
};

}  // namespace

// Takes the lowest block whose number fits in 10 bits: a pitch has its largest number there, and
// so the least rounding error. Pitches out of reach end at number 1 in block 0 or at 1023 in block
// 7.
FNumber fNumberFor(double hz) {
    for (int block = 0; block < 8; ++block) {
        const long fnum = std::lround(hz * std::ldexp(1.0, 20 - block) / kFmClockHz);
        if (fnum <= 1023) return {static_cast<int>(std::max(fnum, 1L)), block};
    }
    return {1023, 7};
}

double frequencyOf(FNumber f) { return f.fnum * kFmClockHz / std::ldexp(1.0, 20 - f.block); }

PercussionSound percussionSound(int note) {
    for (const DrumRow& row : kDrumMap)
        if (note >= row.first && note <= row.last) return row.sound;
    return {115, -1};
}

void OplDriver::reset() {
    chip_.init();
    chip_.write(0x01, 0x20);  // wave select on
    chip_.write(0x08, 0x00);
    chip_.write(0xBD, 0x00);  // melodic layout: no rhythm section
    for (int v = 0; v < kFmVoices; ++v) {
        chip_.write(0xB0 + v, 0);
        // Full attenuation on both operators keeps the channel quiet until loadInstrument sets its
        // levels.
        chip_.write(0x40 + kModulatorSlot[v], kMaxLevel);
        chip_.write(0x40 + kModulatorSlot[v] + 3, kMaxLevel);
        voices_[static_cast<size_t>(v)] = Voice{};
    }
    channels_.fill(Channel{});
    clock_ = 0;
}

void OplDriver::play(const MidiEvent& e) {
    const int channel = e.channel();
    switch (e.kind()) {
    case 0x80: noteOff(channel, e.data1); break;
    case 0x90: noteOn(channel, e.data1, e.data2); break;
    case 0xB0: control(channel, e.data1, e.data2); break;
    // Only stored: notes already sounding keep their instrument, and the next noteOn picks up the
    // new one.
    case 0xC0: channels_[static_cast<size_t>(channel)].program = e.data1 & 0x7F; break;
    // Joins two 7-bit halves: low 0x00 and high 0x40 make 8192, the centre.
    case 0xE0: bend(channel, (e.data2 << 7) | e.data1); break;
    default: break;
    }
}

void OplDriver::releaseAll() {
    for (int v = 0; v < kFmVoices; ++v)
        if (voices_[static_cast<size_t>(v)].keyOn) keyOff(v);
}

int OplDriver::soundingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.keyOn; }));
}

// Tries three choices in order: the voice already playing this note, the free voice released
// longest ago, whose tail has had the most time to fade, and last the sounding voice that started
// first, which noteOn then cuts off.
int OplDriver::chooseVoice(int channel, int note) const {
    int best = -1;
    // The same note again takes its own voice.
    for (int v = 0; v < kFmVoices; ++v) {
        const Voice& voice = voices_[static_cast<size_t>(v)];
        if (voice.keyOn && voice.channel == channel && voice.note == note) return v;
    }
    for (int v = 0; v < kFmVoices; ++v) {
        const Voice& voice = voices_[static_cast<size_t>(v)];
        if (!voice.keyOn && (best < 0 || voice.released < voices_[static_cast<size_t>(best)].released)) best = v;
    }
    if (best >= 0) return best;
    for (int v = 0; v < kFmVoices; ++v)
        if (best < 0 || voices_[static_cast<size_t>(v)].started < voices_[static_cast<size_t>(best)].started) best = v;
    return best;
}

void OplDriver::noteOn(int channel, int note, int velocity) {
    if (velocity == 0) {
        noteOff(channel, note);
        return;
    }
    const int v = chooseVoice(channel, note);
    Voice& voice = voices_[static_cast<size_t>(v)];
    if (voice.keyOn) keyOff(v);  // a key-off and key-on at the same instant restarts the envelope
    voice.channel = channel;
    voice.note = note;
    voice.velocity = velocity;
    if (channel == kPercussionChannel) {
        const PercussionSound drum = percussionSound(note);
        voice.program = drum.program;
        // Drums ignore the instrument's transpose and the channel's program.
        voice.pitch = drum.pitch < 0 ? note : drum.pitch;
    } else {
        voice.program = channels_[static_cast<size_t>(channel)].program;
        // Kept apart from voice.note, so that noteOff still finds the voice by the number sent,
        // whatever the transposition.
        voice.pitch = note + bank_.instruments[static_cast<size_t>(voice.program)].transpose;
    }
    voice.held = false;
    voice.keyOn = true;
    // clock_ counts starts and releases, not time, so no two of them tie.
    voice.started = ++clock_;
    // The instrument must be on the chip before writePitch sets the key-on bit, or the attack
    // would sound with the voice's previous one.
    loadInstrument(v);
    writePitch(v, true);
}

// With the pedal down the voice is only marked held. Its keyOn stays true, so it does not count as
// free and still follows volume and bend until the pedal rises.
void OplDriver::noteOff(int channel, int note) {
    const bool pedal = channels_[static_cast<size_t>(channel)].pedal;
    for (int v = 0; v < kFmVoices; ++v) {
        Voice& voice = voices_[static_cast<size_t>(v)];
        if (!voice.keyOn || voice.channel != channel || voice.note != note) continue;
        if (pedal)
            voice.held = true;
        else
            keyOff(v);
    }
}

void OplDriver::control(int channel, int controller, int value) {
    Channel& c = channels_[static_cast<size_t>(channel)];
    auto forEachVoice = [&](auto&& f) {
        for (int v = 0; v < kFmVoices; ++v)
            if (voices_[static_cast<size_t>(v)].keyOn && voices_[static_cast<size_t>(v)].channel == channel) f(v);
    };
    switch (controller) {
    case 7:
    case 11:
        (controller == 7 ? c.volume : c.expression) = value;
        forEachVoice([&](int v) { writeLevels(v); });
        break;
    case 10: c.pan = value; break;
    case 64:
        c.pedal = value >= 64;
        // Only held voices end with the pedal; notes whose keys are still down sound on.
        if (!c.pedal)
            forEachVoice([&](int v) {
                if (voices_[static_cast<size_t>(v)].held) keyOff(v);
            });
        break;
    // Resets expression, pedal and bend, but leaves volume, pan and program. As the pedal is now
    // up, held voices end, and the others are written again with the new values.
    case 121:
        c.expression = 127;
        c.pedal = false;
        c.bend = 0;
        forEachVoice([&](int v) {
            if (voices_[static_cast<size_t>(v)].held)
                keyOff(v);
            else {
                writeLevels(v);
                writePitch(v, true);
            }
        });
        break;
    // These six all release the channel's voices at once, held ones included.
    case 120:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127: forEachVoice([&](int v) { keyOff(v); }); break;
    default: break;
    }
}

void OplDriver::bend(int channel, int value) {
    // The range is two semitones each way: 0 gives -2, 8192 gives 0 and 16383 just under +2.
    channels_[static_cast<size_t>(channel)].bend = (value - 8192) / 8192.0 * 2.0;
    for (int v = 0; v < kFmVoices; ++v)
        if (voices_[static_cast<size_t>(v)].keyOn && voices_[static_cast<size_t>(v)].channel == channel)
            writePitch(v, true);
}

void OplDriver::loadInstrument(int v) {
    const FmInstrument& in = bank_.instruments[static_cast<size_t>(voices_[static_cast<size_t>(v)].program)];
    const int mod = kModulatorSlot[v], car = mod + 3;
    chip_.write(0x20 + mod, in.modCharacter);
    chip_.write(0x20 + car, in.carCharacter);
    chip_.write(0x60 + mod, in.modAttackDecay);
    chip_.write(0x60 + car, in.carAttackDecay);
    chip_.write(0x80 + mod, in.modSustainRelease);
    chip_.write(0x80 + car, in.carSustainRelease);
    chip_.write(0xE0 + mod, in.modWave & 0x03);
    chip_.write(0xE0 + car, in.carWave & 0x03);
    // This register belongs to the channel, not to an operator, so it is indexed by v instead of a
    // slot.
    chip_.write(0xC0 + v, in.feedback & 0x0F);
    writeLevels(v);
}

void OplDriver::writeLevels(int v) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    const Channel& c = channels_[static_cast<size_t>(voice.channel)];
    const FmInstrument& in = bank_.instruments[static_cast<size_t>(voice.program)];
    // Decibels add up where loudness factors would multiply. Velocity 64, volume 100 and
    // expression 127 give 16 + 6 + 0 = 22 steps.
    const int attenuation = attenuationOf(voice.velocity) + attenuationOf(c.volume) + attenuationOf(c.expression);
    auto level = [&](uint8_t scaling) {
        // Keeps the key scale bits and clamps the sum, which could otherwise spill into them. A
        // level of 10 with 22 steps becomes 32, and one of 50 stops at 63.
        return (scaling & 0xC0) | std::min(kMaxLevel, (scaling & 0x3F) + attenuation);
    };
    const int mod = kModulatorSlot[v];
    // An additive instrument's modulator is heard too; an FM one's sets the timbre.
    chip_.write(0x40 + mod, (in.feedback & 0x01) ? level(in.modScaling) : in.modScaling);
    chip_.write(0x40 + mod + 3, level(in.carScaling));
}

void OplDriver::writePitch(int v, bool keyOn) {
    const Voice& voice = voices_[static_cast<size_t>(v)];
    const double semitones = voice.pitch + channels_[static_cast<size_t>(voice.channel)].bend;
    // Note 69 is A at 440 Hz and 12 semitones double it, so 81 gives 880. The bend may be a
    // fraction.
    const FNumber f = fNumberFor(440.0 * std::pow(2.0, (semitones - 69.0) / 12.0));
    chip_.write(0xA0 + v, f.fnum & 0xFF);
    // Holds the key bit, the block and the top 2 bits of the number. Number 577 (0x241) in block 4
    // with the key on writes 0x41 above and 0x32 here.
    chip_.write(0xB0 + v, (keyOn ? 0x20 : 0) | (f.block << 2) | (f.fnum >> 8));
}

void OplDriver::keyOff(int v) {
    Voice& voice = voices_[static_cast<size_t>(v)];
    voice.keyOn = false;
    voice.held = false;
    voice.released = ++clock_;
    // Writes the pitch again with the key bit clear, so the fading tail keeps its frequency.
    writePitch(v, false);
}

}  // namespace gf
