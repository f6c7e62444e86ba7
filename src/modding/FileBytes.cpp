// readFileBytes over POSIX calls: no stream buffer between the file and the bytes.
#include "modding/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/RuntimeError.h"

namespace gf {

// Reads an ordinary file into a buffer sized by fstat, going on until read reports the end, so the
// result has the length actually read even if the file changes size meanwhile.
Bytes readFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) raiseFileNotFound(path);
        throw RuntimeError(errorKindOfErrno(err), path + ": cannot be opened (" + std::strerror(err) + ").");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raiseFileNotFound(path);
    }
    Bytes bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
        // Spare room is also needed to see the end: a read of 0 bytes would return 0 at any
        // position.
        if (done == bytes.size()) bytes.resize(done + 4096);  // the file may have grown since fstat
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw RuntimeError(errorKindOfErrno(err), path + ": cannot be read (" + std::strerror(err) + ").");
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the unused room.
    bytes.resize(done);
    return bytes;
}

}  // namespace gf
