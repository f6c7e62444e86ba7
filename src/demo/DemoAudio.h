// The demo game's sounds: its instrument bank, its songs and its voices, as file bytes.
#pragma once

#include "audio/InstrumentBank.h"
#include "base/FileSystem.h"

namespace gf::demo {

// Our default bank with five instruments of the demo's own, named for it: 0 "Hearth" (piano),
// 19 "Crypt" (organ), 24 "Lute", 60 "Fellhorn", 73 "Mistpipe".
InstrumentBank demoInstrumentBank();

inline constexpr int kDemoSongCount = 4;
inline constexpr int kDemoVoiceCount = 8;

// Songs 0 to 3: a fanfare, a march, a lament and a tune for the crypt; a few bars each on two or
// three instruments, drums in some.
Bytes demoSong(int index);

// Voices 0 to 7: door, pick-up, hit, step, monster, key, splash, blip; between them they use
// every kind of block the decoder reads (8- and 16-bit, ADPCM, stereo, silence, repeat, text).
Bytes demoVoice(int index);

}  // namespace gf::demo
