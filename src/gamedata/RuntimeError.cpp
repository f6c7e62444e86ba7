// The run-time error type and the missing-file error.
#include "gamedata/RuntimeError.h"


namespace gf {

RuntimeError::RuntimeError(int number, std::string description, std::string source)
    : std::runtime_error("error " + std::to_string(number) + ": " + description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

void raiseFileNotFound(const std::string& path, std::string source) {
    throw RuntimeError(ErrFileNotFound, path + " not found.", std::move(source));
}

}  // namespace gf
