// Running gloamfell-cli commands in the tests: in-process through RunCli, or the built executable through the shell.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace gf::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

// The tool as it runs from a folder of its own; symbol files are looked up there by default.
inline CliResult runTool(const std::vector<std::string>& args, const AppInfo& app = AppInfo{}) {
    std::ostringstream out, err;
    const int code = cli::runCli(app, args, out, err);
    return {code, out.str(), err.str()};
}

// s as one shell word, whatever it holds.
inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The exit code of a shell command line; -1 when a signal ended it.
inline int exitCodeOf(const std::string& command) {
    const int status = std::system(command.c_str());
#ifdef _WIN32
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace gf::test
