// A wave file given in place of a voice: its PCM turned into an 8-bit Creative Voice file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/FileSystem.h"

namespace gf {

// A voice plays at 1000000 / (256 - time constant) Hz: a wave file at another rate is resampled
// to the nearest of these when the two differ by more than this part of the wave file's rate (a
// tenth of a percent, under two cents of pitch), else stored at the nearest as it is.
inline constexpr double kResampleTolerance = 0.001;

struct ConvertedVoice {
    Bytes voice;              // the Creative Voice file
    int wavRate = 0;          // the wave file's rate
    int voiceRate = 0;        // the rate the voice holds, the nearest its time constant gives
    int channels = 1;         // the wave file's, mixed down to one
    bool resampled = false;   // the samples were resampled to voiceRate
};

// PCM, 8-bit unsigned or 16-bit signed (the high byte kept, rounded when resampled), of any
// channels (averaged into one, which cannot clip), at any rate from 3906 Hz up. With resample,
// a rate farther than kResampleTolerance from the nearest voice rate is resampled to it. One
// sound block with the time constant of the nearest rate, then the terminator. name starts every
// error: 13 for no wave file or a compressed one; 62 for a chunk past the end; 9 for a rate out
// of reach or more samples than an entry of 65535 bytes holds.
ConvertedVoice convertWavToVoice(const Bytes& wav, const std::string& name, bool resample = false);

// A voice of one channel of 8- or 16-bit samples (16-bit: signed, 8-bit: as the decoder keeps
// them, (v - 128) * 256) in one new-format sound block at rate, then the terminator.
Bytes voiceOfMono(const std::vector<int16_t>& samples, int rate, int bits);

// The samples of a single channel at rate `from` resampled to `to` (a library's best quality).
std::vector<double> resampled(const std::vector<double>& samples, double from, double to);

}  // namespace gf
