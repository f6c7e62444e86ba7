// Reading an open file at offsets.
#include "base/FileSource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/FileSystem.h"
#include "base/RuntimeError.h"

namespace gf {

namespace {

// path opened for reading; the checks of requireFile come first, so that whatever is no visible
// ordinary file is error 53 as every game file's reader reports it. What takes the name after
// that check is still looked at, and a pipe never holds the open up.
InputFile openForReading(const std::string& path) {
    requireFile(path);
    return openInputFile(path);
}

}  // namespace

FileSource::FileSource(const std::string& path) : FileSource(path, openForReading(path)) {}

FileSource::FileSource(const std::string& path, InputFile file) : ByteSource(path, file.size), fd_(file.fd) {}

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
