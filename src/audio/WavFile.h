// The writer of RIFF/WAVE files: PCM samples to the bytes of a .wav file.
#pragma once

#include <cstdint>

#include "audio/Pcm.h"
#include "base/FileSystem.h"

namespace gf {

inline constexpr size_t kWavHeaderSize = 44;

// The 44-byte header of a plain PCM wave file ("RIFF", "WAVE", a 16-byte "fmt " chunk of format 1,
// a "data" chunk) for frames frames of channels samples of bitsPerSample (8: unsigned, 16: signed
// little-endian). Error 9 when the data would not fit the format's 32-bit sizes or a value is
// out of range.
Bytes wavHeader(int sampleRate, int channels, int bitsPerSample, uint64_t frames);

// The whole file image of pcm at its own rate, channels and bit depth: an 8-bit source is
// written as 8-bit unsigned samples, exactly as decoded.
Bytes wavFileImage(const Pcm& pcm);

}  // namespace gf
