// Fuzz target: the input as a whole mod package (a zip of a manifest and items); one that reads
// has one content per item, and is written and read back to the same manifest.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modpack/ModPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const ModPackage package = readModPackage(Bytes(data, data + size), "fuzz.gfmod");
        if (package.contents.size() != package.manifest.items.size()) std::abort();
        const ModPackage again = readModPackage(packageBytes(package, fuzz::distinctPalette()), "again.gfmod");
        if (writePackageManifest(again.manifest) != writePackageManifest(package.manifest)) std::abort();
    });
    return 0;
}
