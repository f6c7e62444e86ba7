// Our own instrument bank, for game folders whose sound archive has none.
#include <algorithm>

#include "audio/InstrumentBank.h"

namespace gf {

namespace {

struct Operator {
    uint8_t character, scaling, attackDecay, sustainRelease, wave;
};

struct Patch {
    const char* name;
    Operator mod, car;
    uint8_t feedback;
};

FmInstrument instrumentOf(const Patch& p) {
    FmInstrument in;
    in.modCharacter = p.mod.character;
    in.carCharacter = p.car.character;
    in.modScaling = p.mod.scaling;
    in.carScaling = p.car.scaling;
    in.modAttackDecay = p.mod.attackDecay;
    in.carAttackDecay = p.car.attackDecay;
    in.modSustainRelease = p.mod.sustainRelease;
    in.carSustainRelease = p.car.sustainRelease;
    in.modWave = p.mod.wave;
    in.carWave = p.car.wave;
    in.feedback = p.feedback;
    return in;
}

// One patch per family of eight; the eight members differ from it as kVariations say.
// Character 0x20 marks a sustaining envelope, 0x40 vibrato, 0x80 tremolo; the low nibble is the
// frequency multiplier. Feedback bit 0 set makes both operators heard (organs).
constexpr Patch kFamilies[16] = {
    {"Piano", {0x01, 0x1B, 0xF2, 0x74, 0}, {0x01, 0x00, 0xF3, 0x75, 0}, 0x0A},
    {"Bells", {0x07, 0x1E, 0xF4, 0x56, 0}, {0x01, 0x00, 0xF5, 0x68, 0}, 0x04},
    {"Organ", {0x21, 0x08, 0xF0, 0x0F, 0}, {0x22, 0x00, 0xF0, 0x0F, 0}, 0x01},
    {"Guitar", {0x01, 0x1C, 0xF2, 0x84, 1}, {0x01, 0x00, 0xF4, 0xA5, 0}, 0x0C},
    {"Bass", {0x01, 0x14, 0xF4, 0x56, 0}, {0x01, 0x00, 0xF4, 0x57, 0}, 0x06},
    {"Strings", {0x61, 0x1C, 0x71, 0x13, 0}, {0x61, 0x00, 0x72, 0x14, 0}, 0x0E},
    {"Ensemble", {0x61, 0x18, 0x61, 0x13, 1}, {0x21, 0x00, 0x62, 0x25, 0}, 0x0C},
    {"Brass", {0x21, 0x16, 0x94, 0x16, 0}, {0x21, 0x00, 0x93, 0x15, 0}, 0x0E},
    {"Reed", {0x22, 0x1E, 0xA4, 0x17, 2}, {0x21, 0x00, 0xA3, 0x16, 0}, 0x0A},
    {"Pipe", {0x61, 0x2A, 0x85, 0x15, 0}, {0x21, 0x00, 0x85, 0x15, 0}, 0x08},
    {"Lead", {0x21, 0x10, 0xF1, 0x0F, 3}, {0x21, 0x00, 0xF1, 0x0F, 0}, 0x0E},
    {"Pad", {0xA1, 0x20, 0x31, 0x13, 0}, {0x21, 0x00, 0x32, 0x14, 0}, 0x08},
    {"Effect", {0xE4, 0x18, 0x52, 0x24, 2}, {0x21, 0x00, 0x53, 0x25, 0}, 0x0C},
    {"Ethnic", {0x03, 0x1A, 0xF3, 0x95, 1}, {0x01, 0x00, 0xF5, 0x96, 0}, 0x0C},
    {"", {}, {}, 0},  // percussive: kPercussive
    {"Noise", {0x2F, 0x08, 0xF4, 0x35, 0}, {0x21, 0x00, 0xF4, 0x36, 0}, 0x0E},
};
constexpr int kPercussiveFamily = 14;

// The percussive family, one patch each: bells, drums and cymbals for the percussion channel.
constexpr Patch kPercussive[8] = {
    {"Tinkle", {0x07, 0x1A, 0xF3, 0x34, 0}, {0x05, 0x00, 0xF3, 0x44, 0}, 0x04},
    {"Agogo", {0x05, 0x18, 0xF6, 0xF5, 0}, {0x01, 0x00, 0xF6, 0xF6, 0}, 0x06},
    {"Steeldrm", {0x03, 0x16, 0xF4, 0x85, 0}, {0x01, 0x00, 0xF4, 0x85, 0}, 0x08},
    {"Woodblk", {0x06, 0x10, 0xF8, 0xF8, 0}, {0x02, 0x00, 0xF8, 0xF8, 0}, 0x00},
    {"Kick", {0x00, 0x10, 0xF8, 0xFF, 0}, {0x00, 0x00, 0xF7, 0xF7, 0}, 0x0E},
    {"Tom", {0x01, 0x14, 0xF6, 0xF6, 0}, {0x01, 0x00, 0xF5, 0xF5, 0}, 0x06},
    {"Snare", {0x0F, 0x00, 0xF8, 0xF7, 0}, {0x02, 0x00, 0xF7, 0xF7, 0}, 0x0E},
    {"Cymbal", {0x0E, 0x00, 0xF6, 0xF5, 0}, {0x0F, 0x00, 0xF5, 0xF4, 0}, 0x0E},
};

// Member v of a family: multiplier added to the modulator, change of the modulator's level
// (brightness), change of the feedback. No two members share the first two.
struct Variation {
    int multiplier, level, feedback;
};
constexpr Variation kVariations[8] = {
    {0, 0, 0}, {0, -4, 1}, {1, 2, -1}, {1, -2, 2}, {0, 5, 0}, {2, -6, -2}, {1, 3, 1}, {3, -3, 0},
};

FmInstrument vary(FmInstrument in, const Variation& v) {
    const int multiplier = std::clamp((in.modCharacter & 0x0F) + v.multiplier, 0, 15);
    in.modCharacter = static_cast<uint8_t>((in.modCharacter & 0xF0) | multiplier);
    const int level = std::clamp((in.modScaling & 0x3F) + v.level, 0, 63);
    in.modScaling = static_cast<uint8_t>((in.modScaling & 0xC0) | level);
    const int feedback = std::clamp(((in.feedback >> 1) & 7) + v.feedback, 0, 7);
    in.feedback = static_cast<uint8_t>((in.feedback & 0x01) | (feedback << 1));
    return in;
}

}  // namespace

InstrumentBank defaultInstrumentBank() {
    InstrumentBank bank;
    for (int family = 0; family < 16; ++family) {
        for (int member = 0; member < 8; ++member) {
            const auto program = static_cast<size_t>(8 * family + member);
            if (family == kPercussiveFamily) {
                bank.instruments[program] = instrumentOf(kPercussive[member]);
                bank.names[program] = kPercussive[member].name;
                continue;
            }
            bank.instruments[program] = vary(instrumentOf(kFamilies[family]), kVariations[member]);
            std::string name = kFamilies[family].name;
            name.resize(std::min<size_t>(name.size(), 7));
            bank.names[program] = name + std::to_string(member + 1);
        }
    }
    return bank;
}

}  // namespace gf
