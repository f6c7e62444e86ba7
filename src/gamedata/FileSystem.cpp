// File existence, case-insensitive lookup in the game folder and atomic whole-file writes.
#include "gamedata/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "gamedata/RuntimeError.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gf {

namespace fs = std::filesystem;

// Finds, reads and replaces whole files whose paths travel as UTF-8 strings, which toFsPath
// converts for each file-system call. fileExists decides what counts as a file for both
// resolveInFolder and readWholeFile, so hidden files are missing to them. writeFileAtomic does its
// own checks and keeps one random generator between calls for its temporary names.
fs::path toFsPath(const std::string& path) { return fs::u8path(path); }

bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    const fs::path p = toFsPath(path);
    if (!fs::is_regular_file(p, ec)) return false;
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
    const std::string name = p.filename().u8string();
    return name.empty() || name[0] != '.';
#endif
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // Only kPathSeparator counts as an ending separator, and an empty folder gives a path at the
    // root: "/name" on POSIX.
    if (!folder.empty() && folder.back() == kPathSeparator) return folder + name;
    return folder + kPathSeparator + name;
}

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Bytes are compared unsigned and only A to Z are folded, so "IMG.1" matches "img.1" but
        // accented UTF-8 letters must match exactly.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string describeErrno(int err) { return std::strerror(err); }

}  // namespace

std::string resolveInFolder(const std::string& folder, const std::string& name) {
    const std::string exact = joinPath(folder, name);
    if (fileExists(exact)) return exact;
    std::error_code ec;
    // joinPath places an empty folder at the root, so the root is what must be listed here too.
    const fs::path dir = toFsPath(folder.empty() ? std::string(1, kPathSeparator) : folder);
    fs::directory_iterator it(dir, ec);
    if (ec) return exact;
    for (const fs::directory_entry& entry : it) {
        const std::string candidate = entry.path().filename().u8string();
        // A match that is a folder or hidden is passed over and the search goes on. When several
        // names differ only in case, the first one listed wins, and that order is not fixed.
        if (equalsIgnoringAsciiCase(candidate, name)) {
            const std::string path = joinPath(folder, candidate);
            if (fileExists(path)) return path;
        }
    }
    return exact;
}

void writeFileAtomic(const std::string& path, const uint8_t* data, size_t size) {
    const fs::path target = toFsPath(path);
    std::error_code ec;
    fs::path folder = target.parent_path();
    // A bare file name has an empty parent, which would fail the folder check below; "." stands
    // for the working directory.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        throw RuntimeError(ErrPathNotFound, path + ": the folder does not exist.");
    if (fs::is_directory(target, ec))
        throw RuntimeError(ErrPathFileAccess, path + ": is a folder.");

    // A name of our own beside the target, so the rename stays within one file system.
    static std::mt19937_64 random{std::random_device{}()};
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        temp = folder / toFsPath("." + target.filename().u8string() + suffix);
#ifdef _WIN32
        // The "x" mode refuses a name that is already there, so no other file is ever emptied; the
        // loop then tries a new random name, up to 16 times.
        file = _wfopen(temp.c_str(), L"wbx");
#else
        file = std::fopen(temp.c_str(), "wbx");
#endif
    }
    if (file == nullptr)
        throw RuntimeError(ErrPathFileAccess, path + ": cannot be written (" + describeErrno(errno) + ").");

    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    int err = ok ? 0 : errno;
    // fflush and fclose run even after a failed write, so the handle is closed before the rename
    // or removal; err keeps the first failure.
    if (std::fflush(file) != 0 && ok) ok = false, err = errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) ok = false, err = ec.value();
    }
    if (!ok) {
        // err was saved earlier, so reusing ec here cannot change the reported cause, and a failed
        // removal does not throw.
        fs::remove(temp, ec);
        throw RuntimeError(ErrPathFileAccess, path + ": cannot be written (" + describeErrno(err) + ").");
    }
}

Bytes readWholeFile(const std::string& path) {
    if (!fileExists(path)) raiseFileNotFound(path);
    std::ifstream in(toFsPath(path), std::ios::binary);
    if (!in) throw RuntimeError(ErrPathFileAccess, path + ": cannot be opened.");
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw RuntimeError(ErrPathFileAccess, path + ": cannot be read.");
    return bytes;
}

}  // namespace gf
