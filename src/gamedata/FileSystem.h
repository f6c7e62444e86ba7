// Small file-system helpers shared by the readers, the exports and the settings document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gf {

using Bytes = std::vector<uint8_t>;

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Paths travel as 8-bit strings (UTF-8 on POSIX); this turns one into a file-system path.
std::filesystem::path toFsPath(const std::string& path);

// True when path names an existing ordinary file that is not hidden or a system file.
// On POSIX a name that begins with "." counts as hidden.
bool fileExists(const std::string& path);

// folder + a separator where the folder does not already end with one + name.
std::string joinPath(const std::string& folder, const std::string& name);

// joinPath(folder, name) when that file exists; otherwise the path of the one ordinary file in
// folder whose name equals name ignoring ASCII case; otherwise joinPath(folder, name) all the same.
std::string resolveInFolder(const std::string& folder, const std::string& name);

// Writes data as the whole content of path, never leaving a half-written file: the bytes go to a
// temporary file in the same folder, which then replaces path. On failure the old file (if any)
// is untouched, no temporary file is left, and a RuntimeError (75, or 76 for a missing folder)
// naming the path is raised.
void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size);
inline void writeFileAtomic(const std::string& path, const Bytes& data) {
    writeFileAtomic(path, data.data(), data.size());
}

// Reads a whole file; RuntimeError 53 when it is missing, 75 when it cannot be read.
Bytes readWholeFile(const std::string& path);

}  // namespace gf
