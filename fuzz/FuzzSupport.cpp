// The scratch folder of a fuzz process and the shared palette.
#include "FuzzSupport.h"

#include <adplug/emuopl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace gf::fuzz {

namespace {

namespace fs = std::filesystem;

std::string makeFolder() {
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // path afterwards.
    std::string pattern = (fs::temp_directory_path() / "gloamfell-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("gloamfell fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

void removeFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of an exit handler, which
    // would terminate the process.
    fs::remove_all(scratchFolder(), ec);
}

}  // namespace

const std::string& scratchFolder() {
    static const std::string folder = makeFolder();
    // Registered after folder is built: exit work runs in reverse order, so removeFolder still
    // finds the string alive. The static initialiser registers it just once.
    static const bool cleanup = (std::atexit(removeFolder), true);
    (void)cleanup;
    return folder;
}

void writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const fs::path path = fs::path(scratchFolder()) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so the one test below catches a failed open, write
    // or flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "gloamfell fuzz: cannot write %s\n", path.string().c_str());
        std::abort();
    }
}

void removeScratchFile(const std::string& name) {
    std::error_code ec;
    // A file that is not there is no error for remove, and other failures are dropped with ec.
    fs::remove(fs::path(scratchFolder()) / name, ec);
}

// The samples are the decoder's own vector, read within its size: no address check on each one.
__attribute__((no_sanitize("address", "undefined", "coverage"))) bool lowBytesAreZero(const std::vector<int16_t>& samples) {
    int any = 0;
    const int16_t* p = samples.data();
    const size_t count = samples.size();
    for (size_t i = 0; i < count; ++i) any |= p[i];
    // Sign extension leaves the low byte alone: -256 passes, 257 does not. With no samples the
    // result is true.
    return (any & 0xFF) == 0;
}

void keepFastEmulatorTables() {
    // Built by the first call and kept until exit; later calls do nothing.
    static CEmuopl kept(44100, true, true);
    (void)kept;
}

Palette distinctPalette() {
    Palette palette{};
    // Red holds the index itself, which alone keeps the colours distinct. Blue wraps: for index 7,
    // 259 becomes 3, giving {3, 248, 7, 0}.
    for (int i = 0; i < 256; ++i) {
        const auto index = static_cast<uint8_t>(i);
        // Blue, green, red, 0: the order of a bitmap colour table.
        palette[index] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), index, 0};
    }
    return palette;
}

}  // namespace gf::fuzz
