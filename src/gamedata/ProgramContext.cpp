// The process-wide program context.
#include "gamedata/ProgramContext.h"

#include <filesystem>
#include <system_error>

#ifndef GLOAMFELL_VERSION_MAJOR
#define GLOAMFELL_VERSION_MAJOR 0
#define GLOAMFELL_VERSION_MINOR 0
#define GLOAMFELL_VERSION_PATCH 0
#endif

namespace gf {

// Holds one context for the whole process, filled in two stages: the version when Program() is
// first called, the executable's name and folder when InitProgramContext() finds a path. Without a
// path, both keep their defaults.
std::string ProgramContext::VersionText() const {
    return std::to_string(VersionMajor) + "." + std::to_string(VersionMinor) + "." +
           std::to_string(VersionRevision);
}

ProgramContext& Program() {
    static ProgramContext context = [] {
        ProgramContext c;
        c.VersionMajor = GLOAMFELL_VERSION_MAJOR;
        c.VersionMinor = GLOAMFELL_VERSION_MINOR;
        c.VersionRevision = GLOAMFELL_VERSION_PATCH;
        return c;
    }();
    return context;
}

void InitProgramContext(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe;
#ifndef _WIN32
    // On Linux this link names the running executable; if it can't be read, argv[0] is used
    // instead.
    exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe.clear();
#endif
    // A bare "tool" is resolved against the current directory, so parent_path() below has a folder
    // to return.
    if (exe.empty() && argv0 != nullptr) exe = fs::absolute(fs::u8path(argv0), ec);
    if (exe.empty()) return;
    Program().ExeName = exe.stem().u8string();
    Program().Folder = exe.parent_path().u8string();
}

}  // namespace gf
