// Whole files read with one open, one size look-up and one read: pack reads thousands of them.
#pragma once

#include <string>

#include "base/FileSystem.h"

namespace gf {

// The whole content of path. Error 53 ("<path> not found.") when it is missing; 75 saying what
// it is for a folder, a device, a pipe or a socket (openInputFile), which is never waited on; 75
// with the system's reason when it cannot be opened or read.
Bytes readFileBytes(const std::string& path);

}  // namespace gf
