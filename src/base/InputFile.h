// Opening a file of outside input: only an ordinary file, and never waiting on a pipe.
#pragma once

#include <cstdint>
#include <string>

namespace gf {

// An open file and its size when it was opened.
struct InputFile {
    int fd = -1;
    uint64_t size = 0;
};

// Opens path for reading. What is there is looked at before it is opened and once more when it is
// open: anything but an ordinary file (a folder, a device, a pipe, a socket) is refused with
// error 75 saying what it is ("<path>: this is a folder, not a file."), so that a pipe never holds
// the caller up waiting for a writer and a device is never read without end. Error 53 ("<path>
// not found.") when nothing is there, 75 with the system's reason when it cannot be reached or
// opened. The caller closes fd.
InputFile openInputFile(const std::string& path);

// The error of a path where a file belongs that names something else: "<path>: this is a
// folder, not a file.", "... a device ...", "... a pipe ...", "... a socket ..." (error 75).
// mode is the st_mode the system gave for it.
[[noreturn]] void raiseNotAFile(const std::string& path, unsigned mode);

}  // namespace gf
