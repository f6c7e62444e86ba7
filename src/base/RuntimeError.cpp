// The run-time error type, its numbers and the missing-file error.
#include "base/RuntimeError.h"

#include <cerrno>

#include "base/TextExcerpt.h"

namespace gf {

// Ties each error kind to the number a user reads, builds the exception whose what() text starts
// with that number, and gives readers shared helpers for a missing file and for errno values.
int errorNumber(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::NotFound: return 53;
    case ErrorKind::FolderNotFound: return 76;
    case ErrorKind::NoPermission: return 75;
    case ErrorKind::NotAFile: return 75;
    case ErrorKind::Device: return 75;
    case ErrorKind::CutShort: return 62;
    case ErrorKind::BadValue: return 9;
    case ErrorKind::Unsupported: return 13;
    case ErrorKind::OutOfMemory: return 7;
    case ErrorKind::Internal: return 51;
    }
    // A value outside the enumerators counts as an internal error.
    return 51;
}

// The base class is initialised first, so the message is built while description is still whole;
// the moves come after it.
RuntimeError::RuntimeError(ErrorKind kind, std::string description, std::string source)
    : std::runtime_error("error " + std::to_string(errorNumber(kind)) + ": " + description),
      kind_(kind),
      source_(std::move(source)),
      description_(std::move(description)) {}

void raiseFileNotFound(const std::string& path, std::string source) {
    throw RuntimeError(ErrorKind::NotFound, pathExcerpt(path) + " not found.", std::move(source));
}

ErrorKind errorKindOfErrno(int err) {
    return err == EACCES || err == EPERM || err == EROFS ? ErrorKind::NoPermission : ErrorKind::Device;
}

}  // namespace gf
