// Fuzz target: the input as the manifest of an unpacked game; one that reads is written and read
// back to the same text.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modding/ModManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const ModManifest m = readManifest(std::string(reinterpret_cast<const char*>(data), size), "gloamfell-mod.txt");
        const std::string text = writeManifest(m);
        if (writeManifest(readManifest(text, "again")) != text) std::abort();
    });
    return 0;
}
