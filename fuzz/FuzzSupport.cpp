// The scratch game folder of a fuzz process.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "gamedata/ProgramContext.h"

namespace gf::fuzz {

namespace {

namespace fs = std::filesystem;

std::string MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "gloamfell-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("gloamfell fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(ScratchFolder(), ec);
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string made = MakeFolder();
        Program().Folder = made;
        Program().ExeName = "gloamfell-fuzz";
        return made;
    }();
    static const bool cleanup = (std::atexit(RemoveFolder), true);
    (void)cleanup;
    return folder;
}

void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const fs::path path = fs::path(ScratchFolder()) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "gloamfell fuzz: cannot write %s\n", path.string().c_str());
        std::abort();
    }
}

void RemoveScratchFile(const std::string& name) {
    std::error_code ec;
    fs::remove(fs::path(ScratchFolder()) / name, ec);
}

std::unique_ptr<GameState> ScratchGame() {
    auto state = std::make_unique<GameState>();
    state->GameFolder = ScratchFolder();
    state->Episode = 1;
    return state;
}

}  // namespace gf::fuzz
