// Fuzz target: the input as a wave file given in place of a voice; the voice made must decode.
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/VoiceDecoder.h"
#include "modding/WavToVoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const ConvertedVoice v = convertWavToVoice(Bytes(data, data + size), "Sound 005.wav");
        if (v.voice.size() > 65535) std::abort();
        try {
            const Pcm pcm = decodeVoice(v.voice, "VOC 5");
            if (pcm.sampleRate != v.voiceRate || pcm.channels != 1) std::abort();
        } catch (const RuntimeError&) {
            std::abort();  // what the converter makes must always decode
        }
    });
    return 0;
}
