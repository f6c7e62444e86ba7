// The run-time error of the system: a number, a source and a description.
#pragma once

#include <stdexcept>
#include <string>

namespace gf {

// Error numbers, as the original platform numbers them.
enum ErrorNumber : int {
    ErrSubscriptOutOfRange = 9,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrInputPastEndOfFile = 62,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

class RuntimeError : public std::runtime_error {
public:
    // The source names who raised it (the program's executable name where one is known).
    RuntimeError(int number, std::string description, std::string source = {});

    int number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    int number_;
    std::string source_;
    std::string description_;
};

// Error 53 of every reader of a game file: the full path followed by " not found.".
[[noreturn]] void raiseFileNotFound(const std::string& path, std::string source = {});

}  // namespace gf
