// A wave file given in place of a voice: its PCM turned into an 8-bit Creative Voice file.
#pragma once

#include <string>

#include "base/FileSystem.h"

namespace gf {

struct ConvertedVoice {
    Bytes voice;              // the Creative Voice file
    int wavRate = 0;          // the wave file's rate
    int voiceRate = 0;        // the rate the voice holds, the nearest its time constant gives
};

// PCM mono, 8-bit unsigned or 16-bit signed (the high byte kept), at any rate from 3906 Hz up.
// One sound block with the time constant of the nearest rate, then the terminator. name starts
// every error: 13 for no wave file, a compressed one or one of several channels; 62 for a chunk
// past the end; 9 for a rate out of reach or more samples than an entry of 65535 bytes holds.
ConvertedVoice convertWavToVoice(const Bytes& wav, const std::string& name);

}  // namespace gf
