// Synthetic game-file writers.
#include "demo/ArchiveBuilder.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/LittleEndian.h"
#include "base/RuntimeError.h"
#include "gamedata/ImageArchive.h"
#include "gamedata/PaletteFiles.h"
#include "gamedata/SoundArchive.h"

namespace gf::demo {

// Builds game files in memory, each returned as one byte vector that writeBytes can put on disk.
// The archive builders start from an empty archive, append data at its end and enter the offset
// where that data began in the tables. The beep, melody and instrument bank are laid out byte by
// byte with ByteWriter instead. Its writes go through reserve, which fills new space with zeros
// and never shrinks the buffer, so fields may be written in any order and gaps read as zero.
void ByteWriter::reserve(size_t end) {
    if (bytes_.size() < end) bytes_.resize(end, 0);
}

ByteWriter& ByteWriter::u8(size_t at, uint8_t v) {
    reserve(at + 1);
    bytes_[at] = v;
    return *this;
}

ByteWriter& ByteWriter::u16(size_t at, uint16_t v) {
    // Growing must come before the address is taken, because resize may move the buffer.
    reserve(at + 2);
    writeLe16(&bytes_[at], v);
    return *this;
}

ByteWriter& ByteWriter::i32(size_t at, int32_t v) {
    reserve(at + 4);
    writeLe32(&bytes_[at], static_cast<uint32_t>(v));
    return *this;
}

ByteWriter& ByteWriter::put(size_t at, const Bytes& bytes) {
    // After this the target range exists, so the copy overwrites in place and leaves bytes beyond
    // it alone.
    reserve(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    return *this;
}

ByteWriter& ByteWriter::put(size_t at, const std::string& text) {
    return put(at, Bytes(text.begin(), text.end()));
}

Bytes buildPaletteFile(const std::array<Rgb, 256>& colours) { return writePaletteFile(colours); }

Bytes buildInterfaceFile(const std::array<std::pair<uint16_t, int32_t>, 32>& records) {
    InterfaceIndex index{};
    for (size_t i = 0; i < index.size(); ++i) index[i] = {records[i].first, records[i].second};
    return writeInterfaceFile(index);
}

Bytes buildImageArchive(const std::vector<GroupSpec>& groups) {
    Bytes archive = emptyImageArchive();
    std::array<int32_t, kGroupCount> offsets{};
    for (const GroupSpec& g : groups) {
        std::array<uint8_t, kCodeBytes> codes = g.codes;
        // The count is set in a copy of the codes, so the caller's spec is unchanged and whatever
        // it held in this byte is replaced.
        codes[kImageCountCode] = static_cast<uint8_t>(g.images.size());
        const size_t number = static_cast<size_t>(g.number);
        if (g.aliasOf != 0) {
            // The target group must come earlier in the list: its offset is still 0 until its own
            // turn. An alias appends no image records, yet its count byte still comes from its own
            // images list, so that list should match the target's.
            offsets[number] = offsets[static_cast<size_t>(g.aliasOf)];
        } else {
            // The offset is taken before the records are appended, so it points at the group's
            // first image.
            offsets[number] = static_cast<int32_t>(archive.size());
            for (const ImageSpec& img : g.images)
                appendImageRecord(archive, {{img.width, img.height, img.pixels}, img.extra1, img.extra2});
        }
        writeGroupEntry(archive, g.number, offsets[number], codes);
    }
    return archive;
}

Bytes buildMapArchive(const std::vector<MapCellTable>& maps) {
    Bytes archive = emptyMapArchive(static_cast<int16_t>(maps.size()));
    for (size_t m = 0; m < maps.size(); ++m) placeMap(archive, static_cast<int>(m), maps[m]);
    return archive;
}

Bytes buildSoundArchive(const std::vector<std::pair<int, Bytes>>& entries) {
    Bytes archive = emptySoundArchive();
    for (const auto& [number, data] : entries) {
        // The end of the archive before the insert is where this entry's data starts; a 10-byte
        // entry puts the next one 10 bytes further on.
        const size_t at = archive.size();
        writeSoundEntry(archive, number, static_cast<uint16_t>(data.size()), static_cast<int32_t>(at));
        archive.insert(archive.end(), data.begin(), data.end());
    }
    return archive;
}

Bytes makeVoiceBeep(int frequencyHz, int milliseconds, int sampleRate) {
    // Creative Voice file: 26-byte header, one 8-bit unsigned sound-data block, terminator.
    const size_t samples = static_cast<size_t>(sampleRate) * static_cast<size_t>(milliseconds) / 1000;
    ByteWriter w;
    w.put(0, std::string("Creative Voice File\x1A", 20));
    // Header size, version and a check word derived from the version: ~0x010A + 0x1234, cut to 16
    // bits, is 0x1129.
    w.u16(20, 26).u16(22, 0x010A).u16(24, static_cast<uint16_t>(~0x010A + 0x1234));
    // The length counts the rate and codec bytes as well as the samples: 1323 samples make 1325,
    // stored in three bytes, low first, as 2D 05 00.
    const size_t blockLength = 2 + samples;
    w.u8(26, 1).u8(27, static_cast<uint8_t>(blockLength)).u8(28, static_cast<uint8_t>(blockLength >> 8))
        .u8(29, static_cast<uint8_t>(blockLength >> 16));
    // The rate is stored as 256 minus the whole microseconds per sample: 11025 Hz gives 90, so the
    // byte is 166.
    w.u8(30, static_cast<uint8_t>(256 - 1000000 / sampleRate)).u8(31, 0);  // time constant, 8-bit PCM
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < samples; ++i) {
        const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(samples);
        const double s = std::sin(2 * pi * frequencyHz * static_cast<double>(i) / sampleRate);
        // Silence is 128 in unsigned 8-bit sound; a swing of at most 100 keeps values within 28 to
        // 228, and the fade brings the tone down towards silence by the end.
        w.u8(32 + i, static_cast<uint8_t>(128 + std::lround(100 * fade * s)));
    }
    w.u8(32 + samples, 0);  // terminator block
    return w.data();
}

Bytes makeMidiMelody(const std::vector<int>& notes, int ticksPerNote) {
    Bytes track;
    // MIDI variable-length number: seven bits a byte, high group first, the top bit set on all but
    // the last. The groups are gathered low first and pushed in reverse, so 240 becomes 81 70.
    // Four bytes hold 28 bits, the most the format allows.
    auto varLen = [&track](uint32_t v) {
        uint8_t buf[4];
        int n = 0;
        buf[n++] = static_cast<uint8_t>(v & 0x7F);
        while ((v >>= 7) != 0) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
        while (n > 0) track.push_back(buf[--n]);
    };
    track.insert(track.end(), {0x00, 0xC0, 0x00});  // program change: piano
    for (int note : notes) {
        // Each event starts with its delay: a note begins at once after the one before and is
        // released ticksPerNote later. At 480 ticks a beat, 240 is half a beat.
        varLen(0);
        track.insert(track.end(), {0x90, static_cast<uint8_t>(note), 0x60});
        varLen(static_cast<uint32_t>(ticksPerNote));
        track.insert(track.end(), {0x80, static_cast<uint8_t>(note), 0x00});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});  // end of track

