// The run-time error type and the missing-file error.
#include "gamedata/RuntimeError.h"

#include "gamedata/ProgramContext.h"

namespace gf {

RuntimeError::RuntimeError(int number, std::string description, std::string source)
    : std::runtime_error("error " + std::to_string(number) + ": " + description),
      number_(number),
      source_(source.empty() ? Program().ExeName : std::move(source)),
      description_(std::move(description)) {}

void RaiseFileNotFound(const std::string& path) {
    throw RuntimeError(ErrFileNotFound, path + " not found.");
}

}  // namespace gf
