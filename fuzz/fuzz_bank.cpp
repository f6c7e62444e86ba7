// Fuzz target: the input as an instrument bank, read, described, and every instrument played
// through the driver and a moment of it through an emulator.
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/OplDriver.h"
#include "audio/SongRenderer.h"
#include "audio/SoundDetails.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::keepFastEmulatorTables();
    fuzz::expectOnlyRuntimeErrors([&] {
        const InstrumentBank bank = readInstrumentBank(data, size, "InstBank 0");
        for (const std::string& name : describeBank(bank).names)
            if (name.size() > kBankNameSize) std::abort();

        fuzz::SilentChip chip;
        OplDriver driver(chip, bank);
        driver.reset();
        for (int program = 0; program < kBankInstruments; ++program) {
            const auto channel = static_cast<uint8_t>(program % 16);
            driver.play({0, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program), 0});
            driver.play({0, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(program), 100});
            driver.play({0, static_cast<uint8_t>(0xE0 | channel), 0x7F, 0x7F});
        }
        driver.releaseAll();

        // Two notes of the first instruments through the emulator, the first 10 ms.
        MidiSong song;
        song.format = 0;
        song.trackCount = 1;
        song.ticksPerQuarter = 480;
        song.seconds = 0.5;
        song.events = {
            {0, 0xC0, static_cast<uint8_t>(data[size / 2] & 0x7F), 0}, {0, 0x90, 60, 127}, {0, 0x99, 38, 127}};
        SongRenderer renderer(song, bank, FmEmulator::Fast);
        int16_t buffer[2 * 441];
        if (renderer.render(buffer, 441) != 441) std::abort();
    });
    return 0;
}