    ByteWriter w;
    w.put(0, std::string("MThd"));
    w.u8(4, 0).u8(5, 0).u8(6, 0).u8(7, 6);                                   // header length 6
    w.u8(8, 0).u8(9, 0).u8(10, 0).u8(11, 1);                                 // format 0, one track
    w.u8(12, static_cast<uint8_t>(480 >> 8)).u8(13, static_cast<uint8_t>(480 & 0xFF));  // ticks per beat
    w.put(14, std::string("MTrk"));
    // The track is built first because its length goes ahead of it; the default melody takes 43
    // bytes. MIDI stores numbers high byte first, so the little-endian u16 and i32 cannot be used
    // here.
    const auto len = static_cast<uint32_t>(track.size());
    w.u8(18, static_cast<uint8_t>(len >> 24)).u8(19, static_cast<uint8_t>(len >> 16))
        .u8(20, static_cast<uint8_t>(len >> 8)).u8(21, static_cast<uint8_t>(len));
    w.put(22, track);
    return w.data();
}

Bytes makeInstrumentBank(int instruments) {
    // "IBK" 0x1A, then 16 bytes of FM registers per instrument, then 9-byte names.
    ByteWriter w;
    w.put(0, std::string("IBK\x1A", 4));
    for (size_t i = 0; i < static_cast<size_t>(instruments); ++i) {
        const size_t at = 4 + 16 * i;
        const uint8_t regs[16] = {0x01, 0x01, 0x4F, 0x00, 0xF1, 0xF2, 0x53, 0x74, 0x00, 0x00, 0x08,
                                  0, 0, 0, 0, 0};
        // Only the third register varies, from 0x4F to 0x5E, repeating every 16 instruments.
        for (size_t k = 0; k < 16; ++k) w.u8(at + k, static_cast<uint8_t>(regs[k] + (k == 2 ? i % 16 : 0)));
    }
    // Names follow all the register blocks: for 128 instruments they start at 4 + 16 * 128 = 2052.
    const size_t names = 4 + 16 * static_cast<size_t>(instruments);
    for (size_t i = 0; i < static_cast<size_t>(instruments); ++i) {
        std::string name = "inst" + std::to_string(i);
        // Padding with zeros gives each name its fixed 9 bytes, so "inst5" is followed by four.
        name.resize(9, '\0');
        w.put(names + 9 * i, name);
    }
    return w.data();
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    const std::filesystem::path p = toFsPath(path);
    std::error_code ec;
    // An error here is not checked, since a folder that could not be made shows up as a failed
    // open below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // only then.
    out.close();
    if (!out) throw RuntimeError(ErrorKind::Device, path + ": cannot be written.");
}

}  // namespace gf::demo
