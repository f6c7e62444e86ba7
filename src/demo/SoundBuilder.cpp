// Sound file writers for the demo, the fixtures and the fuzz seeds.
#include "demo/SoundBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/CreativeAdpcm.h"

namespace gf::demo {

// Assembles voice files, MIDI files and instrument banks as bytes in memory. The VoiceBuilder
// constructor writes the header, and its typed methods lay out a body that block() frames with
// type and length. TrackBuilder methods append events behind their delta times; the finished track
// bytes go to buildMidiFile, which adds the chunk headers. Both builders return themselves for
// chaining, and the order of calls is the order in the file. Numbers are little-endian in voice
// files but big-endian in MIDI files.
VoiceBuilder::VoiceBuilder() {
    // The length of 20 counts the 19 letters and blanks plus the 0x1A byte.
    const std::string signature("Creative Voice File\x1A", 20);
    bytes_.assign(signature.begin(), signature.end());
    const uint16_t version = 0x010A;
    // The format's check value, cut to 16 bits: for version 0x010A it is 0x1129. The first number
    // written below, 26, is the offset of the first block: 20 signature bytes and three 16-bit
    // numbers.
    const auto check = static_cast<uint16_t>(~version + 0x1234);
    for (uint16_t v : {uint16_t{26}, version, check}) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
}

VoiceBuilder& VoiceBuilder::block(uint8_t type, const Bytes& body) {
    bytes_.push_back(type);
    // The length takes three bytes, lowest first: 300 becomes 2C 01 00. A body must therefore stay
    // below 16777216 bytes, or the upper bits are lost.
    for (int i = 0; i < 3; ++i) bytes_.push_back(static_cast<uint8_t>(body.size() >> (8 * i)));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
}

VoiceBuilder& VoiceBuilder::sound(uint8_t timeConstant, uint8_t codec, const Bytes& data) {
    // These two bytes count towards the block length, so 1000 bytes of data give a length of 1002.
    Bytes body{timeConstant, codec};
    body.insert(body.end(), data.begin(), data.end());
    return block(1, body);
}

VoiceBuilder& VoiceBuilder::continuation(const Bytes& data) { return block(2, data); }

VoiceBuilder& VoiceBuilder::silence(uint32_t frames, uint8_t timeConstant) {
    // This lets 65536 frames fit in 16 bits, as 65535. Zero is outside the range, as it would wrap
    // to that same value.
    const uint32_t stored = frames - 1;  // the block holds the length less one
    return block(3, {static_cast<uint8_t>(stored), static_cast<uint8_t>(stored >> 8), timeConstant});
}

VoiceBuilder& VoiceBuilder::marker(uint16_t value) {
    return block(4, {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

VoiceBuilder& VoiceBuilder::text(const std::string& text) {
    Bytes body(text.begin(), text.end());
    body.push_back(0);
    return block(5, body);
}

VoiceBuilder& VoiceBuilder::repeat(uint16_t count) {
    // The count is stored as given, without the "less one" that silence() applies.
    return block(6, {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)});
}

VoiceBuilder& VoiceBuilder::endRepeat() { return block(7, {}); }

// In this format an extended block describes the sound block after it, so add it directly before
// sound().
VoiceBuilder& VoiceBuilder::extended(uint16_t timeConstant, uint8_t codec, bool stereo) {
    return block(8, {static_cast<uint8_t>(timeConstant), static_cast<uint8_t>(timeConstant >> 8), codec,
                     static_cast<uint8_t>(stereo ? 1 : 0)});
}

VoiceBuilder& VoiceBuilder::newSound(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t codec, const Bytes& data) {
    Bytes body;
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(rate >> (8 * i)));
    body.push_back(bits);
    body.push_back(channels);
    body.push_back(static_cast<uint8_t>(codec));
    body.push_back(static_cast<uint8_t>(codec >> 8));
    // Four reserved bytes bring the fields to 12 bytes; the sample data starts after them.
    body.insert(body.end(), 4, 0);
    body.insert(body.end(), data.begin(), data.end());
    return block(9, body);
}

VoiceBuilder& VoiceBuilder::end() {
    // The terminator is a lone type byte without a length, so it can't go through block().
    bytes_.push_back(0);
    return *this;
}

// The division rounds down: 11025 gives 1000000 / 11025 = 90 and so 166. The rate must be at least
// 3892, since a quotient above 256 would wrap in the byte.
uint8_t timeConstantFor(int rate) { return static_cast<uint8_t>(256 - 1000000 / rate); }

uint16_t extendedTimeConstantFor(int rate, int channels) {
    // Stereo at 22050 gives 256000000 / 44100 = 5804 and so 59732.
    return static_cast<uint16_t>(65536 - 256000000 / (channels * rate));
}

Bytes littleEndianSamples(const std::vector<int16_t>& samples) {
    Bytes out;
    for (int16_t s : samples) {
        // The cast to unsigned comes before the shift so that a negative sample keeps its bit
        // pattern: -2 is written as FE FF.
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s)));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

// The search is greedy, one byte at a time, with the real decoder as the measure. The result has 1
// + n / 2 bytes for n samples, and none for empty input.
Bytes encodeAdpcm4(const std::vector<uint8_t>& samples) {
    Bytes out;
    if (samples.empty()) return out;
    AdpcmDecoder decoder(AdpcmCodec::FourBit);
    std::vector<uint8_t> decoded;
    out.push_back(samples[0]);
    // The decoder must take in the reference byte first, because the following codes are changes
    // relative to it.
    decoder.decode(out.data(), 1, decoded);
    // Each byte holds two codes: the one of the 256 whose decoding lands closest wins.
    for (size_t i = 1; i < samples.size(); i += 2) {
        const int first = samples[i];
        // When a single sample is left over, it is used twice to fill the byte, so decoding yields
        // one sample more than was given.
        const int second = i + 1 < samples.size() ? samples[i + 1] : samples[i];
        int best = 0;
        long bestError = -1;
        std::vector<uint8_t> got;
        got.reserve(2);
        for (int b = 0; b < 256; ++b) {
            // Each candidate works on a copy, so that trying it leaves the decoder's state
            // untouched.
            AdpcmDecoder trial = decoder;
            got.clear();
            const auto byte = static_cast<uint8_t>(b);
            trial.decode(&byte, 1, got);
            const long error = std::labs(got[0] - first) + std::labs(got[1] - second);
            // The strict comparison keeps the lowest byte value on a tie, which makes the output
            // repeatable.
            if (bestError < 0 || error < bestError) {
                bestError = error;
                best = b;
            }
        }
        const auto byte = static_cast<uint8_t>(best);
        // The winner advances the real decoder, so the next pair is matched from the state a
        // player will have reached, including the error made so far.
        decoder.decode(&byte, 1, decoded);
        out.push_back(byte);
    }
    return out;
}

void putVarLen(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    // The lowest group is stored first and written last, as the only one without the top bit: 200
    // becomes 81 48. Zero still gives one byte. Five groups hold any 32-bit value, though MIDI
    // itself allows only four, up to 0x0FFFFFFF.
    groups[n++] = static_cast<uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0) groups[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(groups[--n]);
}

TrackBuilder& TrackBuilder::put(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    // Channel events pass through here with a full status byte each time. Apart from pitchBend,
    // their methods don't mask values: channels must be 0 to 15 and data bytes 0 to 127.
    putVarLen(bytes_, delta);
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

TrackBuilder& TrackBuilder::noteOn(uint32_t delta, int channel, int note, int velocity) {
    return put(delta,
               {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
}

TrackBuilder& TrackBuilder::noteOff(uint32_t delta, int channel, int note, int velocity) {
    return put(delta,
               {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
}

TrackBuilder& TrackBuilder::program(uint32_t delta, int channel, int program) {
    return put(delta, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}

TrackBuilder& TrackBuilder::control(uint32_t delta, int channel, int controller, int value) {
    return put(delta,
               {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)});
}

TrackBuilder& TrackBuilder::pitchBend(uint32_t delta, int channel, int value) {
    // The low 7 bits go first: the centre, 8192, is sent as 00 40.
    return put(delta, {static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(value & 0x7F),
                       static_cast<uint8_t>((value >> 7) & 0x7F)});
}

TrackBuilder& TrackBuilder::tempo(uint32_t delta, uint32_t microsPerQuarter) {
    // Three bytes, highest first: 500000 microseconds, or 120 beats a minute, becomes 07 A1 20.
    return meta(delta, 0x51,
                {static_cast<uint8_t>(microsPerQuarter >> 16), static_cast<uint8_t>(microsPerQuarter >> 8),
                 static_cast<uint8_t>(microsPerQuarter)});
}

TrackBuilder& TrackBuilder::meta(uint32_t delta, uint8_t type, const Bytes& data) {
    put(delta, {0xFF, type});
    putVarLen(bytes_, static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

TrackBuilder& TrackBuilder::sysex(uint32_t delta, const Bytes& data) {
    put(delta, {0xF0});
    // The length counts the bytes after 0xF0. No closing 0xF7 is added, so data must contain it.
    putVarLen(bytes_, static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

TrackBuilder& TrackBuilder::raw(uint32_t delta, const Bytes& bytes) {
    putVarLen(bytes_, delta);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

TrackBuilder& TrackBuilder::end(uint32_t delta) { return meta(delta, 0x2F, {}); }

Bytes noteTrack(int channel, int program, const std::vector<NoteSpec>& notes) {
    struct Timed {
        uint32_t tick;
        bool on;
        int note, velocity;
    };
    std::vector<Timed> events;
    for (const NoteSpec& n : notes) {
        events.push_back({n.start, true, n.note, n.velocity});
        // A length must be at least 1: with 0, the sort below would put the note's end before its
        // start.
        events.push_back({n.start + n.length, false, n.note, 0});
    }
    // At one tick, notes end before others start.
    std::stable_sort(events.begin(), events.end(),
                     [](const Timed& a, const Timed& b) { return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on; });
    TrackBuilder t;
    if (program >= 0) t.program(0, channel, program);
    // Events hold absolute ticks, but the file needs the distance from the previous event. Two
    // notes of 96 ticks in a row give the deltas 0, 96, 0, 96.
    uint32_t now = 0;
    for (const Timed& e : events) {
        if (e.on)
            t.noteOn(e.tick - now, channel, e.note, e.velocity);
        else
            t.noteOff(e.tick - now, channel, e.note);
        now = e.tick;
    }
    // bytes() refers into the local builder; returning by value copies the data before the builder
    // is gone.
    return t.end().bytes();
}

Bytes buildMidiFile(int format, uint16_t division, const std::vector<Bytes>& tracks, int trackCount) {
    auto u16 = [](Bytes& b, uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    };
    auto u32 = [](Bytes& b, uint32_t v) {
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    Bytes out{'M', 'T', 'h', 'd'};
    // The header's length: three 16-bit numbers follow.
    u32(out, 6);
    u16(out, static_cast<uint32_t>(format));
    // A trackCount of 0 or more is written even if it differs from the number of chunks that
    // follow.
    u16(out, static_cast<uint32_t>(trackCount < 0 ? static_cast<int>(tracks.size()) : trackCount));
    u16(out, division);
    for (const Bytes& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        u32(out, static_cast<uint32_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

Bytes buildInstrumentBank(const InstrumentBank& bank) {
    Bytes out{'I', 'B', 'K', 0x1A};
    for (const FmInstrument& in : bank.instruments) {
        out.insert(out.end(), {in.modCharacter, in.carCharacter, in.modScaling, in.carScaling, in.modAttackDecay,
                               in.carAttackDecay, in.modSustainRelease, in.carSustainRelease, in.modWave, in.carWave,
                               in.feedback, in.percussionVoice, static_cast<uint8_t>(in.transpose), in.reserved[0],
                               in.reserved[1], in.reserved[2]});
    }
    for (const std::string& name : bank.names) {
        // Longer names are cut and shorter ones filled with NULs to keep the records at a fixed
        // size. A name that fills the field has no NUL after it.
        std::string field = name.substr(0, kBankNameSize);
        field.resize(kBankNameSize, '\0');
        out.insert(out.end(), field.begin(), field.end());
    }
    return out;
}

}  // namespace gf::demo
