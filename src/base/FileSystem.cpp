// File existence, case-insensitive lookup in the game folder and whole-file reads.
#include "base/FileSystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/ByteSink.h"
#include "base/FileBytes.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gf {

namespace fs = std::filesystem;

// Decides whether a path names a usable file, finds files by name whatever their case, and reads
// them whole. fileExists is the shared test: resolveInFolder applies it to the exact path and then
// to each matching directory entry, and requireFile uses it before looking for the reason of a
// failure. Paths stay UTF-8 strings between these functions and become file-system paths only at
// the calls that need them.
fs::path toFsPath(const std::string& path) { return fs::u8path(path); }

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = toFsPath(path);
    // A path that cannot be looked at gives false here rather than an exception; requireFile asks
    // again to tell that case from a missing file.
    if (!fs::is_regular_file(p, ec)) return false;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
    // Only the last part counts: "/a/.b/c.dat" is visible, "/a/b/.dat" is not.
    const std::string name = p.filename().u8string();
    return name.empty() || name[0] != '.';
#endif
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Keeps "/" and "a" from becoming "//a"; an empty folder still gets the separator, so "a"
    // becomes "/a".
    if (!folder.empty() && folder.back() == kPathSeparator) return folder + name;
    return folder + kPathSeparator + name;
}

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only A to Z are folded, so the bytes of other UTF-8 letters must match exactly, whatever
        // the locale.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string describeErrno(int err) { return std::strerror(err); }

}  // namespace

bool hasExtension(const std::string& path, const std::string& extension) {
    // The size test comes first because the subtraction would wrap for a path shorter than the
    // extension.
    return path.size() >= extension.size() &&
           equalsIgnoringAsciiCase(path.substr(path.size() - extension.size()), extension);
}

std::string resolveInFolder(const std::string& folder, const std::string& name) {
    const std::string exact = joinPath(folder, name);
    if (fileExists(exact)) return exact;
    std::error_code ec;
    // An empty folder means the root here, in step with what joinPath makes of it.
    const fs::path dir = toFsPath(folder.empty() ? std::string(1, kPathSeparator) : folder);
    fs::directory_iterator it(dir, ec);
    if (ec) return exact;
    for (const fs::directory_entry& entry : it) {
        const std::string candidate = entry.path().filename().u8string();
        if (equalsIgnoringAsciiCase(candidate, name)) {
            // Built from the spelling found on disk, which a case-sensitive file system needs. A
            // match that is a folder or hidden is passed over and the search goes on; among
            // several usable matches, the first one listed wins.
            const std::string path = joinPath(folder, candidate);
            if (fileExists(path)) return path;
        }
    }
    return exact;
}

void requireFile(const std::string& path, const std::string& source) {
    if (fileExists(path)) return;
    std::error_code ec;
    // A hidden file or a folder gives a status without an error, and so is reported as not found
    // below.
    const fs::file_status status = fs::status(toFsPath(path), ec);
    // Missing, or present as something that is no visible ordinary file: not found. Anything
    // else kept us from looking, and the system's reason says what.
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory ||
        status.type() == fs::file_type::not_found)
        raiseFileNotFound(path, source);
    throw RuntimeError(errorKindOfErrno(ec.value()), pathExcerpt(path) + ": " + describeErrno(ec.value()) + ".", source);
}

Bytes readWholeFile(const std::string& path) {
    requireFile(path);
    // What took the name since the check is looked at too: a pipe never holds the open up.
    const int fd = openInputFile(path).fd;
    // Read into a buffer of the file's size, not grown as a stream's bytes come.
    try {
        Bytes bytes = readOpenFile(fd, pathExcerpt(path));
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

}  // namespace gf
