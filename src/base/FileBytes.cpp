// readFileBytes over POSIX calls: no stream buffer between the file and the bytes, and a buffer
// of the size fstat gives, never grown by doubling.
#include "base/FileBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/InputFile.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads into [at, at + length) until it is full or the file ends; how many bytes came.
size_t readUpTo(int fd, uint8_t* at, size_t length, const std::string& path) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, at + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            throw RuntimeError(errorKindOfErrno(err), path + ": cannot be read (" + std::strerror(err) + ").");
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

[[noreturn]] void raiseFileTooLarge(const std::string& path, uint64_t size, const FileLimit& limit) {
    throw RuntimeError(ErrorKind::BadValue, path + ": " + std::to_string(size) + " bytes is larger than " + limit.what +
                                                " can be (" + std::to_string(limit.bytes) + " bytes at most).");
}

}  // namespace

Bytes readFileBytes(const std::string& path, const FileLimit& limit) {
    // Anything but an ordinary file is refused before a read can wait on it.
    const Descriptor file(openInputFile(path).fd);
    return readOpenFile(file.get(), path, limit);
}

Bytes readOpenFile(int fd, const std::string& path, const FileLimit& limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) raiseFileNotFound(path);
    if (!S_ISREG(st.st_mode)) raiseNotAFile(path, st.st_mode);
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > limit.bytes) raiseFileTooLarge(path, size, limit);

    Bytes bytes(static_cast<size_t>(size));
    size_t done = readUpTo(fd, bytes.data(), bytes.size(), path);
    if (done < bytes.size()) {
        bytes.resize(done);  // it shrank since fstat
        return bytes;
    }
    // A file that grew since fstat is read on to its new end, a piece at a time, as far as the
    // limit allows; the common case costs one more read of nothing.
    uint8_t piece[4096];
    for (size_t got; (got = readUpTo(fd, piece, sizeof piece, path)) > 0;) {
        if (bytes.size() + got > limit.bytes) raiseFileTooLarge(path, bytes.size() + got, limit);
        bytes.insert(bytes.end(), piece, piece + got);
        if (got < sizeof piece) break;
    }
    return bytes;
}

}  // namespace gf
