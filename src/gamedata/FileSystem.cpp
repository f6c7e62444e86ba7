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
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gf {

namespace fs = std::filesystem;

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
    if (!folder.empty() && folder.back() == kPathSeparator) return folder + name;
    return folder + kPathSeparator + name;
}

namespace {

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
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
    const fs::path dir = toFsPath(folder.empty() ? std::string(1, kPathSeparator) : folder);
    fs::directory_iterator it(dir, ec);
    if (ec) return exact;
    for (const fs::directory_entry& entry : it) {
        const std::string candidate = entry.path().filename().u8string();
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
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec))
        throw RuntimeError(ErrPathNotFound, path + ": the folder does not exist.");
    if (fs::is_directory(target, ec))
        throw RuntimeError(ErrPathFileAccess, path + ": is a folder.");

    // A name of our own beside the target, so the rename stays within one file system.
    // One generator per thread: exports write files from several threads at once.
    thread_local std::mt19937_64 random{std::random_device{}()};
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        temp = folder / toFsPath("." + target.filename().u8string() + suffix);
#ifdef _WIN32
        file = _wfopen(temp.c_str(), L"wbx");
#else
        file = std::fopen(temp.c_str(), "wbx");
#endif
    }
    if (file == nullptr)
        throw RuntimeError(ErrPathFileAccess, path + ": cannot be written (" + describeErrno(errno) + ").");

    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    int err = ok ? 0 : errno;
    if (std::fflush(file) != 0 && ok) ok = false, err = errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) ok = false, err = ec.value();
    }
    if (!ok) {
        fs::remove(temp, ec);
        throw RuntimeError(ErrPathFileAccess, path + ": cannot be written (" + describeErrno(err) + ").");
    }
}

FolderWriter::FolderWriter(const std::string& folder) : folder_(folder) {
#ifdef O_TMPFILE
    // Without the folder every write goes to writeFileAtomic, which names the error.
    folderHandle_ = ::open(toFsPath(folder.empty() ? std::string(".") : folder).c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

FolderWriter::~FolderWriter() {
#ifdef O_TMPFILE
    if (folderHandle_ >= 0) ::close(folderHandle_);
#endif
}

void FolderWriter::write(const std::string& name, const uint8_t* data, size_t size) const {
    if (writeUnnamed(name, data, size)) return;
    writeFileAtomic(joinPath(folder_, name), data, size);
}

// True when the file now exists under name with the data; false when the caller has to write it
// another way: the name is taken, the system has no unnamed files, or any step failed (the
// unnamed file then vanishes with its handle, leaving nothing behind).
bool FolderWriter::writeUnnamed(const std::string& name, const uint8_t* data, size_t size) const {
#ifdef O_TMPFILE
    if (folderHandle_ < 0) return false;
    // A name that is taken goes the way of a replacement at once, without an unnamed file first.
    struct stat existing;
    if (::fstatat(folderHandle_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return false;
    const int file = ::openat(folderHandle_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(file, data + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    if (ok) {
        // Linking by the handle's name in /proc needs no privilege (a plain AT_EMPTY_PATH link does).
        char handleName[40];
        std::snprintf(handleName, sizeof handleName, "/proc/self/fd/%d", file);
        ok = ::linkat(AT_FDCWD, handleName, folderHandle_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    ok = ::close(file) == 0 && ok;
    return ok;
#else
    (void)name, (void)data, (void)size;
    return false;
#endif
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
