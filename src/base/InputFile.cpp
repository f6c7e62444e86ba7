// Opening outside input: looked at by kind before and after the open, never blocking on a pipe.
#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/RuntimeError.h"
#include "base/TextExcerpt.h"

namespace gf {

namespace {

// What a path is, by the kind of file the system reports, for the error that refuses it.
struct FileKindName {
    unsigned type;  // S_IFMT bits
    const char* name;
};

constexpr FileKindName kFileKindNames[] = {
    {S_IFDIR, "a folder"}, {S_IFCHR, "a device"}, {S_IFBLK, "a device"},
    {S_IFIFO, "a pipe"},   {S_IFSOCK, "a socket"},
};

[[noreturn]] void raiseCannotOpen(const std::string& path, int err) {
    if (err == ENOENT || err == ENOTDIR) raiseFileNotFound(path);
    throw RuntimeError(errorKindOfErrno(err), pathExcerpt(path) + ": cannot be opened for reading (" + std::strerror(err) + ").");
}

}  // namespace

void raiseNotAFile(const std::string& path, unsigned mode) {
    for (const FileKindName& kind : kFileKindNames)
        if ((mode & S_IFMT) == kind.type)
            throw RuntimeError(ErrorKind::NotAFile, pathExcerpt(path) + ": this is " + kind.name + ", not a file.");
    throw RuntimeError(ErrorKind::NotAFile, pathExcerpt(path) + ": this is not a regular file.");
}

InputFile openInputFile(const std::string& path) {
    // Looked at first, so that a device is not even opened: opening one may do something.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) raiseCannotOpen(path, errno);
    if (!S_ISREG(before.st_mode)) raiseNotAFile(path, before.st_mode);
    // Something else may take the name meanwhile: without O_NONBLOCK a pipe would hold the open
    // until a writer came, which may be never.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) raiseCannotOpen(path, errno);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_size < 0) {
        const int err = errno;
        ::close(fd);
        throw RuntimeError(ErrorKind::Device, pathExcerpt(path) + ": cannot be read (" + std::strerror(err) + ").");
    }
    if (!S_ISREG(now.st_mode)) {
        ::close(fd);
        raiseNotAFile(path, now.st_mode);
    }
    // An ordinary file reads the same either way; reads that wait are what the callers expect.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return {fd, static_cast<uint64_t>(now.st_size)};
}

}  // namespace gf
