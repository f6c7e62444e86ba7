// What a sound entry holds, for the details beside the sound list: plain facts and their rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/InstrumentBank.h"
#include "audio/MidiFile.h"
#include "audio/Pcm.h"
#include "base/FileSystem.h"

namespace gf {

struct VoiceDetails {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    uint64_t frames = 0;
    double seconds = 0;
    bool cut = false;  // longer than the decoder plays
};

struct UsedInstrument {
    int program = 0;          // bank instrument number
    std::string name;         // its name in the bank
    bool percussion = false;  // chosen by the percussion channel's notes
    bool operator==(const UsedInstrument& o) const {
        return program == o.program && name == o.name && percussion == o.percussion;
    }
};

struct SongDetails {
    int format = 0;
    int tracks = 0;
    int ticksPerQuarter = 0;  // 0 for time-code timing:
    int framesPerSecond = 0;
    int ticksPerFrame = 0;
    double seconds = 0;
    bool cut = false;  // longer than kMaxSongSeconds
    // Instruments that sound a note, melodic ones by program number, then the percussion ones.
    std::vector<UsedInstrument> instruments;
    std::string bank;  // which bank plays it (songBankText); empty when not known
};

struct BankDetails {
    std::array<std::string, kBankInstruments> names;
};

VoiceDetails describeVoice(const Pcm& voice);
SongDetails describeSong(const MidiSong& song, const InstrumentBank& bank);
BankDetails describeBank(const InstrumentBank& bank);

// Everything the details show of one entry. When its bytes cannot be read, error holds the
// reader's message and only kind, entry and size are known.
struct SoundDetails {
    SoundKind kind = SoundKind::None;
    int entry = 0;
    size_t size = 0;
    std::optional<VoiceDetails> voice;
    std::optional<SongDetails> song;
    std::optional<BankDetails> bank;
    std::string error;
};

// Reads the entry's bytes as its kind says. Never raises on bad bytes: they give error.
// name names the entry in messages ("VOC 12"); songBank gives songs' instruments their names.
SoundDetails describeSound(SoundKind kind, int entry, const Bytes& bytes, const std::string& name,
                           const InstrumentBank& songBank);

struct DetailRow {
    std::string label;
    std::string value;
};

// The details as label and value rows, in the order they are shown: kind, entry, size, then
// the kind's own (a bank's 128 names one per row), then the error if there is one.
std::vector<DetailRow> detailRows(const SoundDetails& details);

// The bank a choice took, as the details name it: "InstBank 7", "InstBank 2 (InstBank 7 cannot be
// read)", or "built-in (SND.DAT lists none)".
std::string songBankText(const SongBankChoice& choice);

// "m:ss.s", e.g. "0:01.5" and "3:05.2".
std::string durationText(double seconds);

}  // namespace gf
