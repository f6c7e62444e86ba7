// The Creative Voice decoder.
//
// The decoder is our own code, though libsndfile reads voice files from memory through its
// virtual I/O: tried on hand-made files, it reads a lone 8-bit or 16-bit sound block, stereo
// included, but refuses a continuation block, a silence block, two sound blocks, a marker or a
// text block ("incompatible VOC sections", "unimplemented format"), plays the bytes of a repeat's
// end block as samples, and reads ADPCM data as 8-bit PCM without a word. Using it for the files
// it covers would still mean walking the blocks ourselves to know which files those are, and two
// decoders that must agree; the tests use it as an independent check of the files it does read.
#include "audio/VoiceDecoder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/ByteReader.h"
#include "audio/CreativeAdpcm.h"
#include "base/RuntimeError.h"
#include "gamedata/SoundArchive.h"

namespace gf {

namespace {

// The letters of the sound list's signature and the byte 0x1A after them, which is not checked:
// a voice the list shows must play.
constexpr size_t kSignatureSize = 20;
constexpr size_t kHeaderSize = 26;  // signature, first block offset, version, version check
constexpr int kMaxSampleRate = 1000000;
constexpr size_t kMaxRepeatDepth = 8;

enum BlockType : uint8_t {
    kEnd = 0,
    kSound = 1,
    kContinuation = 2,
    kSilence = 3,
    kMarker = 4,
    kText = 5,
    kRepeat = 6,
    kEndRepeat = 7,
    kExtended = 8,
    kNewSound = 9,
};

enum class Encoding { Unsigned8, Signed16, Adpcm4, Adpcm26, Adpcm2 };

struct Format {
    int rate = 0;
    int channels = 1;
    Encoding encoding = Encoding::Unsigned8;
};

struct Block {
    uint8_t type;
    size_t number;  // 1 for the first block
    size_t offset;  // of its type byte in the file
    const uint8_t* body;
    size_t size;
    size_t bodyOffset;
};

std::string blockText(const Block& b) {
    return "block " + std::to_string(b.number) + " (type " + std::to_string(b.type) + ") at byte " +
           std::to_string(b.offset);
}

[[noreturn]] void raise(ErrorKind kind, const std::string& name, const std::string& text) {
    throw RuntimeError(kind, name + ": " + text + ".");
}

int rateFromTimeConstant(int divisor) { return (kMaxSampleRate + divisor / 2) / divisor; }

std::vector<Block> readBlocks(const uint8_t* data, size_t size, const std::string& name) {
    ByteReader r(data, size, name);
    const uint8_t* signature = r.take(kSignatureSize, "the signature");
    if (!hasVoiceSignature(signature, kSignatureSize))
        raise(ErrorKind::Unsupported, name, "not a Creative Voice file (no \"Creative Voice File\" signature)");
    const uint16_t firstBlock = r.u16le("the header size");
    r.skip(4, "the version");  // and its check word, which some writers get wrong: not checked
    if (firstBlock < kHeaderSize || firstBlock > size)
        raise(ErrorKind::BadValue, name,
              "the first block offset " + std::to_string(firstBlock) + " lies outside the file of " +
                  std::to_string(size) + " bytes");
    r.skip(firstBlock - kHeaderSize, "the header");

    std::vector<Block> blocks;
    // A file may end without a terminator block.
    while (!r.atEnd()) {
        Block b{0, blocks.size() + 1, r.offset(), nullptr, 0, 0};
        b.type = r.u8("a block type");
        if (b.type == kEnd) break;
        const std::string what = blockText(b);
        if (b.type > kNewSound) raise(ErrorKind::Unsupported, name, what + " has an unknown block type");
        b.size = r.u24le((what + ": its length").c_str());
        if (b.size > r.remaining())
            raise(ErrorKind::CutShort, name,
                  what + " runs past the end (" + std::to_string(b.size) + " bytes of data, " +
                      std::to_string(r.remaining()) + " left)");
        b.bodyOffset = r.offset();
        b.body = r.take(b.size, what.c_str());
        blocks.push_back(b);
    }
    return blocks;
}

Encoding encodingOfCodec(unsigned codec, const Block& b, const std::string& name) {
    switch (codec) {
    case 0: return Encoding::Unsigned8;
    case 1: return Encoding::Adpcm4;
    case 2: return Encoding::Adpcm26;
    case 3: return Encoding::Adpcm2;
    default: raise(ErrorKind::Unsupported, name, blockText(b) + " uses the unknown codec " + std::to_string(codec));
    }
}

int checkedRate(int64_t rate, const Block& b, const std::string& name) {
    if (rate < 1 || rate > kMaxSampleRate)
        raise(ErrorKind::BadValue, name,
              blockText(b) + " has the sample rate " + std::to_string(rate) + " Hz, outside 1 to " +
                  std::to_string(kMaxSampleRate) + " Hz");
    return static_cast<int>(rate);
}

// Decodes blocks into samples, in file order.
class VoiceReader {
public:
    VoiceReader(std::vector<Block> blocks, std::string name, size_t maxSamples)
        : blocks_(std::move(blocks)), name_(std::move(name)), maxSamples_(maxSamples) {}

