// The details of sound entries.
#include "audio/SoundDetails.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "audio/OplDriver.h"
#include "audio/VoiceDecoder.h"
#include "base/RuntimeError.h"

namespace gf {

// Turns one sound entry's bytes into plain facts, then those facts into label and value rows.
// describeSound picks a reader by kind, hands its result to the matching describe function and
// stores the answer in that kind's optional, or the reader's message in error. detailRows goes by
// which optionals are set, not by kind, so a SoundDetails value is all that links the two steps.
// describeSong leaves the song's bank text empty, and detailRows omits that row until it is
// filled.
VoiceDetails describeVoice(const Pcm& voice) {
    VoiceDetails d;
    d.sampleRate = voice.sampleRate;
    d.channels = voice.channels;
    d.bitsPerSample = voice.bitsPerSample;
    d.frames = voice.frames();
    d.seconds = voice.seconds();
    d.cut = voice.cut;
    return d;
}

SongDetails describeSong(const MidiSong& song, const InstrumentBank& bank) {
    SongDetails d;
    d.format = song.format;
    d.tracks = song.trackCount;
    d.ticksPerQuarter = song.ticksPerQuarter;
    d.framesPerSecond = song.framesPerSecond;
    d.ticksPerFrame = song.ticksPerFrame;
    d.seconds = song.seconds;
    d.cut = song.cut;
    // The programs in force when notes start, as the driver plays them.
    std::array<int, kMidiChannels> program{};
    // Sets drop repeats and keep program numbers ascending, which gives the list its order. A
    // program used both ways is listed twice, once as percussion.
    std::set<int> melodic, percussive;
    // List order matters: a program change counts only for later notes of its channel, and notes
    // before the first change count as program 0.
    for (const MidiEvent& e : song.events) {
        // The mask keeps the number within 0 to 127, as it later indexes the bank's names.
        if (e.kind() == 0xC0) program[static_cast<size_t>(e.channel())] = e.data1 & 0x7F;
        if (e.kind() != 0x90) continue;
        // Here the note chooses the instrument, whatever program the channel has: note 36 gives
        // 116.
        if (e.channel() == kPercussionChannel)
            percussive.insert(percussionSound(e.data1).program);
        else
            melodic.insert(program[static_cast<size_t>(e.channel())]);
    }
    for (int p : melodic) d.instruments.push_back({p, bank.names[static_cast<size_t>(p)], false});
    for (int p : percussive) d.instruments.push_back({p, bank.names[static_cast<size_t>(p)], true});
    return d;
}

BankDetails describeBank(const InstrumentBank& bank) { return BankDetails{bank.names}; }

SoundDetails describeSound(SoundKind kind, int entry, const Bytes& bytes, const std::string& name,
                           const InstrumentBank& songBank) {
    SoundDetails d;
    d.kind = kind;
    d.entry = entry;
    d.size = bytes.size();
    // An optional is assigned only after reading and describing succeed, so a RuntimeError leaves
    // it empty. Other exception types pass to the caller.
    try {
        switch (kind) {
        case SoundKind::Voice: d.voice = describeVoice(decodeVoice(bytes, name)); break;
        case SoundKind::Midi: d.song = describeSong(readMidiFile(bytes, name), songBank); break;
        case SoundKind::InstrumentBank: d.bank = describeBank(readInstrumentBank(bytes, name)); break;
        default: break;
        }
    } catch (const RuntimeError& e) {
        d.error = e.what();
    }
    return d;
}

std::string songBankText(const SongBankChoice& choice) {
    if (choice.entry < 0) return "built-in (SND.DAT lists none)";
    std::string text = choice.name;
    // The first name opens the bracket and later ones follow a comma: "InstBank 2 (InstBank 7,
    // InstBank 5 cannot be read)".
    for (size_t i = 0; i < choice.passedOver.size(); ++i)
        text += (i == 0 ? " (" : ", ") + choice.passedOver[i];
    if (!choice.passedOver.empty()) text += " cannot be read)";
    return text;
}

std::string durationText(double seconds) {
    // Rounding to tenths before splitting lets the carry reach the minutes: 59.96 gives 600 tenths
    // and "1:00.0", not "0:60.0". Negative times become 0.
    const long tenths = std::lround(std::max(0.0, seconds) * 10);
    char text[32];
    // Minutes are not split into hours: 3600 seconds gives "60:00.0".
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

namespace {

const char* kindText(SoundKind kind) {
    switch (kind) {
    case SoundKind::Voice: return "Voice";
    case SoundKind::Midi: return "Song";
    case SoundKind::InstrumentBank: return "Instrument bank";
    default: return "Unknown";
    }
}

std::string instrumentsText(const std::vector<UsedInstrument>& instruments) {
    std::string text;
    for (const UsedInstrument& in : instruments) {
        if (!text.empty()) text += ", ";
        text += std::to_string(in.program) + " " + in.name + (in.percussion ? " (percussion)" : "");
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<DetailRow> detailRows(const SoundDetails& d) {
    std::vector<DetailRow> rows = {
        {"Kind", kindText(d.kind)},
        {"Entry", std::to_string(d.entry)},
        {"Size", std::to_string(d.size) + " bytes"},
    };
    if (d.voice) {
        const VoiceDetails& v = *d.voice;
        rows.push_back({"Sample rate", std::to_string(v.sampleRate) + " Hz"});
        rows.push_back({"Channels", std::to_string(v.channels) + (v.channels == 1   ? " (mono)"
                                                                  : v.channels == 2 ? " (stereo)"
                                                                                    : "")});
        rows.push_back({"Bits per sample", std::to_string(v.bitsPerSample)});
        rows.push_back({"Duration", durationText(v.seconds) + (v.cut ? " (cut at the length limit)" : "")});
    }
    if (d.song) {
        const SongDetails& s = *d.song;
        rows.push_back({"Format", std::to_string(s.format)});
        rows.push_back({"Tracks", std::to_string(s.tracks)});
        // Zero ticks per quarter note marks time-code timing, so just one of the two rows appears.
        if (s.ticksPerQuarter > 0)
            rows.push_back({"Ticks per quarter note", std::to_string(s.ticksPerQuarter)});
        else
            rows.push_back({"Time code", std::to_string(s.framesPerSecond) + " frames per second, " +
                                             std::to_string(s.ticksPerFrame) + " ticks per frame"});
        rows.push_back(
            {"Duration", durationText(s.seconds) + (s.cut ? " (cut at " + durationText(kMaxSongSeconds) + ")" : "")});
        rows.push_back({"Instruments", instrumentsText(s.instruments)});
        if (!s.bank.empty()) rows.push_back({"Instrument bank", s.bank});
    }
    // Rows count from 0, matching the program numbers in a song's instrument list.
    if (d.bank)
        for (int i = 0; i < kBankInstruments; ++i)
            rows.push_back({"Instrument " + std::to_string(i), d.bank->names[static_cast<size_t>(i)]});
    if (!d.error.empty()) rows.push_back({"Error", d.error});
    return rows;
}

}  // namespace gf
