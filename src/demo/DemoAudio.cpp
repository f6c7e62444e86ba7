// The demo game's sounds, made by our own writers.
#include "demo/DemoAudio.h"

#include <algorithm>
#include <cmath>

#include "demo/SoundBuilder.h"

namespace gf::demo {

namespace {

// Composes the demo's music and sound effects in code and returns them as finished file images.
// Tunes are note lists from phrase and beat, or events put straight into a TrackBuilder, which
// buildMidiFile joins with a tempo track. Effects are wave formulas, sampled by samples8 or a loop
// of their own and packed by VoiceBuilder into different kinds of block. demoSong and demoVoice
// pick one by index. demoInstrumentBank replaces patches by program number, and the tunes select
// four of those numbers, so the two must agree.
constexpr double kPi = 3.14159265358979323846;
constexpr uint16_t kTicks = 480;  // per quarter note
// In ticks these are 480, 240, 960 and 1920; kWhole is also the length of one bar in beat and in
// the chord loops.
constexpr uint32_t kQuarter = kTicks, kEighth = kTicks / 2, kHalf = 2 * kTicks, kWhole = 4 * kTicks;

// Ten arguments of one type stand in a row, so a swapped pair still compiles; the table in
// demoInstrumentBank relies on this order. The carrier's scaling is not a parameter and stays 0.
FmInstrument patch(uint8_t modChar, uint8_t carChar, uint8_t modLevel, uint8_t modAd, uint8_t carAd, uint8_t modSr,
                   uint8_t carSr, uint8_t modWave, uint8_t carWave, uint8_t feedback) {
    FmInstrument in;
    in.modCharacter = modChar;
    in.carCharacter = carChar;
    in.modScaling = modLevel;
    in.carScaling = 0;
    in.modAttackDecay = modAd;
    in.carAttackDecay = carAd;
    in.modSustainRelease = modSr;
    in.carSustainRelease = carSr;
    in.modWave = modWave;
    in.carWave = carWave;
    in.feedback = feedback;
    return in;
}

// A melody as (note, length) pairs played one after another from start; note 0 is a rest.
std::vector<NoteSpec> phrase(uint32_t start, const std::vector<std::pair<int, uint32_t>>& notes, int velocity = 96) {
    std::vector<NoteSpec> out;
    for (const auto& [note, length] : notes) {
        // A note sounds for seven eighths of its length, so that repeated notes are heard apart: a
        // quarter of 480 ticks sounds for 420. start still advances by the full length, for rests
        // too.
        if (note > 0) out.push_back({start, length - length / 8, note, velocity});
        start += length;
    }
    return out;
}

// Drums: kick on beats 1 and 3, snare on 2 and 4, closed hi-hat on eighths, for bars bars.
std::vector<NoteSpec> beat(int bars) {
    std::vector<NoteSpec> out;
    for (int bar = 0; bar < bars; ++bar) {
        const uint32_t at = static_cast<uint32_t>(bar) * kWhole;
        // The list is not in time order: a bar's hi-hats come first, at 0, 240 and so on to 1680,
        // then the kicks at 0 and 960 and the snares at 480 and 1440.
        for (uint32_t e = 0; e < 8; ++e) out.push_back({at + e * kEighth, kEighth / 2, 42, 60});
        out.push_back({at, kEighth, 36, 110});
        out.push_back({at + kHalf, kEighth, 36, 100});
        out.push_back({at + kQuarter, kEighth, 38, 100});
        out.push_back({at + 3 * kQuarter, kEighth, 38, 104});
    }
    return out;
}

Bytes tempoTrack(uint32_t microsPerQuarter) { return TrackBuilder().tempo(0, microsPerQuarter).end().bytes(); }

// Horn, bass and drums each fill 16 quarters, or 4 bars, which last 8 seconds at 500000
// microseconds a quarter (120 beats a minute). Lengthening one part means lengthening the others
// if they are to end together. Channel 9 is the percussion channel of General MIDI.
Bytes fanfare() {
    const auto horn = phrase(0, {{67, kQuarter},
                                 {72, kQuarter},
                                 {76, kQuarter},
                                 {79, kQuarter},
                                 {76, kHalf},
                                 {72, kHalf},
                                 {74, kQuarter},
                                 {77, kQuarter},
                                 {81, kQuarter},
                                 {77, kQuarter},
                                 {79, kWhole}});
    const auto bass = phrase(
        0, {{48, kHalf}, {43, kHalf}, {48, kHalf}, {43, kHalf}, {50, kHalf}, {45, kHalf}, {43, kHalf}, {48, kHalf}},
        100);
    return buildMidiFile(
        1, kTicks, {tempoTrack(500000), noteTrack(0, 60, horn), noteTrack(1, 33, bass), noteTrack(9, -1, beat(4))});
}

// The parts again add up to 16 quarters each, 7.2 seconds at this tempo; the closing half note of
// lute and bass completes the fourth bar.
Bytes march() {
    std::vector<std::pair<int, uint32_t>> tune = {{62, kEighth},  {62, kEighth},  {67, kQuarter}, {67, kQuarter},
                                                  {71, kQuarter}, {69, kQuarter}, {67, kEighth},  {69, kEighth},
                                                  {71, kHalf},    {72, kQuarter}, {71, kQuarter}, {69, kQuarter},
                                                  {67, kQuarter}, {66, kQuarter}, {69, kQuarter}, {67, kHalf}};
    const auto lute = phrase(0, tune);
    const auto bass = phrase(0,
                             {{43, kQuarter},
                              {50, kQuarter},
                              {43, kQuarter},
                              {50, kQuarter},
                              {48, kQuarter},
                              {55, kQuarter},
                              {50, kQuarter},
                              {55, kQuarter},
                              {48, kQuarter},
                              {52, kQuarter},
                              {50, kQuarter},
                              {47, kQuarter},
                              {50, kQuarter},
                              {54, kQuarter},
                              {43, kHalf}},
                             90);
    return buildMidiFile(
        1, kTicks, {tempoTrack(450000), noteTrack(0, 24, lute), noteTrack(1, 32, bass), noteTrack(9, -1, beat(4))});
}

Bytes lament() {
    // Slower in its last two bars, as the tempo track says.
    TrackBuilder tempo;
    // 70 beats a minute for the first two bars, then 55, so the first half lasts about 6.9 seconds
    // and the second about 8.7.
    tempo.tempo(0, 857143).tempo(2 * kWhole, 1090909).end();
    const auto pipe = phrase(0,
                             {{69, kHalf},
                              {67, kQuarter},
                              {65, kQuarter},
                              {64, kHalf + kQuarter},
                              {62, kQuarter},
                              {60, kQuarter},
                              {62, kQuarter},
                              {64, kQuarter},
                              {65, kQuarter},
                              {64, kWhole}},
                             88);
    std::vector<NoteSpec> organ;
    const int chords[4][3] = {{57, 60, 64}, {52, 55, 60}, {53, 57, 60}, {52, 56, 59}};
    // The notes of a chord share one start and stop an eighth early, sounding 1680 of the bar's
    // 1920 ticks, which leaves a breath before the next chord.
    for (uint32_t bar = 0; bar < 4; ++bar)
        for (int note : chords[bar]) organ.push_back({bar * kWhole, kWhole - kEighth, note, 70});
    return buildMidiFile(1, kTicks, {tempo.bytes(), noteTrack(0, 73, pipe), noteTrack(1, 19, organ)});
}

Bytes cryptTune() {
    // Strings hold the chords under a bell line; the bells bend down at the end.
    std::vector<NoteSpec> strings;
    const int chords[4][3] = {{50, 57, 62}, {48, 55, 60}, {46, 53, 58}, {45, 52, 57}};
    // Unlike the organ of lament, these chords fill the bar: one ends on the tick where the next
    // begins.
    for (uint32_t bar = 0; bar < 4; ++bar)
        for (int note : chords[bar]) strings.push_back({bar * kWhole, kWhole, note, 64});
    TrackBuilder bells;
    bells.program(0, 2, 14);
    // Times in this track count from the previous event. The first bell has nothing to wait for;
    // later ones wait out the eighth by which the bell before was cut, so they start 960 ticks
    // apart: on at 0, off at 720, on at 960.
    uint32_t gap = 0;
    for (int note : {74, 77, 81, 79, 77, 76, 74, 73}) {
        bells.noteOn(gap, 2, note, 90).noteOff(kHalf - kEighth, 2, note);
        gap = kEighth;
    }
    // 8192 is the centre of the 14-bit bend and 0 its lowest point. The last bell starts at tick
    // 7440, is bent halfway down at 7920 and fully at 8400, and ends at 9360, after the strings
    // stop at 7680. A bend stays on its channel after the note, so it is centred again at the end;
    // otherwise a replay could start flat.
    bells.pitchBend(0, 2, 8192)
        .noteOn(0, 2, 74, 96)
        .pitchBend(kQuarter, 2, 4096)
        .pitchBend(kQuarter, 2, 0)
        .noteOff(kHalf, 2, 74)
        .pitchBend(0, 2, 8192)
        .end();
    return buildMidiFile(1, kTicks, {tempoTrack(600000), noteTrack(1, 48, strings), bells.bytes()});
}

// Deterministic noise in -1..1.
class Noise {
public:
    double next() {
        state_ = state_ * 1103515245u + 12345u;
        // Uses bits 8 to 23, because the lowest bits of this kind of generator repeat after a few
        // steps. 0 maps to -1 and 65535 to just under 1.
        return static_cast<double>((state_ >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }

private:
    // The fixed start gives each new Noise the same series; unsigned arithmetic wraps the state at
    // 32 bits.
    uint32_t state_ = 12345;
};

// Calls wave(t, u) once per sample in rising order, with t in seconds and u as the share of the
// duration gone by. Waves that carry a phase, noise or filter value from call to call depend on
// this. The sample count is rounded down: 0.35 seconds at 11025 Hz gives 3858.
template <typename Wave>
std::vector<uint8_t> samples8(int rate, double seconds, Wave&& wave) {
    const auto n = static_cast<size_t>(rate * seconds);
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A wave within -1 to 1 gives 8 to 248. The clamp catches louder ones: 1.1 would give 260
        // and wrap in the cast. The limits are long because lround returns long and clamp needs a
        // single type.
        out[i] = static_cast<uint8_t>(std::clamp(128 + std::lround(120 * wave(t, t / seconds)), 0L, 255L));
    }
    return out;
}

Bytes asBytes(const std::vector<uint8_t>& v) { return Bytes(v.begin(), v.end()); }

Bytes door() {
    // A creak falling in pitch, a pause, then the thud of the door closing.
    const int rate = 11025;
    double phase = 0;
    const auto creak = samples8(rate, 0.35, [&](double, double u) {
        // Adds up the phase step by step while the pitch falls from 180 to 90 Hz. Multiplying the
        // changing pitch by the time instead would make the heard pitch fall to 0 by the end. The
        // next line turns the fraction of the phase into a sawtooth.
        phase += (180 - 90 * u) / rate;
        return 0.7 * (2 * (phase - std::floor(phase)) - 1) * (1 - u * 0.5);
    });
    Noise noise;
    const auto thud = samples8(rate, 0.15, [&](double t, double u) {
        return (0.8 * std::sin(2 * kPi * 70 * t) + 0.3 * noise.next()) * (1 - u) * (1 - u);
    });
    const uint8_t tc = timeConstantFor(rate);
    // The pause is 1102 samples, about a tenth of a second, and is timed by the same time constant
    // as the sounds around it.
    return VoiceBuilder().sound(tc, 0, asBytes(creak)).silence(rate / 10, tc).sound(tc, 0, asBytes(thud)).end().bytes();
}

Bytes pickUp() {
    // Three rising notes, 16-bit at 22050 Hz.
    const int rate = 22050;
    std::vector<int16_t> s;
    for (double hz : {880.0, 1108.7, 1318.5}) {
        // 1543 samples a note. Each note begins at a sine's zero and fades to almost nothing, so
        // the joins do not click.
        const auto n = static_cast<size_t>(rate * 0.07);
        for (size_t i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(n);
            s.push_back(static_cast<int16_t>(
                std::lround(20000 * std::sin(2 * kPi * hz * static_cast<double>(i) / rate) * (1 - u))));
        }
    }
    // This block takes the sample rate itself instead of a time constant, then 16 bits, one
    // channel and format 4, which is signed 16-bit PCM.
    return VoiceBuilder().newSound(rate, 16, 1, 4, littleEndianSamples(s)).end().bytes();
}

Bytes hit() {
    // A noise burst over a low knock, in 4-bit ADPCM.
    const int rate = 11025;
    Noise noise;
    const auto s = samples8(rate, 0.18, [&](double t, double u) {
        return (0.6 * noise.next() + 0.5 * std::sin(2 * kPi * 110 * t)) * std::pow(1 - u, 3);
    });
    // The codec argument 1 must go with the 4-bit encoder; the plain 8-bit sounds pass 0.
    return VoiceBuilder().sound(timeConstantFor(rate), 1, encodeAdpcm4(s)).end().bytes();
}

Bytes step() {
    // One soft footfall and a pause, played twice by a repeat.
    const int rate = 8000;
    Noise noise;
    const auto s = samples8(rate, 0.06, [&](double t, double u) {
        return (0.5 * std::sin(2 * kPi * 90 * t) + 0.2 * noise.next()) * (1 - u);
    });
    const uint8_t tc = timeConstantFor(rate);
    // The pause of 1000 samples, an eighth of a second, lies inside the repeat, so it separates
    // the footfalls instead of only following them.
    return VoiceBuilder().repeat(2).sound(tc, 0, asBytes(s)).silence(rate / 8, tc).endRepeat().end().bytes();
}

Bytes monster() {
    // A growl with a wobble, its two sides a little apart: stereo through an extended block.
    const int rate = 11025;
    Noise noise;
    Bytes frames;
    const auto n = static_cast<size_t>(rate * 0.5);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / static_cast<double>(n);
        // Swings the pitch factor between 0.8 and 1.2 seven times a second. The factor multiplies
        // t in the sine below, so the wobble deepens as the growl goes on.
        const double wobble = 1 + 0.2 * std::sin(2 * kPi * 7 * t);
        const double envelope = std::sin(kPi * u);
        // Pushes one byte for each side in turn, giving interleaved stereo frames. The second side
        // is tuned to 87.55 Hz against 85 and draws its own noise value.
        for (double detune : {1.0, 1.03}) {
            const double v = (0.6 * std::sin(2 * kPi * 85 * detune * wobble * t) + 0.25 * noise.next()) * envelope;
            frames.push_back(static_cast<uint8_t>(std::clamp(128 + std::lround(120 * v), 0L, 255L)));
        }
    }
    // The extended block must come directly before the sound: it carries the rate and the stereo
    // flag, and its settings replace the sound block's own, which is why those are 0.
    return VoiceBuilder().extended(extendedTimeConstantFor(rate, 2), 0, true).sound(0, 0, frames).end().bytes();
}

Bytes key() {
    // Two bright jingles, with a marker and a text block as some tools write them.
    const int rate = 11025;
    const auto s = samples8(rate, 0.2, [](double t, double u) {
        // Both tones sound together and fade once over the whole 0.2 seconds; at half strength
        // each, their sum stays within -1 to 1.
        return 0.5 * (std::sin(2 * kPi * 2093 * t) + std::sin(2 * kPi * 2637 * t)) * std::pow(1 - u, 2);
    });
    // The cut falls in the middle of the fade: 2205 samples split into 1102 and 1103. The
    // continuation has no format of its own, so it must follow the sound block whose format it
    // shares.
    const size_t half = s.size() / 2;
    return VoiceBuilder()
        .text("key")
        .marker(1)
        .sound(timeConstantFor(rate), 0, Bytes(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(half)))
        .continuation(Bytes(s.begin() + static_cast<std::ptrdiff_t>(half), s.end()))
        .end()
        .bytes();
}

Bytes splash() {
    // Filtered noise swelling and fading.
    const int rate = 11025;
    Noise noise;
    double low = 0;
    const auto s = samples8(rate, 0.4, [&](double, double u) {
        // A simple low-pass filter: low moves 30 percent of the way to each new noise value. This
        // also makes the noise weaker, which the factor 1.6 below offsets.
        low += 0.3 * (noise.next() - low);
        // The square root moves the peak forward to u = 0.25, so the splash swells for 0.1 seconds
        // and fades for 0.3.
        return 1.6 * low * std::sin(kPi * std::sqrt(u));
    });
    return VoiceBuilder().sound(timeConstantFor(rate), 0, asBytes(s)).end().bytes();
}

Bytes blip() {
    const int rate = 11025;
    const auto s = samples8(rate, 0.12, [](double t, double u) { return 0.8 * std::sin(2 * kPi * 880 * t) * (1 - u); });
    return VoiceBuilder().sound(timeConstantFor(rate), 0, asBytes(s)).end().bytes();
}

}  // namespace

InstrumentBank demoInstrumentBank() {
    // Programs not listed below keep their default patch and name.
    InstrumentBank bank = defaultInstrumentBank();
    struct Own {
        int program;
        const char* name;
        FmInstrument patch;
    };
    // Program numbers count from 0. Lament plays 19 and 73, march 24 and fanfare 60; changing a
    // number here without the tune leaves that tune on the default patch.
    const Own own[] = {
        {0, "Hearth", patch(0x01, 0x01, 0x18, 0xF3, 0xF2, 0x63, 0x74, 0, 0, 0x08)},
        {19, "Crypt", patch(0x22, 0x21, 0x0C, 0xE0, 0xE0, 0x0F, 0x0F, 0, 0, 0x03)},
        {24, "Lute", patch(0x03, 0x01, 0x1E, 0xF4, 0xF5, 0x95, 0xA6, 1, 0, 0x0A)},
        {60, "Fellhorn", patch(0x21, 0x21, 0x14, 0x85, 0x93, 0x17, 0x16, 0, 0, 0x0C)},
        {73, "Mistpipe", patch(0x61, 0x21, 0x2C, 0x75, 0x86, 0x16, 0x15, 0, 0, 0x06)},
    };
    for (const Own& o : own) {
        bank.instruments[static_cast<size_t>(o.program)] = o.patch;
        bank.names[static_cast<size_t>(o.program)] = o.name;
    }
    return bank;
}

// An index outside 0 to 2, negative ones included, gives the crypt tune, so a bad index is not
// reported.
Bytes demoSong(int index) {
    switch (index) {
    case 0: return fanfare();
    case 1: return march();
    case 2: return lament();
    default: return cryptTune();
    }
}

// Index 7 and others without a case give the blip. Each call builds the sound anew.
Bytes demoVoice(int index) {
    switch (index) {
    case 0: return door();
    case 1: return pickUp();
    case 2: return hit();
    case 3: return step();
    case 4: return monster();
    case 5: return key();
    case 6: return splash();
    default: return blip();
    }
}

}  // namespace gf::demo
