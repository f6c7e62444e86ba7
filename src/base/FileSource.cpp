// Reading an open file at offsets.
#include "base/FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/RuntimeError.h"

namespace gf {

namespace {

// The descriptor of path opened for reading; the checks of requireFile come first, so a missing
// file is error 53 whatever open would say.
int openForReading(const std::string& path) {
    requireFile(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw RuntimeError(errorKindOfErrno(errno),
                           path + ": cannot be opened for reading (" + std::strerror(errno) + ").");
    return fd;
}

uint64_t sizeOf(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        const int err = errno;
        ::close(fd);
        throw RuntimeError(ErrorKind::Device, path + ": cannot be read (" + std::strerror(err) + ").");
    }
    return static_cast<uint64_t>(info.st_size);
}

}  // namespace

FileSource::FileSource(const std::string& path) : FileSource(path, openForReading(path)) {}

FileSource::FileSource(const std::string& path, int fd) : ByteSource(path, sizeOf(fd, path)), fd_(fd) {}

FileSource::~FileSource() { ::close(fd_); }

void FileSource::copyInside(uint64_t offset, void* dst, size_t length) const {
    auto* at = static_cast<uint8_t*>(dst);
    while (length > 0) {
        const ssize_t got = ::pread(fd_, at, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // A file that shrank since it was opened ends early: that is a failed read too.
        if (got <= 0) throw RuntimeError(ErrorKind::Device, name() + ": read error.");
        at += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
}

}  // namespace gf
