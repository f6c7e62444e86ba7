// Shared pieces of the fuzz targets: one scratch folder per process (for the readers that take a
// path), the error guard, a palette and a chip that ignores its registers.
#pragma once

#include <adplug/opl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/RuntimeError.h"
#include "image/Image.h"

namespace gf::fuzz {

// A folder made once per process under the system's temporary folder and removed at exit: the
// folder of the symbol and INI files the targets write.
const std::string& scratchFolder();

// Writes the input as the whole content of name in the scratch folder, replacing the last one.
void writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Removes name from the scratch folder when it is there.
void removeScratchFile(const std::string& name);

// A palette whose 256 colours all differ, so a drawn pixel tells which index it came from:
// colour i is red i, green 255 - i, blue (i * 37) mod 256.
Palette distinctPalette();

// Runs body; a RuntimeError is what bad input is meant to give and ends the input quietly.
// Anything else escaping is a fault and reaches libFuzzer as a crash.
template <typename Body>
void expectOnlyRuntimeErrors(Body&& body) {
    try {
        body();
    } catch (const RuntimeError&) {
    }
}

// The fast emulator builds its tables (thousands of powers and sines) when its first chip is made
// and frees them with its last: one chip kept for the whole process keeps them, so an input that
// makes a chip of its own does not pay for them again. Call once before the first input's chip.
void keepFastEmulatorTables();

// True when every sample's low byte is 0, as the samples of an 8-bit source come back.
bool lowBytesAreZero(const std::vector<int16_t>& samples);

// An FM chip that takes register writes and makes no sound, for driving a whole song through
// the driver at no cost.
class SilentChip : public Copl {
public:
    void write(int, int) override {}
    void init() override {}
};

}  // namespace gf::fuzz
