// Running gloamfell-cli commands in the tests: in-process through RunCli.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"

namespace gf::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult runTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::runCli(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace gf::test
