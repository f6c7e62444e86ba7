// Files read whole with one open, one size look-up and one read into a buffer of the file's size,
// and no further than the largest file of their kind: pack reads thousands of them, unpack the
// game's archives, and a stray file of gigabytes under an expected name must cost nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "base/FileSystem.h"

namespace gf {

// The largest a file of some kind can be, and what the messages call that kind ("a PNG file of
// an image"): a file larger than that is refused before a byte of it is read.
struct FileLimit {
    uint64_t bytes = std::numeric_limits<uint64_t>::max();
    std::string what;
};

// The whole content of path. Error 53 ("<path> not found.") when it is missing; 75 saying what it
// is for a folder, a device, a pipe or a socket (openInputFile), which is never waited on; 75 with
// the system's reason when it cannot be opened or read, 9 naming the file, its size
// and the limit when it is larger than limit allows (also when it grows past the limit while
// being read).
Bytes readFileBytes(const std::string& path, const FileLimit& limit = {});

// The rest of readFileBytes for a file open as fd (its position at the start), named shown in the
// messages; fd stays open.
Bytes readOpenFile(int fd, const std::string& shown, const FileLimit& limit = {});

}  // namespace gf
