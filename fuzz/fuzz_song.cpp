// Fuzz target: the input as a MIDI file, read, played through the driver whole, described, and
// rendered for a moment through an emulator.
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/OplDriver.h"
#include "audio/SongRenderer.h"
#include "audio/SoundDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::keepFastEmulatorTables();
    static const InstrumentBank bank = defaultInstrumentBank();
    fuzz::expectOnlyRuntimeErrors([&] {
        const MidiSong song = readMidiFile(data, size, "MIDI 1");
        if (song.trackCount < 1 || song.seconds < 0 || song.seconds > kMaxSongSeconds) std::abort();
        double last = 0;
        for (const MidiEvent& e : song.events) {
            if (e.seconds < last || e.seconds > song.seconds + 1e-6) std::abort();
            if (e.data1 > 127 || e.data2 > 127) std::abort();
            last = e.seconds;
        }

        // Every event through the driver, at no sound's cost.
        fuzz::SilentChip chip;
        OplDriver driver(chip, bank);
        driver.reset();
        for (const MidiEvent& e : song.events) {
            driver.play(e);
            if (driver.soundingVoices() > kFmVoices) std::abort();
        }
        driver.releaseAll();
        if (driver.soundingVoices() != 0) std::abort();
        describeSong(song, bank);

        // The first 20 ms through a real emulator: bounded, whatever the song's length.
        SongRenderer renderer(song, bank, size % 2 == 0 ? FmEmulator::Precise : FmEmulator::Fast);
        int16_t buffer[2 * 882];
        if (renderer.render(buffer, 882) != static_cast<size_t>(std::min<int64_t>(882, renderer.totalFrames())))
            std::abort();
    });
    return 0;
}
