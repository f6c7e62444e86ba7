// The instrument bank reader and the choice of the bank songs play with.
#include "audio/InstrumentBank.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

// Parses bank files into fixed arrays of instruments and names, and picks the listed bank that
// songs play with. Both choosers walk the directory from the highest entry down: songBankEntry
// stops at the first listed bank without reading it, while chooseSongBank goes on until one reads,
// so the two can differ when a bank is damaged. Equality takes in the reserved bytes too.
bool FmInstrument::operator==(const FmInstrument& o) const {
    return modCharacter == o.modCharacter && carCharacter == o.carCharacter && modScaling == o.modScaling &&
           carScaling == o.carScaling && modAttackDecay == o.modAttackDecay && carAttackDecay == o.carAttackDecay &&
           modSustainRelease == o.modSustainRelease && carSustainRelease == o.carSustainRelease &&
           modWave == o.modWave && carWave == o.carWave && feedback == o.feedback &&
           percussionVoice == o.percussionVoice && transpose == o.transpose &&
           std::memcmp(reserved, o.reserved, sizeof reserved) == 0;
}

InstrumentBank readInstrumentBank(const uint8_t* data, size_t size, const std::string& name) {
    ByteReader r(data, size, name);
    // Too short for the signature is no bank at all, not a bank cut short.
    if (r.remaining() < 4 || std::memcmp(r.take(4, "the signature"), "IBK\x1A", 4) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + ": not an instrument bank (no \"IBK\" signature).");
    // The size needed is 4 + 128 * 16 + 128 * 9 = 3204 bytes. Checked once here, it keeps the
    // takes below from running short.
    if (size < kBankFileSize)
        throw RuntimeError(ErrorKind::CutShort, name + ": the bank is " + std::to_string(size) +
                                                      " bytes long, shorter than its " +
                                                      std::to_string(kBankInstruments) + " instruments and names (" +
                                                      std::to_string(kBankFileSize) + " bytes).");
    InstrumentBank bank;
    for (FmInstrument& in : bank.instruments) {
        const uint8_t* b = r.take(kBankRecordSize, "an instrument");
        in.modCharacter = b[0];
        in.carCharacter = b[1];
        in.modScaling = b[2];
        in.carScaling = b[3];
        in.modAttackDecay = b[4];
        in.carAttackDecay = b[5];
        in.modSustainRelease = b[6];
        in.carSustainRelease = b[7];
        in.modWave = b[8];
        in.carWave = b[9];
        in.feedback = b[10];
        in.percussionVoice = b[11];
        // Signed: the byte 0xF4 means 12 semitones down, where an unsigned reading would give 244
        // up.
        in.transpose = static_cast<int8_t>(b[12]);
        std::memcpy(in.reserved, b + 13, 3);
    }
    for (std::string& n : bank.names) {
        const char* text = reinterpret_cast<const char*>(r.take(kBankNameSize, "an instrument name"));
        // A name that fills all 9 bytes has no NUL; find then returns the end of the field, so the
        // name stops there.
        n.assign(text, std::find(text, text + kBankNameSize, '\0'));
    }
    return bank;
}

namespace {

bool listedBank(const SoundDirectory& sounds, int entry) {
    const SoundEntry& e = sounds[static_cast<size_t>(entry)];
    return e.kind == SoundKind::InstrumentBank && e.offset > 0 && e.length > 0;
}

std::string bankListText(int entry) {
    for (const SoundKindInfo& info : kSoundKinds)
        if (info.kind == SoundKind::InstrumentBank) return info.listText + std::to_string(entry);
    return "entry " + std::to_string(entry);
}

}  // namespace

int songBankEntry(const SoundDirectory& sounds) {
    for (int i = kSoundEntryCount - 1; i >= 0; --i)
        if (listedBank(sounds, i)) return i;
    return -1;
}

SongBankChoice chooseSongBank(const SoundDirectory& sounds, const std::function<InstrumentBank(int entry)>& read) {
    SongBankChoice choice;
    std::optional<RuntimeError> firstError;
    for (int i = kSoundEntryCount - 1; i >= 0; --i) {
        if (!listedBank(sounds, i)) continue;
        // Only a RuntimeError passes a bank over; any other exception leaves the function.
        try {
            choice.bank = read(i);
            choice.entry = i;
            choice.name = bankListText(i);
            return choice;
        } catch (const RuntimeError& e) {
            // The walk goes downwards, so the first error belongs to the highest-numbered bank.
            // With 7, 4 and 2 listed and 7 damaged, bank 4 is returned and passedOver holds the
            // label of 7.
            if (!firstError) firstError = e;
            choice.passedOver.push_back(bankListText(i));
        }
    }
    if (firstError) throw *firstError;
    // Each listed bank either returns or leaves an error, so getting here means that none was
    // listed.
    choice.bank = defaultInstrumentBank();
    return choice;
}

}  // namespace gf
