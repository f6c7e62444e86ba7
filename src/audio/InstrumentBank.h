// The instrument bank (IBK): 128 two-operator FM instruments with their names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "gamedata/SoundArchive.h"

namespace gf {

inline constexpr int kBankInstruments = 128;
inline constexpr size_t kBankRecordSize = 16;
inline constexpr size_t kBankNameSize = 9;
// "IBK" 0x1A, the 128 records, the 128 names.
inline constexpr size_t kBankFileSize = 4 + kBankInstruments * kBankRecordSize + kBankInstruments * kBankNameSize;

// One record of 16 bytes, in this order. Bytes 0 to 10 are the chip's registers of one channel:
// the modulator's value first, then the carrier's.
struct FmInstrument {
    uint8_t modCharacter = 0;         // 0  register 0x20: tremolo, vibrato, sustaining, key scaling, multiplier
    uint8_t carCharacter = 0;         // 1
    uint8_t modScaling = 0;           // 2  register 0x40: key scale level (top 2 bits), total level (low 6)
    uint8_t carScaling = 0;           // 3
    uint8_t modAttackDecay = 0;       // 4  register 0x60: attack rate (high nibble), decay rate
    uint8_t carAttackDecay = 0;       // 5
    uint8_t modSustainRelease = 0;    // 6  register 0x80: sustain level (high nibble), release rate
    uint8_t carSustainRelease = 0;    // 7
    uint8_t modWave = 0;              // 8  register 0xE0: wave select
    uint8_t carWave = 0;              // 9
    uint8_t feedback = 0;             // 10 register 0xC0: feedback (bits 1-3), connection (bit 0: 1 additive)
    uint8_t percussionVoice = 0;      // 11 the chip's rhythm voice it was made for (0 melodic); not used
    int8_t transpose = 0;             // 12 semitones added to every note it plays
    uint8_t reserved[3] = {0, 0, 0};  // 13 to 15

    bool operator==(const FmInstrument& o) const;
};

struct InstrumentBank {
    std::array<FmInstrument, kBankInstruments> instruments{};
    std::array<std::string, kBankInstruments> names;  // up to 9 characters, cut at the first NUL
};

// Reads a bank file of at least kBankFileSize bytes (longer ones are read to that size). Error 13
// for a missing "IBK" 0x1A signature, 62 for a bank shorter than its records and names; name
// (e.g. "InstBank 0") starts the description.
InstrumentBank readInstrumentBank(const uint8_t* data, size_t size, const std::string& name);
inline InstrumentBank readInstrumentBank(const Bytes& bytes, const std::string& name) {
    return readInstrumentBank(bytes.data(), bytes.size(), name);
}

// Our own bank for a game folder without one: 128 instruments in 16 families of 8, in the usual
// order of program numbers (pianos, chromatic percussion, organs, guitars, basses, strings,
// ensembles, brass, reeds, pipes, leads, pads, effects, ethnic, percussive, sound effects).
InstrumentBank defaultInstrumentBank();

// The entry songs play with: the listed instrument bank of the highest entry number (the one
// Export All keeps), or -1 when the sound archive lists none (then defaultInstrumentBank()).
int songBankEntry(const SoundDirectory& sounds);

// The bank songs play with, and which entry it is.
struct SongBankChoice {
    InstrumentBank bank;
    int entry = -1;                 // -1: the archive lists no bank, and bank is the built-in one
    std::string name;               // "InstBank 7"; empty for the built-in bank
    std::vector<std::string> passedOver;  // higher-numbered listed banks that could not be read
};

// Chooses among the listed banks: the one of the highest entry number that read(entry) reads,
// those above it that raise being passed over (a damaged bank does not silence the songs when
// another good one is listed). defaultInstrumentBank() when none is listed; when none reads, the
// error of the highest-numbered one.
SongBankChoice chooseSongBank(const SoundDirectory& sounds, const std::function<InstrumentBank(int entry)>& read);

}  // namespace gf
