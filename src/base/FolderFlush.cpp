// flushFolderTree: a folder built beside its final place brought to the disk before its rename.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gf {

namespace fs = std::filesystem;

#ifndef _WIN32

namespace {

[[noreturn]] void raiseNotFlushed(const std::string& path, int err) {
    throw RuntimeError(errorKindOfErrno(err), path + ": cannot be written (" + std::strerror(err) + ").");
}

// One file or folder's content (for a folder, its names) to the disk.
void flushOne(const std::string& path, bool folder) {
    const int fd = ::open(toFsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (fd < 0) raiseNotFlushed(path, errno);
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        raiseNotFlushed(path, err);
    }
    ::close(fd);
}

}  // namespace

void flushFolderTree(const std::string& folder) {
    const int fd = ::open(toFsPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) throw RuntimeError(ErrorKind::FolderNotFound, folder + ": the folder does not exist.");
        raiseNotFlushed(folder, errno);
    }
#ifdef __linux__
    // The whole file system at once costs about what one file's flush costs.
    const bool flushed = ::syncfs(fd) == 0;
    ::close(fd);
    if (flushed) return;
#else
    ::close(fd);
#endif
    // Each file and folder on its own, the folders after what they hold.
    std::error_code ec;
    fs::recursive_directory_iterator it(toFsPath(folder), ec), end;
    if (ec) raiseNotFlushed(folder, ec.value());
    for (; it != end; it.increment(ec)) {
        if (ec) raiseNotFlushed(folder, ec.value());
        const fs::file_status status = it->symlink_status(ec);
        if (ec) continue;
        if (fs::is_regular_file(status) || fs::is_directory(status))
            flushOne(it->path().u8string(), fs::is_directory(status));
    }
    flushOne(folder, true);
}

#else

void flushFolderTree(const std::string& folder) {
    // Every file handle the program wrote through was committed before it was closed.
    std::error_code ec;
    if (!fs::is_directory(toFsPath(folder), ec))
        throw RuntimeError(ErrorKind::FolderNotFound, folder + ": the folder does not exist.");
}

#endif

}  // namespace gf