    Pcm decode();

private:
    struct Extended {  // an extended block's settings for the next sound block
        int rate;
        int channels;
        unsigned codec;
    };
    struct Loop {  // an open repeat: where its samples start, and its count
        size_t start;
        unsigned count;
    };

    // The format of a sound block (type 1 or 9) and a reader at its samples, which follow the
    // block's own fields.
    std::pair<Format, ByteReader> soundOf(const Block& b);
    Extended extendedOf(const Block& b) const;
    void setShape();
    void checkSameShape(const Format& f, const Block& b);
    void appendSamples(const Format& f, const uint8_t* data, size_t size);
    void appendSilence(const Block& b);
    void endRepeat(const Block& b);
    bool room(size_t count);  // false (and cut) when count more samples would pass the limit

    std::vector<Block> blocks_;
    std::string name_;
    size_t maxSamples_;  // the length limit
    Pcm pcm_;
    std::optional<Extended> extended_;
    std::optional<Format> current_;  // what a continuation block continues
    std::optional<AdpcmDecoder> adpcm_;
    std::vector<Loop> loops_;
    std::vector<uint8_t> bytes_;  // scratch for ADPCM output
};

std::pair<Format, ByteReader> VoiceReader::soundOf(const Block& b) {
    const std::string what = blockText(b);
    ByteReader r(b.body, b.size, name_ + ": " + what, b.bodyOffset);
    Format f;
    if (b.type == kSound) {
        const uint8_t timeConstant = r.u8("its time constant");
        const uint8_t codec = r.u8("its codec");
        if (extended_) {
            // The extended block's rate, channels and codec replace this block's own.
            f.rate = extended_->rate;
            f.channels = extended_->channels;
            f.encoding = encodingOfCodec(extended_->codec, b, name_);
            if (f.encoding != Encoding::Unsigned8 && f.channels != 1)
                raise(ErrorKind::Unsupported, name_, what + " has ADPCM data in stereo");
        } else {
            f.rate = rateFromTimeConstant(256 - timeConstant);
            f.encoding = encodingOfCodec(codec, b, name_);
        }
    } else {
        f.rate = checkedRate(r.u32le("its sample rate"), b, name_);
        const uint8_t bits = r.u8("its bits per sample");
        f.channels = r.u8("its channels");
        const uint16_t codec = r.u16le("its codec");
        r.skip(4, "its reserved bytes");
        if (f.channels < 1) raise(ErrorKind::BadValue, name_, what + " has 0 channels");
        if (codec == 4) {
            f.encoding = Encoding::Signed16;
        } else {
            f.encoding = encodingOfCodec(codec, b, name_);
        }
        const int expectedBits = f.encoding == Encoding::Signed16 ? 16 : f.encoding == Encoding::Unsigned8 ? 8 : bits;
        if (bits != expectedBits)
            raise(ErrorKind::Unsupported, name_,
                  what + " says " + std::to_string(bits) + " bits per sample for codec " + std::to_string(codec));
        if (f.encoding != Encoding::Unsigned8 && f.encoding != Encoding::Signed16 && f.channels != 1)
            raise(ErrorKind::Unsupported, name_, what + " has ADPCM data in " + std::to_string(f.channels) + " channels");
    }
    extended_.reset();
    return {f, r};
}

VoiceReader::Extended VoiceReader::extendedOf(const Block& b) const {
    ByteReader r(b.body, b.size, name_ + ": " + blockText(b), b.bodyOffset);
    const uint16_t timeConstant = r.u16le("its time constant");
    const uint8_t codec = r.u8("its codec");
    const uint8_t mode = r.u8("its mode");
    if (mode > 1) raise(ErrorKind::Unsupported, name_, blockText(b) + " has the unknown mode " + std::to_string(mode));
    const int channels = mode + 1;
    // The time constant counts the samples of all channels: 65536 - 256000000 / (channels * rate).
    const int64_t divisor = 65536 - timeConstant;
    const int64_t rate = (256000000 / channels + divisor / 2) / divisor;
    return Extended{checkedRate(rate, b, name_), channels, codec};
}

void VoiceReader::setShape() {
    // The first sound block sets the rate and channels, also for silences before it; a voice of
    // silences alone takes the first silence's rate.
    const std::optional<Extended> saved = extended_;
    for (const Block& b : blocks_) {
        if (b.type == kExtended) extended_ = extendedOf(b);
        if (b.type != kSound && b.type != kNewSound) continue;
        const Format f = soundOf(b).first;
        pcm_.sampleRate = f.rate;
        pcm_.channels = f.channels;
        extended_ = saved;
        return;
    }
    extended_ = saved;
    for (const Block& b : blocks_) {
        if (b.type != kSilence) continue;
        ByteReader r(b.body, b.size, name_ + ": " + blockText(b), b.bodyOffset);
        r.skip(2, "its length");
        pcm_.sampleRate = rateFromTimeConstant(256 - r.u8("its time constant"));
        return;
    }
    raise(ErrorKind::BadValue, name_, "holds no sound data");
}

void VoiceReader::checkSameShape(const Format& f, const Block& b) {
    if (f.rate != pcm_.sampleRate)
        raise(ErrorKind::Unsupported, name_,
              blockText(b) + " changes the sample rate from " + std::to_string(pcm_.sampleRate) + " to " +
                  std::to_string(f.rate) + " Hz");
    if (f.channels != pcm_.channels)
        raise(ErrorKind::Unsupported, name_,
              blockText(b) + " changes the channels from " + std::to_string(pcm_.channels) + " to " +
                  std::to_string(f.channels));
}

bool VoiceReader::room(size_t count) {
    if (count <= maxSamples_ - pcm_.samples.size()) return true;
    pcm_.cut = true;
    return false;
}

void VoiceReader::appendSamples(const Format& f, const uint8_t* data, size_t size) {
    std::vector<int16_t>& out = pcm_.samples;
    switch (f.encoding) {
    case Encoding::Unsigned8: {
        const size_t n = room(size) ? size : maxSamples_ - out.size();
        for (size_t i = 0; i < n; ++i) out.push_back(sampleFromU8(data[i]));
        return;
    }
    case Encoding::Signed16: {
        // A trailing odd byte is half a sample: dropped.
        const size_t n = room(size / 2) ? size / 2 : maxSamples_ - out.size();
        for (size_t i = 0; i < n; ++i)
            out.push_back(static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8))));
        return;
    }
    default: {
        bytes_.clear();
        adpcm_->decode(data, size, bytes_);
        const size_t n = room(bytes_.size()) ? bytes_.size() : maxSamples_ - out.size();
        for (size_t i = 0; i < n; ++i) out.push_back(sampleFromU8(bytes_[i]));
        return;
    }
    }
}

