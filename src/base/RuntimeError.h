// The run-time error of the system: what went wrong, in a few kinds, with its description.
#pragma once

#include <stdexcept>
#include <string>

namespace gf {

// What kind of failure an error is. Code raises a kind; the number the user reads ("Error: 53")
// is looked up from it where the error is shown (errorNumber).
enum class ErrorKind {
    NotFound,        // a file that is not there
    FolderNotFound,  // a folder that is not there
    NoPermission,    // a file or folder that may not be read or written
    NotAFile,        // a folder, device, pipe or socket where a file belongs
    Device,          // the system failed a read or a write, or a device is missing
    CutShort,        // data that ends before what it announces
    BadValue,        // a number or an index outside what is allowed
    Unsupported,     // data of another kind or of an unknown form
    OutOfMemory,
    Internal,        // a fault of the program itself
};

// The number shown for an error of this kind, as the original platform numbers them:
// 53 file not found, 76 path not found, 75 path/file access, 62 input past end of file,
// 9 subscript out of range, 13 type mismatch, 7 out of memory, 51 internal error.
int errorNumber(ErrorKind kind);

class RuntimeError : public std::runtime_error {
public:
    // The source names who raised it (the program's executable name where one is known).
    RuntimeError(ErrorKind kind, std::string description, std::string source = {});

    ErrorKind kind() const { return kind_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    ErrorKind kind_;
    std::string source_;
    std::string description_;
};

inline int errorNumber(const RuntimeError& error) { return errorNumber(error.kind()); }

// The error of every reader of a game file that is missing: the full path followed by " not found."
// (a path too long for any folder shortened by pathExcerpt).
[[noreturn]] void raiseFileNotFound(const std::string& path, std::string source = {});

// NoPermission for the system's permission errors (EACCES, EPERM, EROFS), Device for any other.
ErrorKind errorKindOfErrno(int err);

}  // namespace gf
