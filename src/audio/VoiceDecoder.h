// The Creative Voice decoder: a voice file's blocks to 8- or 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/Pcm.h"
#include "base/FileSystem.h"

namespace gf {

// The longest decoded voice, in samples (about 25 minutes of 22050 Hz mono): repeats and
// silences of a few bytes could otherwise ask for gigabytes. A voice past it is cut (Pcm::cut).
inline constexpr size_t kMaxVoiceSamples = size_t{1} << 25;

// Decodes a whole voice file: header "Creative Voice File" and one byte more (0x1A, unchecked),
// then blocks up to a terminator or the end of the data. Block types: 0 end, 1 sound (8-bit
// unsigned PCM or the 4-, 2.6- and 2-bit ADPCM codecs), 2 continuation, 3 silence, 4 marker and
// 5 text (skipped), 6 and 7 repeat (the loop plays as many times as its count says; 0 and the
// endless 0xFFFF play it once),
// 8 extended (stereo and high rates, for the next sound block), 9 new-format sound (8-bit
// unsigned or 16-bit signed PCM, any channels, or ADPCM in mono).
// The first sound block sets the rate and channels of the result; 16-bit when any block is.
// name (e.g. "VOC 12") starts every error description: 13 for no signature, an unknown block
// type or codec, or a block that changes the rate or channels; 62 for a block running past the
// end; 9 for other bad values (a sample rate out of range, a repeat end without a start, no
// sound at all).
// maxSamples is the length limit; the fuzz target sets a lower one, so that its inputs reach the
// cut quickly and do not each fill tens of megabytes.
Pcm decodeVoice(const uint8_t* data, size_t size, const std::string& name, size_t maxSamples = kMaxVoiceSamples);

// A voice whose last block, of type 9, gives a length shorter than the bytes that follow its
// length to the end of the file (or to a terminator ending it) by 8 or by 12 (the size of its
// own fields), as some writers of 16-bit voices leave it: the bytes with that length mended.
struct MendedVoice {
    Bytes voice;
    size_t block = 0;    // the block's number, from 1
    size_t shortBy = 0;  // the bytes its length lacked
};
std::optional<MendedVoice> mendedBlockLength(const Bytes& voice);
inline Pcm decodeVoice(const Bytes& bytes, const std::string& name) {
    return decodeVoice(bytes.data(), bytes.size(), name);
}

}  // namespace gf