void VoiceReader::appendSilence(const Block& b) {
    ByteReader r(b.body, b.size, name_ + ": " + blockText(b), b.bodyOffset);
    const uint32_t length = r.u16le("its length") + 1u;
    const int rate = rateFromTimeConstant(256 - r.u8("its time constant"));
    // The silence keeps its duration when its rate differs from the sound's.
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(length) * pcm_.sampleRate / rate));
    const size_t count = frames * static_cast<size_t>(pcm_.channels);
    pcm_.samples.resize(pcm_.samples.size() + (room(count) ? count : maxSamples_ - pcm_.samples.size()), 0);
}

void VoiceReader::endRepeat(const Block& b) {
    if (loops_.empty()) raise(ErrorKind::BadValue, name_, blockText(b) + " ends a repeat that never began");
    const Loop loop = loops_.back();
    loops_.pop_back();
    const unsigned plays = loop.count == 0 || loop.count == 0xFFFF ? 1 : loop.count;
    const size_t end = pcm_.samples.size();
    const size_t body = end - loop.start;
    if (body == 0) return;
    size_t copies = plays - 1;
    if (!room(body * copies)) copies = (maxSamples_ - end + body - 1) / body;
    pcm_.samples.reserve(std::min(maxSamples_, end + body * copies));
    for (size_t k = 0; k < copies && pcm_.samples.size() < maxSamples_; ++k) {
        const size_t n = std::min(body, maxSamples_ - pcm_.samples.size());
        pcm_.samples.insert(pcm_.samples.end(), pcm_.samples.begin() + static_cast<std::ptrdiff_t>(loop.start),
                            pcm_.samples.begin() + static_cast<std::ptrdiff_t>(loop.start + n));
    }
}

