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

// Writes whole files into one folder as writeFileAtomic does, for exports of many files: the folder
// is opened once, and where the system allows it a file of a new name is written without a name
// and linked under its name only once complete (one directory change instead of two); a name that
// exists already goes through writeFileAtomic, which replaces the old file as a whole. Errors are
// those of writeFileAtomic for the same path. write() may be called from several threads at once.
class FolderWriter {
public:
    explicit FolderWriter(const std::string& folder);
    ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    const std::string& folder() const { return folder_; }
    void write(const std::string& name, const uint8_t* data, size_t size) const;
    void write(const std::string& name, const Bytes& data) const { write(name, data.data(), data.size()); }

private:
    bool writeUnnamed(const std::string& name, const uint8_t* data, size_t size) const;

    std::string folder_;
    int folderHandle_ = -1;  // open folder on systems with unnamed files; -1 otherwise
};

// Reads a whole file; RuntimeError 53 when it is missing, 75 when it cannot be read.
Bytes readWholeFile(const std::string& path);

}  // namespace gf
