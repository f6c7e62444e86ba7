// readFileBytes over POSIX calls: no stream buffer between the file and the bytes.
#include "modding/FileBytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/InputFile.h"
#include "base/RuntimeError.h"

namespace gf {

Bytes readFileBytes(const std::string& path) {
    // Anything but an ordinary file is refused before a read can wait on it.
    const InputFile file = openInputFile(path);
    const int fd = file.fd;
    Bytes bytes(static_cast<size_t>(file.size));
    size_t done = 0;
    while (true) {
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
    bytes.resize(done);
    return bytes;
}

}  // namespace gf
