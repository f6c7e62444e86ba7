// Fuzz target: the input as the codes file of a new group; codes that read are printed and read back.
#include <cstdlib>

#include "FuzzSupport.h"
#include "modding/GroupCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gf;
    fuzz::expectOnlyRuntimeErrors([&] {
        const std::array<uint8_t, kCodeBytes> codes = readGroupCodes(std::string(reinterpret_cast<const char*>(data), size), "Group 1-020 codes.txt");
        if (readGroupCodes(codesText(codes), "again") != codes) std::abort();
    });
    return 0;
}
