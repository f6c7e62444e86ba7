// The program's identity, read once at start by each executable.
#include "base/AppInfo.h"

#include <filesystem>
#include <system_error>

#ifndef GLOAMFELL_VERSION_MAJOR
// Combines version numbers fixed at compile time with the executable's path found at run time.
// Only the major number is tested, so a build that defines it must define the other two as well.
#define GLOAMFELL_VERSION_MAJOR 0
#define GLOAMFELL_VERSION_MINOR 0
#define GLOAMFELL_VERSION_PATCH 0
#endif

namespace gf {

std::string AppInfo::versionText() const {
    return std::to_string(versionMajor) + "." + std::to_string(versionMinor) + "." + std::to_string(versionPatch);
}

AppInfo appInfoFromExecutable(const char* argv0) {
    AppInfo info;
    info.versionMajor = GLOAMFELL_VERSION_MAJOR;
    info.versionMinor = GLOAMFELL_VERSION_MINOR;
    info.versionPatch = GLOAMFELL_VERSION_PATCH;

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe;
#ifndef _WIN32
    exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty path is the signal to try argv0 next.
    if (ec) exe.clear();
#endif
    if (exe.empty() && argv0 != nullptr) exe = fs::absolute(fs::u8path(argv0), ec);
    if (exe.empty()) return info;
    // A path of /opt/gf/tool.bin gives "tool" here and "/opt/gf" as the folder.
    info.exeName = exe.stem().u8string();
    info.folder = exe.parent_path().u8string();
    return info;
}

}  // namespace gf
