// The scratch game folder of a fuzz process.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "gamedata/AppInfo.h"

namespace gf::fuzz {

namespace {

namespace fs = std::filesystem;

std::string makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "gloamfell-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("gloamfell fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

void removeFolder() {
    std::error_code ec;
    fs::remove_all(scratchFolder(), ec);
}

}  // namespace

const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string made = makeFolder();
        Program().folder = made;
        Program().exeName = "gloamfell-fuzz";
        return made;
    }();
    static const bool cleanup = (std::atexit(RemoveFolder), true);
    (void)cleanup;
    return folder;
}

void writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const fs::path path = fs::path(scratchFolder()) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "gloamfell fuzz: cannot write %s\n", path.string().c_str());
        std::abort();
    }
}

void removeScratchFile(const std::string& name) {
    std::error_code ec;
    fs::remove(fs::path(scratchFolder()) / name, ec);
}

std::unique_ptr<GameSession> scratchGame() {
    auto state = std::make_unique<GameSession>();
    state->folder = scratchFolder();
    state->episode = 1;
    return state;
}

}  // namespace gf::fuzz
