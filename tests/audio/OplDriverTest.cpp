// Tests of the song driver on a chip that records its register writes: pitch, levels, voices,
// controllers, programs and the percussion rule.
#include "audio/OplDriver.h"

#include <adplug/opl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace gf {
namespace {

// Keeps the last value of every register, and every write in order.
class RecordingChip : public Copl {
public:
    void write(int reg, int val) override {
        regs[reg] = val;
        writes.push_back({reg, val});
    }
    void init() override {
        regs.clear();
        writes.clear();
        ++inits;
    }
    int reg(int r) const {
        const auto it = regs.find(r);
        return it == regs.end() ? -1 : it->second;
    }
    bool keyOn(int voice) const { return (reg(0xB0 + voice) & 0x20) != 0; }
    FNumber pitch(int voice) const {
        return {reg(0xA0 + voice) | ((reg(0xB0 + voice) & 0x03) << 8), (reg(0xB0 + voice) >> 2) & 0x07};
    }
    int carrierLevel(int voice) const { return reg(0x40 + kCarrier[voice]) & 0x3F; }
    int modulatorLevel(int voice) const { return reg(0x40 + kCarrier[voice] - 3) & 0x3F; }

    static constexpr int kCarrier[9] = {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15};
    std::map<int, int> regs;
    std::vector<std::pair<int, int>> writes;
    int inits = 0;
};

MidiEvent event(uint8_t status, uint8_t a, uint8_t b = 0) { return MidiEvent{0, status, a, b}; }

struct DriverSetup {
    InstrumentBank bank = defaultInstrumentBank();
    RecordingChip chip;
    OplDriver driver{chip, bank};
    DriverSetup() {
        // Instrument 0: carrier level 0; instrument 1 like it but additive with modulator level 10.
        for (FmInstrument& in : bank.instruments) {
            in.carScaling = 0;
            in.modScaling = 0x40 | 20;
        }
        bank.instruments[1].feedback = 0x01;
        bank.instruments[1].modScaling = 10;
        bank.instruments[2].transpose = 12;
        driver.reset();
    }
    void play(uint8_t status, uint8_t a, uint8_t b = 0) { driver.play(event(status, a, b)); }
};

TEST(OplDriver, FNumbersTakeTheLowestBlockThatFits) {
    // fnum = hz * 2^(20 - block) / 49716, rounded, at most 1023.
    const struct {
        double hz;
        int fnum, block;
    } cases[] = {
        {440.0, 580, 4},                       // 1160 in block 3 is too big; 440 * 65536 / 49716 = 580.0
        {261.6256, 690, 3},                    // 261.6256 * 131072 / 49716 = 689.8
        {55.0, 580, 1},     {6000.0, 989, 7},  // 6000 * 8192 / 49716 = 988.6
        {10000.0, 1023, 7},                    // past the top of the chip
        {0.01, 1, 0},                          // 0.2 rounds to 0: at least 1
    };
    for (const auto& c : cases) {
        const FNumber f = fNumberFor(c.hz);
        EXPECT_EQ(f.fnum, c.fnum) << c.hz;
        EXPECT_EQ(f.block, c.block) << c.hz;
    }
    EXPECT_NEAR(frequencyOf({580, 4}), 440.0, 0.05);
}

TEST(OplDriver, PercussionNotesChooseTheirInstrument) {
    const struct {
        int note, program, pitch;
    } cases[] = {
        {35, 116, 36}, {36, 116, 36}, {37, 115, -1}, {38, 118, 60}, {39, 118, 60}, {40, 118, 60},
        {41, 117, -1}, {42, 119, 84}, {43, 117, -1}, {46, 119, 84}, {48, 117, -1}, {49, 119, 84},
        {53, 119, 84}, {54, 115, -1}, {59, 119, 84}, {60, 115, -1}, {0, 115, -1},  {127, 115, -1},
    };
    for (const auto& c : cases) {
        const PercussionSound s = percussionSound(c.note);
        EXPECT_EQ(s.program, c.program) << c.note;
        EXPECT_EQ(s.pitch, c.pitch) << c.note;
    }
}

TEST(OplDriver, ResetSilencesTheChipInMelodicLayout) {
    DriverSetup s;
    EXPECT_EQ(s.chip.inits, 1);
    EXPECT_EQ(s.chip.reg(0x01), 0x20);
    EXPECT_EQ(s.chip.reg(0xBD), 0x00);
    for (int v = 0; v < 9; ++v) {
        EXPECT_FALSE(s.chip.keyOn(v));
        EXPECT_EQ(s.chip.carrierLevel(v), 63);
    }
}

TEST(OplDriver, NoteOnLoadsTheInstrumentAndPlaysThePitch) {
    DriverSetup s;
    s.play(0xB0, 7, 127);  // full volume: no attenuation from it
    s.play(0xC0, 5);
    s.play(0x90, 69, 127);
    const FmInstrument& in = s.bank.instruments[5];
    const int mod = 0x00, car = 0x03;
    EXPECT_EQ(s.chip.reg(0x20 + mod), in.modCharacter);
    EXPECT_EQ(s.chip.reg(0x20 + car), in.carCharacter);
    EXPECT_EQ(s.chip.reg(0x60 + mod), in.modAttackDecay);
    EXPECT_EQ(s.chip.reg(0x60 + car), in.carAttackDecay);
    EXPECT_EQ(s.chip.reg(0x80 + mod), in.modSustainRelease);
    EXPECT_EQ(s.chip.reg(0x80 + car), in.carSustainRelease);
    EXPECT_EQ(s.chip.reg(0xE0 + mod), in.modWave);
    EXPECT_EQ(s.chip.reg(0xE0 + car), in.carWave);
    EXPECT_EQ(s.chip.reg(0xC0), in.feedback);
    EXPECT_EQ(s.chip.reg(0x40 + mod), 0x40 | 20);  // an FM modulator keeps its level
    EXPECT_EQ(s.chip.carrierLevel(0), 0);
    // A4: F-number 580 = 0x244 in block 4, key on.
    EXPECT_EQ(s.chip.reg(0xA0), 0x44);
    EXPECT_EQ(s.chip.reg(0xB0), 0x20 | (4 << 2) | 0x02);
    EXPECT_EQ(s.driver.soundingVoices(), 1);

    s.play(0x80, 69);
    EXPECT_FALSE(s.chip.keyOn(0));
    EXPECT_EQ(s.chip.pitch(0).fnum, 580);  // the key-off keeps the pitch for the release
    EXPECT_EQ(s.driver.soundingVoices(), 0);
}

TEST(OplDriver, VelocityVolumeAndExpressionAttenuateTheCarrier) {
    // -40 log10(v / 127) dB in 0.75 dB steps: 127 -> 0, 100 -> 5.5 (6), 64 -> 15.9 (16),
    // 32 -> 31.9 (32); the sum is capped at 63.
    const struct {
        int velocity, volume, expression, carrier, additiveModulator;
    } cases[] = {
        {127, 127, 127, 0, 10}, {64, 127, 127, 16, 26}, {127, 100, 127, 6, 16}, {127, 127, 32, 32, 42},
        {64, 100, 127, 22, 32}, {32, 32, 64, 63, 63},   {1, 127, 127, 63, 63},
    };
    for (const auto& c : cases) {
        for (int program : {0, 1}) {
            DriverSetup s;
            s.play(0xC0, static_cast<uint8_t>(program));
            s.play(0xB0, 7, static_cast<uint8_t>(c.volume));
            s.play(0xB0, 11, static_cast<uint8_t>(c.expression));
            s.play(0x90, 60, static_cast<uint8_t>(c.velocity));
            EXPECT_EQ(s.chip.carrierLevel(0), c.carrier) << c.velocity << " " << c.volume << " " << c.expression;
            if (program == 1)
                EXPECT_EQ(s.chip.modulatorLevel(0), c.additiveModulator);
            else
                EXPECT_EQ(s.chip.modulatorLevel(0), 20);
        }
    }
    // The default volume is 100; a later volume change reaches the sounding note.
    DriverSetup s;
    s.play(0x90, 60, 127);
    EXPECT_EQ(s.chip.carrierLevel(0), 6);
    s.play(0xB0, 7, 64);
    EXPECT_EQ(s.chip.carrierLevel(0), 16);
    s.play(0xB1, 7, 127);  // another channel's volume leaves it alone
    EXPECT_EQ(s.chip.carrierLevel(0), 16);
}

TEST(OplDriver, NotesTakeFreeVoicesAndStealTheOldest) {
    DriverSetup s;
    for (int n = 0; n < 9; ++n) s.play(0x90, static_cast<uint8_t>(60 + n), 100);
    for (int v = 0; v < 9; ++v) EXPECT_TRUE(s.chip.keyOn(v)) << v;
    EXPECT_EQ(s.driver.soundingVoices(), 9);

    // A tenth note takes voice 0, the oldest: a key-off, then the new pitch keyed on.
    s.chip.writes.clear();
    s.play(0x90, 81, 100);
    const auto firstB0 =
        std::find_if(s.chip.writes.begin(), s.chip.writes.end(), [](auto w) { return w.first == 0xB0; });
    ASSERT_NE(firstB0, s.chip.writes.end());
    EXPECT_EQ(firstB0->second & 0x20, 0);
    EXPECT_TRUE(s.chip.keyOn(0));
    const FNumber a5 = fNumberFor(880.0);
    EXPECT_EQ(s.chip.pitch(0).fnum, a5.fnum);
    EXPECT_EQ(s.chip.pitch(0).block, a5.block);

    // Voice 4 (note 64) ends; the next note takes it, not the oldest.
    s.play(0x80, 64);
    s.play(0x90, 40, 100);
    EXPECT_TRUE(s.chip.keyOn(4));
    EXPECT_EQ(s.chip.pitch(4).fnum, fNumberFor(440.0 * std::pow(2.0, (40 - 69) / 12.0)).fnum);
    // Note 61 (voice 1) still sounds: the old note 60 was stolen, so its note-off does nothing.
    s.play(0x80, 60);
    EXPECT_EQ(s.driver.soundingVoices(), 9);

    // Of two free voices the one silent longer is taken.
    s.play(0x80, 66);  // voice 6
    s.play(0x80, 63);  // voice 3
    s.play(0x90, 90, 100);
    EXPECT_TRUE(s.chip.keyOn(6));
    EXPECT_FALSE(s.chip.keyOn(3));
}

TEST(OplDriver, TheSameNoteAgainRestartsItsVoice) {
    DriverSetup s;
    s.play(0x90, 60, 100);
    s.play(0x90, 60, 50);
    EXPECT_EQ(s.driver.soundingVoices(), 1);
    EXPECT_TRUE(s.chip.keyOn(0));
    EXPECT_FALSE(s.chip.keyOn(1));
}

TEST(OplDriver, SustainPedalHoldsReleasedNotes) {
    DriverSetup s;
    s.play(0xB0, 64, 127);
    s.play(0x90, 60, 100);
    s.play(0x80, 60);
    EXPECT_TRUE(s.chip.keyOn(0));
    s.play(0x91, 62, 100);  // another channel ignores the pedal
    s.play(0x81, 62);
    EXPECT_FALSE(s.chip.keyOn(1));
    s.play(0xB0, 64, 0);
    EXPECT_FALSE(s.chip.keyOn(0));
}

TEST(OplDriver, AllNotesOffAndResetControllers) {
    for (int controller : {120, 123, 124, 127}) {
        DriverSetup s;
        s.play(0xB0, 64, 127);
        s.play(0x90, 60, 100);
        s.play(0x90, 64, 100);
        s.play(0x91, 67, 100);
        s.play(0xB0, static_cast<uint8_t>(controller), 0);
        EXPECT_FALSE(s.chip.keyOn(0)) << controller;
        EXPECT_FALSE(s.chip.keyOn(1)) << controller;
        EXPECT_TRUE(s.chip.keyOn(2)) << controller;  // channel 2's note plays on
    }
    // Reset controllers: expression back to full, bend to the centre, the pedal up.
    DriverSetup s;
    s.play(0xB0, 11, 64);
    s.play(0xE0, 0, 0);
    s.play(0xB0, 64, 127);
    s.play(0x90, 69, 127);
    s.play(0x90, 72, 127);
    s.play(0x80, 72);
    s.play(0xB0, 121, 0);
    EXPECT_EQ(s.chip.carrierLevel(0), 6);  // volume 100 stays
    EXPECT_EQ(s.chip.pitch(0).fnum, 580);
    EXPECT_TRUE(s.chip.keyOn(0));
    EXPECT_FALSE(s.chip.keyOn(1));  // held by the pedal, now released
}

TEST(OplDriver, PitchBendSpansTwoSemitones) {
    const struct {
        int bend;
        double semitones;
    } cases[] = {{8192, 0}, {16383, 2.0 * 8191 / 8192}, {0, -2}, {12288, 1}};
    for (const auto& c : cases) {
        DriverSetup s;
        s.play(0x90, 69, 100);
        s.play(0xE0, static_cast<uint8_t>(c.bend & 0x7F), static_cast<uint8_t>(c.bend >> 7));
        const FNumber expected = fNumberFor(440.0 * std::pow(2.0, c.semitones / 12.0));
        EXPECT_EQ(s.chip.pitch(0).fnum, expected.fnum) << c.bend;
        EXPECT_EQ(s.chip.pitch(0).block, expected.block) << c.bend;
        EXPECT_TRUE(s.chip.keyOn(0));
        // A note started while bent is bent too.
        s.play(0x90, 57, 100);
        EXPECT_EQ(s.chip.pitch(1).fnum, fNumberFor(220.0 * std::pow(2.0, c.semitones / 12.0)).fnum) << c.bend;
    }
    // One bend step up from A4 (2 semitones = 493.88 Hz): 493.88 * 65536 / 49716 = 651.0.
    DriverSetup s;
    s.play(0x90, 69, 100);
    s.play(0xE0, 0x7F, 0x7F);
    EXPECT_EQ(s.chip.pitch(0).fnum, 651);
}

TEST(OplDriver, TransposeAndThePercussionChannel) {
    DriverSetup s;
    s.play(0xC0, 2);        // instrument 2 plays an octave up
    s.play(0x90, 57, 100);  // A3 sounds as A4
    EXPECT_EQ(s.chip.pitch(0).fnum, 580);
    EXPECT_EQ(s.chip.pitch(0).block, 4);

    // Channel 10: note 38 plays instrument 118 at note 60 (261.63 Hz: 690 in block 3);
    // note 45 instrument 117 at its own pitch (110 Hz: 110 * 262144 / 49716 = 580 in block 2).
    s.play(0x99, 38, 100);
    EXPECT_EQ(s.chip.reg(0x20 + 0x01), s.bank.instruments[118].modCharacter);
    EXPECT_EQ(s.chip.reg(0xC1), s.bank.instruments[118].feedback);
    EXPECT_EQ(s.chip.pitch(1).fnum, 690);
    EXPECT_EQ(s.chip.pitch(1).block, 3);
    s.play(0xC9, 40);  // a program change on channel 10 changes nothing
    s.play(0x99, 45, 100);
    EXPECT_EQ(s.chip.reg(0x20 + 0x02), s.bank.instruments[117].modCharacter);
    EXPECT_EQ(s.chip.pitch(2).fnum, 580);
    EXPECT_EQ(s.chip.pitch(2).block, 2);
    s.play(0x89, 38);
    EXPECT_FALSE(s.chip.keyOn(1));
}

TEST(OplDriver, ReleaseAllEndsEveryNote) {
    DriverSetup s;
    s.play(0xB0, 64, 127);
    for (int n = 0; n < 5; ++n) s.play(static_cast<uint8_t>(0x90 | n), 60, 100);
    s.driver.releaseAll();
    EXPECT_EQ(s.driver.soundingVoices(), 0);
    for (int v = 0; v < 9; ++v) EXPECT_FALSE(s.chip.keyOn(v));
}

}  // namespace
}  // namespace gf
