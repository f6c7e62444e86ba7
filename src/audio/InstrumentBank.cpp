// The instrument bank reader and the choice of the bank songs play with.
#include "audio/InstrumentBank.h"

#include <algorithm>
#include <cstring>

#include "base/ByteReader.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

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
    if (size < 4 || std::memcmp(data, "IBK\x1A", 4) != 0)
        throw RuntimeError(ErrorKind::Unsupported, name + ": not an instrument bank (no \"IBK\" signature).");
    if (size < kBankFileSize)
        throw RuntimeError(ErrorKind::CutShort, name + ": the bank is " + std::to_string(size) +
                                                      " bytes long, shorter than its " +
                                                      std::to_string(kBankInstruments) + " instruments and names (" +
                                                      std::to_string(kBankFileSize) + " bytes).");
    r.skip(4, "the signature");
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
        in.transpose = static_cast<int8_t>(b[12]);
        std::memcpy(in.reserved, b + 13, 3);
    }
    for (std::string& n : bank.names) {
        const char* text = reinterpret_cast<const char*>(r.take(kBankNameSize, "an instrument name"));
        n.assign(text, std::find(text, text + kBankNameSize, '\0'));
    }
    return bank;
}

int songBankEntry(const GameSession& session) {
    for (int i = kSoundEntryCount - 1; i >= 0; --i) {
        const SoundEntry& e = session.sounds[static_cast<size_t>(i)];
        if (e.kind == SoundKind::InstrumentBank && e.offset > 0 && e.length > 0) return i;
    }
    return -1;
}

InstrumentBank readSongBank(const GameSession& session) {
    const int entry = songBankEntry(session);
    if (entry < 0) return defaultInstrumentBank();
    return readInstrumentBank(readSoundEntry(session, entry), soundEntryName(session, entry));
}

}  // namespace gf