Pcm VoiceReader::decode() {
    pcm_.bitsPerSample = 8;
    setShape();
    for (const Block& b : blocks_) {
        if (pcm_.cut) break;
        switch (b.type) {
        case kSound:
        case kNewSound: {
            auto [format, r] = soundOf(b);
            checkSameShape(format, b);
            if (format.encoding == Encoding::Signed16) pcm_.bitsPerSample = 16;
            switch (format.encoding) {
            case Encoding::Adpcm4: adpcm_.emplace(AdpcmCodec::FourBit); break;
            case Encoding::Adpcm26: adpcm_.emplace(AdpcmCodec::TwoPointSixBit); break;
            case Encoding::Adpcm2: adpcm_.emplace(AdpcmCodec::TwoBit); break;
            default: adpcm_.reset(); break;
            }
            current_ = format;
            const size_t count = r.remaining();
            appendSamples(format, r.take(count, "its samples"), count);
            break;
        }
        case kContinuation:
            if (!current_) raise(ErrorKind::BadValue, name_, blockText(b) + " continues a sound that never began");
            appendSamples(*current_, b.body, b.size);
            break;
        case kSilence: appendSilence(b); break;
        case kRepeat: {
            ByteReader r(b.body, b.size, name_ + ": " + blockText(b), b.bodyOffset);
            const uint16_t count = r.u16le("its count");
            if (loops_.size() == kMaxRepeatDepth)
                raise(ErrorKind::BadValue, name_,
                      blockText(b) + " nests repeats deeper than " + std::to_string(kMaxRepeatDepth));
            loops_.push_back({pcm_.samples.size(), count});
            break;
        }
        case kEndRepeat: endRepeat(b); break;
        case kExtended: extended_ = extendedOf(b); break;
        default:  // markers and texts carry nothing to play
            break;
        }
    }
    // A repeat still open at the end has played once.
    pcm_.samples.resize(pcm_.frames() * static_cast<size_t>(pcm_.channels));  // whole frames only
    return std::move(pcm_);
}

}  // namespace

Pcm decodeVoice(const uint8_t* data, size_t size, const std::string& name, size_t maxSamples) {
    return VoiceReader(readBlocks(data, size, name), name, maxSamples).decode();
}

std::optional<MendedVoice> mendedBlockLength(const Bytes& voice) {
    const size_t size = voice.size();
    if (size < kHeaderSize || !hasVoiceSignature(voice.data(), kSignatureSize)) return std::nullopt;
    size_t at = static_cast<size_t>(voice[20]) | static_cast<size_t>(voice[21]) << 8;
    for (size_t number = 1; at < size && voice[at] != kEnd; ++number) {
        if (voice[at] > kNewSound || size - at < 4) return std::nullopt;
        const size_t length = voice[at + 1] | static_cast<size_t>(voice[at + 2]) << 8 | static_cast<size_t>(voice[at + 3]) << 16;
        const size_t left = size - at - 4;  // the bytes after its length
        if (voice[at] == kNewSound && length < left) {
            for (size_t shortBy : {size_t{8}, size_t{12}}) {
                const size_t real = length + shortBy;
                const bool toTheEnd = real == left || (real + 1 == left && voice[size - 1] == kEnd);
                if (!toTheEnd || real > 0xFFFFFF) continue;
                MendedVoice mended{voice, number, shortBy};
                for (size_t k = 0; k < 3; ++k) mended.voice[at + 1 + k] = static_cast<uint8_t>(real >> (8 * k));
                return mended;
            }
        }
        if (length > left) return std::nullopt;
        at += 4 + length;
    }
    return std::nullopt;
}

}  // namespace gf
