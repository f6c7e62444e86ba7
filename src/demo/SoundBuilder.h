// Writers of sound files: voice files block by block, MIDI files event by event, instrument banks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/InstrumentBank.h"
#include "base/FileSystem.h"

namespace gf::demo {

// A Creative Voice file: the 26-byte header, then the blocks in the order they are added. Each
// block's length is its body's size; end() adds the terminator (leave it out to test files
// without one).
class VoiceBuilder {
public:
    VoiceBuilder();

    VoiceBuilder& block(uint8_t type, const Bytes& body);
    VoiceBuilder& sound(uint8_t timeConstant, uint8_t codec, const Bytes& data);  // type 1
    VoiceBuilder& continuation(const Bytes& data);                                // type 2
    VoiceBuilder& silence(uint32_t frames, uint8_t timeConstant);                 // type 3, 1 to 65536 frames
    VoiceBuilder& marker(uint16_t value);                                         // type 4
    VoiceBuilder& text(const std::string& text);                                  // type 5, NUL added
    VoiceBuilder& repeat(uint16_t count);                                         // type 6
    VoiceBuilder& endRepeat();                                                    // type 7
    VoiceBuilder& extended(uint16_t timeConstant, uint8_t codec, bool stereo);    // type 8
    VoiceBuilder& newSound(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t codec,
                           const Bytes& data);  // type 9
    VoiceBuilder& end();

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// The time constant of a sound block at rate: 256 - 1000000 / rate.
uint8_t timeConstantFor(int rate);
// The time constant of an extended block: 65536 - 256000000 / (channels * rate).
uint16_t extendedTimeConstantFor(int rate, int channels);
// 16-bit samples as little-endian bytes.
Bytes littleEndianSamples(const std::vector<int16_t>& samples);
// 8-bit unsigned samples as the 4-bit ADPCM codec's bytes (reference byte first) that decode
// closest to them, byte by byte.
Bytes encodeAdpcm4(const std::vector<uint8_t>& samples);

// One MIDI track chunk's events, each after its delta time in ticks. end() adds the end of track.
class TrackBuilder {
public:
    TrackBuilder& noteOn(uint32_t delta, int channel, int note, int velocity);
    TrackBuilder& noteOff(uint32_t delta, int channel, int note, int velocity = 0);
    TrackBuilder& program(uint32_t delta, int channel, int program);
    TrackBuilder& control(uint32_t delta, int channel, int controller, int value);
    TrackBuilder& pitchBend(uint32_t delta, int channel, int value);  // 0 to 16383, 8192 centre
    TrackBuilder& tempo(uint32_t delta, uint32_t microsPerQuarter);
    TrackBuilder& meta(uint32_t delta, uint8_t type, const Bytes& data);
    TrackBuilder& sysex(uint32_t delta, const Bytes& data);
    TrackBuilder& raw(uint32_t delta, const Bytes& bytes);  // any bytes after a delta time
    TrackBuilder& end(uint32_t delta = 0);

    const Bytes& bytes() const { return bytes_; }

private:
    TrackBuilder& put(uint32_t delta, std::initializer_list<uint8_t> bytes);
    Bytes bytes_;
};

// A note of a noteTrack, in ticks from the start of the track.
struct NoteSpec {
    uint32_t start;
    uint32_t length;
    int note;
    int velocity = 96;
};

// A track that sets channel's program (when program >= 0) and plays notes (overlaps allowed).
Bytes noteTrack(int channel, int program, const std::vector<NoteSpec>& notes);

// Variable-length number of MIDI files, most significant 7 bits first.
void putVarLen(Bytes& out, uint32_t value);

// "MThd" (format, track count, division) and one "MTrk" chunk per track. trackCount -1 writes
// the number of tracks given.
Bytes buildMidiFile(int format, uint16_t division, const std::vector<Bytes>& tracks, int trackCount = -1);

// The bank's bytes: "IBK" 0x1A, 128 records in the order of FmInstrument, 128 names of 9 bytes.
Bytes buildInstrumentBank(const InstrumentBank& bank);

}  // namespace gf::demo
