// Fuzz target: the input as the manifest of a mod package; one that reads is written and read back
// to the same text.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modpack/PackageManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const PackageManifest m = readPackageManifest(std::string(reinterpret_cast<const char*>(data), size), "manifest.txt");
        const std::string text = writePackageManifest(m);
        if (writePackageManifest(readPackageManifest(text, "again")) != text) std::abort();
    });
    return 0;
}
